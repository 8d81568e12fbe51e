#ifndef CORVALE_TESTS_SUPPORT_STDCAPTURE_H
#define CORVALE_TESTS_SUPPORT_STDCAPTURE_H

#include <string>
#include <vector>

#include <unistd.h>

// Captures what the code under test writes to standard output and standard
// error (streams, printf and raw writes alike) by redirecting the file
// descriptors into temporary files for the capture's lifetime.
class StdCapture {
public:
    StdCapture();
    ~StdCapture();
    StdCapture(const StdCapture&) = delete;
    StdCapture& operator=(const StdCapture&) = delete;

    // Stops capturing (idempotent) and returns what was written.
    std::string out();
    std::string err();
    std::vector<std::string> outLines();
    std::vector<std::string> errLines();

private:
    struct Stream {
        explicit Stream(int target) : fd(target) {}
        int fd;
        int saved = -1;
        std::string path;
        std::string text;
    };
    void begin(Stream& s);
    void end(Stream& s);
    void stop();

    Stream m_out{STDOUT_FILENO};
    Stream m_err{STDERR_FILENO};
    bool m_active = false;
};

// Splits text at '\n'; a final line without a line break is kept.
std::vector<std::string> splitLines(const std::string& text);

#endif

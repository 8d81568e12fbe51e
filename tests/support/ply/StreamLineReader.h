#ifndef CORVALE_TESTS_SUPPORT_PLY_STREAMLINEREADER_H
#define CORVALE_TESTS_SUPPORT_PLY_STREAMLINEREADER_H

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

// The reference for BlockLineReader: the lines of what is left of a stream,
// read one by one with std::getline.
class StreamLineReader {
public:
    explicit StreamLineReader(std::istream& file) : m_file(file) {}

    // The next line, valid until the following call; false at the end.
    bool Next(std::string_view& line);
    // Bytes handed out so far, line feeds included.
    std::uint64_t BytesRead() const { return m_bytesRead; }

private:
    std::istream& m_file;
    std::string m_line;
    std::uint64_t m_bytesRead = 0;
};

#endif

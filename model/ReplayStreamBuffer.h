#ifndef CORVALE_MODEL_REPLAYSTREAMBUFFER_H
#define CORVALE_MODEL_REPLAYSTREAMBUFFER_H

#include <ios>
#include <memory>
#include <streambuf>
#include <string>

// Reads first the bytes already taken from a source that cannot go back
// (a pipe), then the rest of that source: the stream its reader would have
// seen. It cannot seek, so readers treat it as the pipe it stands for.
class ReplayStreamBuffer : public std::streambuf {
public:
    ReplayStreamBuffer(std::string taken, std::streambuf& rest);

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* out, std::streamsize n) override;

private:
    static constexpr std::size_t kBlockBytes = std::size_t(1) << 16;

    std::string m_taken;
    std::streambuf& m_rest;
    std::unique_ptr<char[]> m_block;
};

#endif

#ifndef CORVALE_TESTS_SUPPORT_PLY_PIPEBUFFER_H
#define CORVALE_TESTS_SUPPORT_PLY_PIPEBUFFER_H

#include <sstream>
#include <string>

// Hands out a text as a pipe would: it cannot seek, so its size is not
// known beforehand.
class PipeBuffer : public std::stringbuf {
public:
    explicit PipeBuffer(const std::string& text) : std::stringbuf(text, std::ios::in) {}

protected:
    pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override { return pos_type(-1); }
    pos_type seekpos(pos_type, std::ios::openmode) override { return pos_type(-1); }
};

#endif

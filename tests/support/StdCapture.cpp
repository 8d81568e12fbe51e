/*
 * Points descriptors 1 and 2 at temporary files and puts them back at the first stop(), which the
 * destructor and all the reading methods go through. From then on the texts are fixed, so out()
 * and err() can be called in either order.
 */
#include "StdCapture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

StdCapture::StdCapture()
{
    begin(m_out);
    begin(m_err);
    m_active = true;
}

StdCapture::~StdCapture() { stop(); }

void StdCapture::begin(Stream& s)
{
    // Text buffered before the capture must reach the old target now, or it would end up in the
    // file.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    char name[] = "/tmp/corvale-capture-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        throw std::runtime_error("StdCapture: cannot create a temporary file");
    s.path = name;
    s.saved = dup(s.fd);
    dup2(fd, s.fd);
    close(fd);
}

void StdCapture::end(Stream& s)
{
    dup2(s.saved, s.fd);
    close(s.saved);
    std::ifstream in(s.path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    s.text = text.str();
    std::remove(s.path.c_str());
}

void StdCapture::stop()
{
    // A second end() would restore from a descriptor that is already closed.
    if (!m_active)
        return;
    // Flushed while the files are still the targets, so that buffered text counts as captured.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    end(m_out);
    end(m_err);
    m_active = false;
}

std::string StdCapture::out()
{
    stop();
    return m_out.text;
}

std::string StdCapture::err()
{
    stop();
    return m_err.text;
}

std::vector<std::string> StdCapture::outLines() { return splitLines(out()); }

std::vector<std::string> StdCapture::errLines() { return splitLines(err()); }

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    // "a\n\nb" gives "a", "" and "b"; "a\n" gives only "a", and an empty text no lines.
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

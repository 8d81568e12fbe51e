#include "PictureFile.h"

#include "PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void fail(const std::string& path, const std::string& reason)
{
    throw std::runtime_error("cannot write " + path + ": " + reason);
}

// A new, empty file beside path, made with the permissions a new file
// gets; its name.
std::string createTemporary(const std::string& path)
{
    const std::string stem = folderOf(path) + "." + baseName(path) + ".part" + std::to_string(getpid()) + "-";
    for (int attempt = 0;; ++attempt) {
        const std::string name = stem + std::to_string(attempt);
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return name;
        }
        if (errno != EEXIST || attempt == 100)
            fail(path, std::strerror(errno));
    }
}

}  // namespace

void PictureFile::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb)
{
    if (rgb.size() != 3 * std::size_t(width) * std::size_t(height))
        throw std::invalid_argument("PictureFile::Write - the pixels do not fill the picture");
    const std::string temporary = createTemporary(path);
    errno = 0;
    bool written = false;
    try {
        written = PngWriter::Bytes(width, height, 3, rgb.data()).tryWrite(temporary);
    } catch (const std::bad_alloc&) {
        std::remove(temporary.c_str());
        fail(path, "not enough memory to encode the picture");
    }
    if (!written) {
        const int error = errno;
        std::remove(temporary.c_str());
        fail(path, error ? std::strerror(error) : "the PNG could not be encoded");
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        fail(path, std::strerror(error));
    }
}

#include "PictureFile.h"

#include "PngWriter.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Symbolic links followed before giving up, as the kernel does.
const int kMaxLinks = 40;
const char* const kNoMemory = "not enough memory to encode the picture";

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

[[noreturn]] void fail(const std::string& path, const std::string& reason)
{
    throw std::runtime_error("cannot write " + path + ": " + reason);
}

// The file that writing to path replaces: path itself, or the end of the
// chain of symbolic links that starts there, which need not exist yet. The
// links stay links.
std::string destinationOf(const std::string& path)
{
    std::string target = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat status;
        if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return target;
        char link[PATH_MAX];
        const ssize_t length = readlink(target.c_str(), link, sizeof link);
        if (length < 0 || std::size_t(length) == sizeof link)
            fail(path, length < 0 ? std::strerror(errno) : std::strerror(ENAMETOOLONG));
        const std::string next(link, std::size_t(length));
        target = next[0] == '/' ? next : folderOf(target) + next;
    }
    fail(path, std::strerror(ELOOP));
}

mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The permission bits that the written file gets: those of the file it
// replaces, or those of a new file. Only a regular file is replaced.
mode_t modeFor(const std::string& path, const std::string& destination)
{
    struct stat status;
    if (stat(destination.c_str(), &status) != 0)
        return newFileMode();
    if (S_ISDIR(status.st_mode))
        fail(path, std::strerror(EISDIR));
    if (!S_ISREG(status.st_mode))
        fail(path, "not a regular file");
    return status.st_mode & 0777;
}

// A new, empty file with these permissions in the destination's folder;
// its name. The name is short, so that it fits wherever the destination's
// name does.
std::string createTemporary(const std::string& path, const std::string& destination, mode_t mode)
{
    std::string name = folderOf(destination) + ".picture-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0)
        fail(path, std::strerror(errno));
    if (fchmod(fd, mode) != 0) {
        const int error = errno;
        close(fd);
        std::remove(name.c_str());
        fail(path, std::strerror(error));
    }
    close(fd);
    return name;
}

PngWriter encoderFor(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb)
{
    try {
        return PngWriter::Bytes(width, height, 3, rgb.data());
    } catch (const std::bad_alloc&) {
        fail(path, kNoMemory);
    }
}

}  // namespace

void PictureFile::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
                        const std::function<bool()>& stopped)
{
    if (rgb.size() != 3 * std::size_t(width) * std::size_t(height))
        throw std::invalid_argument("PictureFile::Write - the pixels do not fill the picture");
    const std::string destination = destinationOf(path);
    const mode_t mode = modeFor(path, destination);
    // The encoder's copy of a large picture takes a while: the temporary
    // file comes after it, so that it lives only while rows are written,
    // each after asking whether to stop.
    PngWriter writer = encoderFor(path, width, height, rgb);
    writer.stopWhen(stopped);
    const std::string temporary = createTemporary(path, destination, mode);
    errno = 0;
    bool written = false;
    try {
        written = writer.tryWrite(temporary);
    } catch (const std::bad_alloc&) {
        std::remove(temporary.c_str());
        fail(path, kNoMemory);
    }
    if (!written) {
        const int error = errno;
        std::remove(temporary.c_str());
        if (stopped && stopped())
            fail(path, "interrupted");
        fail(path, error ? std::strerror(error) : "the PNG could not be encoded");
    }
    if (std::rename(temporary.c_str(), destination.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        fail(path, std::strerror(error));
    }
}

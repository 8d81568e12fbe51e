/*
 * Names a file by device and inode, falling back to its canonical path, with prefixes that keep
 * the two kinds of key apart.
 */
#include "FileIdentity.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

std::string FileIdentity::Of(const std::string& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) == 0)
        return "inode " + std::to_string(status.st_ino) + " on device " + std::to_string(status.st_dev);
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? "path " + path : "path " + canonical.string();
}

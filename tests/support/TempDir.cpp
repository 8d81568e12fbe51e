/*
 * Owns a uniquely named folder for the object's lifetime and builds paths inside it.
 */
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "corvale-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_root = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& text) const
{
    const std::string file = path(name);
    // Closed on return, so the file is complete when the caller gets its path.
    std::ofstream out(file, std::ios::binary);
    out << text;
    return file;
}

std::string TempDir::path(const std::string& name) const { return (m_root / name).string(); }

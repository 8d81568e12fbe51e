#ifndef CORVALE_TESTS_SUPPORT_TEMPDIR_H
#define CORVALE_TESTS_SUPPORT_TEMPDIR_H

#include <filesystem>
#include <string>

// A private folder under the system's temporary directory, removed with all
// it holds when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Writes text byte for byte into a file of this folder; returns its path.
    std::string write(const std::string& name, const std::string& text) const;
    std::string path(const std::string& name) const;

private:
    std::filesystem::path m_root;
};

#endif

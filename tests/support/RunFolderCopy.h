#ifndef CORVALE_TESTS_SUPPORT_RUNFOLDERCOPY_H
#define CORVALE_TESTS_SUPPORT_RUNFOLDERCOPY_H

#include "TempDir.h"

#include <filesystem>
#include <string>

// A copy of the run folder's resources (shader/ and data/, taken from the
// working directory) in a TempDir, which is the working directory while the
// object lives: a test may take files away or replace them without touching
// the run folder.
class RunFolderCopy {
public:
    RunFolderCopy();
    // Returns to the folder it started in; the copy is removed.
    ~RunFolderCopy();
    RunFolderCopy(const RunFolderCopy&) = delete;
    RunFolderCopy& operator=(const RunFolderCopy&) = delete;

    // Replaces shader/ and data/ with fresh copies of the originals.
    void restore() const;
    // A path inside the copy, such as "data/ground.png".
    std::string path(const std::string& name) const { return m_copy.path(name); }
    // The folder copied from, which outlives the copy.
    const std::filesystem::path& original() const { return m_original; }

private:
    std::filesystem::path m_original;
    TempDir m_copy;
};

#endif

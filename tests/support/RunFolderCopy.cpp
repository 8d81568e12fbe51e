/*
 * Fills the copy before entering it. m_original is absolute, so restore() finds the sources from
 * any working directory.
 */
#include "RunFolderCopy.h"

namespace fs = std::filesystem;

namespace {

const char* const kResourceFolders[] = {"shader", "data"};

}  // namespace

RunFolderCopy::RunFolderCopy() : m_original(fs::current_path())
{
    restore();
    fs::current_path(m_copy.path(""));
}

RunFolderCopy::~RunFolderCopy()
{
    std::error_code ignored;
    // Happens before m_copy's destructor removes the folder; the error code keeps the destructor
    // from throwing.
    fs::current_path(m_original, ignored);
}

void RunFolderCopy::restore() const
{
    for (const char* folder : kResourceFolders) {
        // Removed first, because fs::copy without an overwrite option fails on existing files.
        fs::remove_all(m_copy.path(folder));
        fs::copy(m_original / folder, m_copy.path(folder), fs::copy_options::recursive);
    }
}

/*
 * Picks the working folder by probing for a subfolder, first where the process already is and then
 * beside its executable. The process-wide working folder changes only in the second case.
 */
#include "ResourceFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool Holds(const fs::path& folder, const std::string& probe)
{
    // The error_code overload makes a missing or unreadable path count as false instead of
    // throwing.
    std::error_code error;
    return fs::is_directory(folder / probe, error);
}

}  // namespace

std::string ResourceFolder::ExecutableFolder()
{
    std::error_code error;
    // On Linux this link names the running binary, regardless of how it was started.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

bool ResourceFolder::Enter(const std::string& probe, std::ostream& info, std::ostream& error)
{
    std::error_code failed;
    const fs::path working = fs::current_path(failed);
    if (Holds(".", probe))
        return true;
    const std::string beside = ExecutableFolder();
    if (!beside.empty() && Holds(beside, probe)) {
        fs::current_path(beside, failed);
        if (!failed) {
            info << "Main: Reading resources from " << beside << " (beside the program)" << std::endl;
            return true;
        }
    }
    // Also reached when the executable's folder holds the probe but can't be entered.
    error << "Main: Could not find " << probe << "/ in the working folder " << working.string()
          << " or beside the program in " << (beside.empty() ? std::string("(unknown)") : beside) << std::endl;
    return false;
}

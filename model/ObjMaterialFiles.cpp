/*
 * Turns the rest of an mtllib line into materials that can be found by name. Load splits it into
 * library names, and LoadLibrary takes each through the bounds, ReadText and MtlReader. The
 * materials of all libraries share one array, and m_byName holds indices into it. A library that
 * fails leaves a warning and adds no materials, and loading goes on with the next name.
 */
#include "ObjMaterialFiles.h"

#include "ObjText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool EndsWithMtl(std::string_view word)
{
    return word.size() >= 4 && StlText::IsKeyword(word.substr(word.size() - 4), ".mtl");
}

// Anything that exists and is not a folder counts here; ReadText is stricter and takes regular
// files only.
bool IsFile(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// Closes the descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

void ObjMaterialFiles::Load(std::string_view names)
{
    const std::vector<std::string> libraries = LibraryNames(names);
    if (libraries.empty() && !m_warnedEmpty) {
        m_warnings.push_back("an mtllib line names no material library");
        m_warnedEmpty = true;
    }
    for (const std::string& name : libraries)
        LoadLibrary(name);
}

std::vector<std::string> ObjMaterialFiles::LibraryNames(std::string_view names) const
{
    names = ObjText::Trim(names);
    if (names.empty())
        return {};
    if (IsFile(PathOf(std::string(names))))
        return {std::string(names)};
    std::vector<std::string> libraries;
    std::string name;
    for (std::string_view word = ObjText::NextWord(names); !word.empty(); word = ObjText::NextWord(names)) {
        // Words are gathered until one ends in ".mtl": "my parts.mtl b.mtl" gives "my parts.mtl"
        // and "b.mtl". They are joined by single blanks, whatever stood between them in the line.
        name += name.empty() ? "" : " ";
        name += word;
        if (EndsWithMtl(word)) {
            libraries.push_back(name);
            name.clear();
        }
    }
    // Words left over make one last name, so "a b" is the single library "a b".
    if (!name.empty())
        libraries.push_back(name);
    return libraries;
}

long ObjMaterialFiles::Find(const std::string& name) const
{
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? -1 : found->second;
}

std::string ObjMaterialFiles::PathOf(const std::string& name) const { return ObjText::PathIn(m_objFolder, name); }

void ObjMaterialFiles::LoadLibrary(const std::string& name)
{
    const std::string path = PathOf(name);
    if (m_tried.count(path) != 0)
        return;  // read again, a library would only declare its materials once more
    if (m_tried.size() == kMaxLibraries) {
        if (!m_refusedMore)
            m_warnings.push_back("more than " + std::to_string(kMaxLibraries)
                                 + " material libraries; the others are not opened");
        m_refusedMore = true;
        return;
    }
    // Marked before the read, so that a library that fails is neither opened nor warned about
    // again when another line names it.
    m_tried[path] = true;
    std::string text;
    if (!ReadText(name, path, text))
        return;
    const std::size_t first = m_materials.size();
    if (!MtlReader::Read(text, ObjText::FolderOf(path), kMaxMaterials, m_materials)) {
        // Takes back what this library added. The names are entered only after a full success, so
        // m_byName holds no index into the part cut off.
        m_materials.resize(first);
        Refuse(name, path, "more than " + std::to_string(kMaxMaterials) + " materials in all");
        return;
    }
    for (std::size_t i = first; i < m_materials.size(); ++i)
        m_byName.emplace(m_materials[i].name, long(i));  // the first declaration stays
}

bool ObjMaterialFiles::ReadText(const std::string& name, const std::string& path, std::string& text)
{
    // O_NONBLOCK keeps the open from waiting when the path is a FIFO without a writer. The type is
    // then asked of the open descriptor, so the check and the reads concern the same file even if
    // the path changes meanwhile.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status;
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0) {
        m_warnings.push_back("material library " + ObjText::Shown(name) + ": cannot open " + ObjText::Shown(path) + " ("
                             + std::strerror(errno) + "); its materials are missing");
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        Refuse(name, path, "not a regular file");
        return false;
    }
    // One byte more than the bound shows a file that is larger than it says.
    const std::size_t bound = std::min(kMaxFileBytes, kMaxTotalBytes - m_bytesRead) + 1;
    // With 3670016 bytes read before, 524288 of the total remain and the bound is 524289: a file
    // of 524288 bytes still passes. An accepted text is always shorter than the bound, so
    // m_bytesRead never exceeds kMaxTotalBytes and the subtraction cannot wrap.
    text.resize(bound);
    std::size_t used = 0;
    while (used < bound) {
        const ssize_t got = ::read(file.Get(), &text[used], bound - used);
        // A signal interrupted the read before it gave any bytes; it is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            Refuse(name, path, std::string("cannot be read (") + std::strerror(errno) + ")");
            return false;
        }
        if (got == 0)
            break;
        used += std::size_t(got);
    }
    text.resize(used);
    // A full buffer means the text is over a limit. The bound exceeds kMaxFileBytes only when the
    // limit for one file was the smaller or equal one, and that decides which limit the warning
    // names.
    if (used == bound) {
        Refuse(name, path,
               bound > kMaxFileBytes
                   ? "larger than " + std::to_string(kMaxFileBytes) + " bytes"
                   : "material libraries of more than " + std::to_string(kMaxTotalBytes) + " bytes in all");
        return false;
    }
    m_bytesRead += used;
    return true;
}

void ObjMaterialFiles::Refuse(const std::string& name, const std::string& path, const std::string& problem)
{
    m_warnings.push_back("material library " + ObjText::Shown(name) + ": " + ObjText::Shown(path) + ": " + problem
                         + "; its materials are missing");
}

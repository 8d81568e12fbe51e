#include "ObjMaterialFiles.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/stat.h>

namespace {

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// newmtl lines, as the parser finds them: after leading blanks, the word and
// a blank; the parser ends lines at '\r' as well as '\n'.
std::size_t countMaterials(const std::string& text)
{
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string::npos)
            stop = text.size();
        const std::size_t word = text.find_first_not_of(" \t", start);
        count += word < stop && word + 6 < stop && text.compare(word, 6, "newmtl") == 0
                 && (text[word + 6] == ' ' || text[word + 6] == '\t');
        start = stop + 1;
    }
    return count;
}

}  // namespace

bool ObjMaterialFiles::operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                                  std::map<std::string, int>* names, std::string* warning, std::string* error)
{
    const std::string path = !name.empty() && name[0] == '/' ? name : m_objFolder + "/" + name;
    // Read again, a library would only declare its materials once more.
    const auto tried = m_tried.find(path);
    if (tried != m_tried.end())
        return tried->second;
    if (m_tried.size() == kMaxLibraries) {
        if (!m_refusedMore)
            m_warnings.push_back("more than " + std::to_string(kMaxLibraries)
                                 + " material libraries; the others are not opened");
        m_refusedMore = true;
        return false;
    }
    const bool loaded = load(name, path, materials, names, warning, error);
    m_tried[path] = loaded;
    return loaded;
}

bool ObjMaterialFiles::load(const std::string& name, const std::string& path,
                            std::vector<tinyobj::material_t>* materials, std::map<std::string, int>* names,
                            std::string* warning, std::string* error)
{
    std::string text;
    if (!readText(name, path, text))
        return false;
    std::istringstream stream(text);
    tinyobj::LoadMtl(names, materials, &stream, warning, error);
    m_folders.resize(materials->size(), folderOf(path));
    return true;
}

bool ObjMaterialFiles::readText(const std::string& name, const std::string& path, std::string& text)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        m_warnings.push_back("material library " + name + ": cannot open " + path + " (" + std::strerror(errno)
                             + "); its materials are missing");
        return false;
    }
    std::string problem;
    if (!S_ISREG(status.st_mode))
        problem = "not a regular file";
    else if (std::size_t(status.st_size) > kMaxFileBytes)
        problem = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    else if (m_bytesRead + std::size_t(status.st_size) > kMaxTotalBytes)
        problem = "material libraries of more than " + std::to_string(kMaxTotalBytes) + " bytes in all";
    if (problem.empty()) {
        std::ifstream file(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (!file.eof() && file.fail())
            problem = "cannot be read";
        text.resize(std::min(text.size(), kMaxFileBytes));
        m_bytesRead += text.size();
    }
    if (problem.empty()) {
        m_declared += countMaterials(text) + 1;
        if (m_declared > kMaxMaterials)
            problem = "more than " + std::to_string(kMaxMaterials) + " materials in all";
    }
    if (!problem.empty()) {
        m_warnings.push_back("material library " + name + ": " + path + ": " + problem + "; its materials are missing");
        return false;
    }
    return true;
}

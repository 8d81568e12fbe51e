#ifndef CORVALE_MODEL_OBJMATERIALFILES_H
#define CORVALE_MODEL_OBJMATERIALFILES_H

#include "MtlReader.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The material libraries (.mtl files) an OBJ file names in its mtllib
// lines: found relative to the OBJ file's folder, each tried once, read only
// when they are regular files of bounded size, with bounds on their number,
// their bytes and the materials all of them declare. A library that cannot
// be used is a warning, and its materials are missing; so is the first
// mtllib line that names none.
class ObjMaterialFiles {
public:
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;
    static constexpr std::size_t kMaxTotalBytes = std::size_t(4) << 20;
    static constexpr std::size_t kMaxMaterials = 10000;
    static constexpr std::size_t kMaxLibraries = 100;

    explicit ObjMaterialFiles(const std::string& objFolder) : m_objFolder(objFolder) {}

    // Reads the libraries of an mtllib line's rest.
    void Load(std::string_view names);

    // The libraries an mtllib line's rest names: the whole rest when a file
    // of that name exists (exporters write names with spaces as they are),
    // else its words, those up to one ending in ".mtl" making one name.
    std::vector<std::string> LibraryNames(std::string_view names) const;

    // The material of that name, as the first library that declares it
    // has it; -1: none.
    long Find(const std::string& name) const;
    const std::vector<ObjMaterial>& Materials() const { return m_materials; }
    const std::vector<std::string>& Warnings() const { return m_warnings; }

private:
    std::string PathOf(const std::string& name) const;
    void LoadLibrary(const std::string& name);
    bool ReadText(const std::string& name, const std::string& path, std::string& text);
    void Refuse(const std::string& name, const std::string& path, const std::string& problem);

    std::string m_objFolder;
    std::vector<ObjMaterial> m_materials;
    std::unordered_map<std::string, long> m_byName;
    std::vector<std::string> m_warnings;
    std::size_t m_bytesRead = 0;
    std::map<std::string, bool> m_tried;  // path: whether it has been tried
    bool m_refusedMore = false;
    bool m_warnedEmpty = false;
};

#endif

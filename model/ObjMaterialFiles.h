#ifndef CORVALE_MODEL_OBJMATERIALFILES_H
#define CORVALE_MODEL_OBJMATERIALFILES_H

#include <tiny_obj_loader.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// Opens the .mtl files an OBJ file names (mtllib) for tinyobjloader: found
// relative to the OBJ file's folder, read only when they are regular files
// of bounded size, with a bound on the materials all of them declare. A file
// that cannot be used is a warning, and its materials are missing.
class ObjMaterialFiles : public tinyobj::MaterialReader {
public:
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;
    static constexpr std::size_t kMaxTotalBytes = std::size_t(4) << 20;
    static constexpr std::size_t kMaxMaterials = 10000;
    static constexpr std::size_t kMaxLibraries = 100;

    explicit ObjMaterialFiles(const std::string& objFolder) : m_objFolder(objFolder) {}

    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warning, std::string* error) override;

    // The folder of the .mtl file that declared each material, by index.
    const std::vector<std::string>& Folders() const { return m_folders; }
    const std::vector<std::string>& Warnings() const { return m_warnings; }

private:
    bool load(const std::string& name, const std::string& path, std::vector<tinyobj::material_t>* materials,
              std::map<std::string, int>* names, std::string* warning, std::string* error);
    bool readText(const std::string& name, const std::string& path, std::string& text);

    std::string m_objFolder;
    std::vector<std::string> m_folders;
    std::vector<std::string> m_warnings;
    std::size_t m_bytesRead = 0;
    std::size_t m_declared = 0;
    std::map<std::string, bool> m_tried;  // path: whether its materials were read
    bool m_refusedMore = false;
};

#endif

#include "ObjReader.h"

#include "ObjMaterialFiles.h"
#include "ObjTextScan.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string_view>
#include <utility>

#include <sys/stat.h>

namespace {

using Corner = tinyobj::index_t;
const std::uint32_t kUnset = UINT32_MAX;

// Lets the parser read the text in place.
class TextBuffer : public std::streambuf {
public:
    explicit TextBuffer(std::string& text) { setg(&text[0], &text[0], &text[0] + text.size()); }
};

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

bool isRegularFile(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string readText(const std::string& path)
{
    const std::string tooLarge = "the file is larger than " + std::to_string(ObjReader::kMaxFileBytes) + " bytes";
    struct stat status;
    const bool known = ::stat(path.c_str(), &status) == 0;
    if (known && S_ISDIR(status.st_mode))
        throw std::runtime_error("is a folder, not a file");
    const bool sized = known && S_ISREG(status.st_mode);
    if (sized && std::size_t(status.st_size) > ObjReader::kMaxFileBytes)
        throw std::runtime_error(tooLarge);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error(std::string("cannot open the file (") + std::strerror(errno) + ")");
    // A regular file is read in one block (one byte more shows that it did
    // not grow); a device or pipe has no size to check beforehand.
    const std::size_t block = sized ? std::size_t(status.st_size) + 1 : std::size_t(1) << 20;
    std::string text;
    while (file) {
        const std::size_t used = text.size();
        if (used > ObjReader::kMaxFileBytes)
            throw std::runtime_error(tooLarge);
        text.resize(used + block);
        file.read(&text[used], std::streamsize(block));
        text.resize(used + std::size_t(file.gcount()));
    }
    if (file.bad())
        throw std::runtime_error("cannot read the file");
    return text;
}

// Editors on Windows often begin UTF-8 text with a byte order mark, which
// the parser would take as part of the first line's keyword and so drop
// the line. Blanks before a keyword are allowed.
void blankByteOrderMark(std::string& text)
{
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.replace(0, 3, "   ");
}

std::string firstLine(const std::string& text)
{
    const std::size_t start = text.find_first_not_of("\n. ");
    if (start == std::string::npos)
        return "";
    return text.substr(start, text.find('\n', start) - start);
}

// The library's warnings one line each, repeats collapsed into a count.
// The first few distinct lines are kept and the rest only counted: a file
// can make the library warn on every line (a material it does not know,
// under a new name each time).
void addLibraryWarnings(const std::string& text, std::vector<std::string>& warnings)
{
    const std::size_t kMostLines = 10;
    std::vector<std::pair<std::string_view, std::size_t>> shown;
    std::size_t others = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t feed = std::min(text.find('\n', start), text.size());
        const std::string_view line(text.data() + start, feed - start);
        start = feed + 1;
        // Our own material reader has said why a library is missing.
        if (line.empty() || line == "." || line.rfind("Failed to load material file", 0) == 0)
            continue;
        const auto same = std::find_if(shown.begin(), shown.end(), [&](const auto& s) { return s.first == line; });
        if (same != shown.end())
            ++same->second;
        else if (shown.size() < kMostLines)
            shown.emplace_back(line, 1);
        else
            ++others;
    }
    for (const auto& [line, count] : shown)
        warnings.push_back(std::string(line) + (count > 1 ? " (" + std::to_string(count) + " times)" : ""));
    if (others != 0)
        warnings.push_back(std::to_string(others) + " more warnings of the OBJ parser");
}

// The library drops quads with a corner out of range and reports indices
// beyond the arrays only as warnings (naming the file's last line); either
// is a broken file.
void refuseIndexWarnings(const std::string& text)
{
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        if (line.find("out of bounds") != std::string::npos || line.find("invalid vertex index") != std::string::npos)
            throw std::runtime_error("a face refers to a vertex, normal or texture coordinate the file does not have");
}

void checkIndex(int index, std::size_t count, bool optional, const char* what)
{
    if (index >= 0 && std::size_t(index) < count)
        return;
    if (optional && index == -1)
        return;
    if (index < 0)
        throw std::runtime_error(std::string("an element refers to a ") + what
                                 + " before the first (a relative index reaching back too far)");
    throw std::runtime_error(std::string("an element refers to ") + what + " " + std::to_string(index + 1) + " of "
                             + std::to_string(count));
}

struct Parsed {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::vector<std::string> materialFolders;
};

// Which optional attributes the welded vertices carry: normals only when
// every corner names one (otherwise the viewer computes them all), texture
// coordinates when any corner does (the others get 0 0), colours when
// every position has one.
struct Attributes {
    bool normals = false;
    bool texCoords = false;
    bool colors = false;
};

Attributes checkCorners(const std::vector<const std::vector<Corner>*>& lists, const tinyobj::attrib_t& attrib,
                        std::vector<std::string>& warnings)
{
    const std::size_t positions = attrib.vertices.size() / 3;
    const std::size_t normals = attrib.normals.size() / 3;
    const std::size_t texCoords = attrib.texcoords.size() / 2;
    std::size_t corners = 0, withNormal = 0, withTexCoord = 0;
    for (const std::vector<Corner>* list : lists)
        for (const Corner& c : *list) {
            checkIndex(c.vertex_index, positions, false, "vertex");
            checkIndex(c.normal_index, normals, true, "normal");
            checkIndex(c.texcoord_index, texCoords, true, "texture coordinate");
            ++corners;
            withNormal += c.normal_index >= 0;
            withTexCoord += c.texcoord_index >= 0;
        }
    Attributes use;
    use.normals = corners != 0 && withNormal == corners;
    if (withNormal != 0 && !use.normals)
        warnings.push_back(std::to_string(corners - withNormal) + " of " + std::to_string(corners)
                           + " corners have no normal; all normals are computed");
    use.texCoords = withTexCoord != 0;
    use.colors = !attrib.colors.empty() && attrib.colors.size() == attrib.vertices.size();
    return use;
}

// Gives each distinct (position, texture coordinate, normal) triple one
// vertex of the model, in the order of first use.
class CornerWelder {
public:
    CornerWelder(const tinyobj::attrib_t& attrib, Attributes use, Model& model)
        : m_attrib(attrib), m_use(use), m_model(model), m_slots(1024)
    {}

    std::uint32_t operator()(Corner c)
    {
        if (!m_use.normals)
            c.normal_index = -1;
        if (!m_use.texCoords)
            c.texcoord_index = -1;
        if (c.normal_index < 0 && c.texcoord_index < 0)
            return plain(c);
        if (2 * (m_used + 1) > m_slots.size())
            grow();
        Slot& slot = find(m_slots, c);
        if (slot.vertex == kUnset) {
            slot = {c.vertex_index, c.texcoord_index, c.normal_index, add(c)};
            ++m_used;
        }
        return slot.vertex;
    }

private:
    struct Slot {
        int v = 0, vt = 0, vn = 0;
        std::uint32_t vertex = kUnset;
    };

    static Slot& find(std::vector<Slot>& slots, const Corner& c)
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t h = (std::uint32_t(c.vertex_index) * 0x9E3779B1u) ^ (std::uint32_t(c.texcoord_index) * 0x85EBCA77u)
                        ^ (std::uint32_t(c.normal_index) * 0xC2B2AE3Du);
        h ^= h >> 15;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& slot = slots[i];
            if (slot.vertex == kUnset
                || (slot.v == c.vertex_index && slot.vt == c.texcoord_index && slot.vn == c.normal_index))
                return slot;
        }
    }

    void grow()
    {
        std::vector<Slot> larger(2 * m_slots.size());
        for (const Slot& slot : m_slots)
            if (slot.vertex != kUnset)
                find(larger, Corner{slot.v, slot.vn, slot.vt}) = slot;
        m_slots.swap(larger);
    }

    std::uint32_t plain(const Corner& c)
    {
        if (m_plain.empty())
            m_plain.assign(m_attrib.vertices.size() / 3, kUnset);
        std::uint32_t& vertex = m_plain[std::size_t(c.vertex_index)];
        if (vertex == kUnset)
            vertex = add(c);
        return vertex;
    }

    std::uint32_t add(const Corner& c)
    {
        const std::size_t v = std::size_t(c.vertex_index);
        const float* p = &m_attrib.vertices[3 * v];
        m_model.positions.insert(m_model.positions.end(), p, p + 3);
        if (m_use.normals) {
            const float* n = &m_attrib.normals[3 * std::size_t(c.normal_index)];
            m_model.normals.insert(m_model.normals.end(), n, n + 3);
        }
        if (m_use.texCoords) {
            const bool has = c.texcoord_index >= 0;
            const std::size_t t = has ? 2 * std::size_t(c.texcoord_index) : 0;
            m_model.texCoords.push_back(has ? m_attrib.texcoords[t] : 0.0f);
            m_model.texCoords.push_back(has ? m_attrib.texcoords[t + 1] : 0.0f);
        }
        if (m_use.colors) {
            const float* rgb = &m_attrib.colors[3 * v];
            m_model.colors.insert(m_model.colors.end(), {rgb[0], rgb[1], rgb[2], 1.0f});
        }
        return std::uint32_t(m_model.vertexCount++);
    }

    const tinyobj::attrib_t& m_attrib;
    Attributes m_use;
    Model& m_model;
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    std::vector<std::uint32_t> m_plain;
};

float unitColour(float value) { return std::isfinite(value) ? std::min(std::max(value, 0.0f), 1.0f) : 0.0f; }

// The material's image, relative to the folder of the .mtl file that
// names it; empty, after a warning, when there is no such file.
std::string diffuseImage(const tinyobj::material_t& material, const std::string& folder,
                         std::vector<std::string>& warnings)
{
    std::string name = material.diffuse_texname;
    if (name.empty())
        return "";
    // Files written on Windows separate folders with backslashes.
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::string path = name[0] == '/' ? name : folder + "/" + name;
    if (isRegularFile(path))
        return path;
    warnings.push_back("material " + material.name + ": no image file " + path + "; the material is untextured");
    return "";
}

// Material slots: 0 for faces without a material, id + 1 otherwise.
std::size_t slotOf(int materialId, std::size_t materials)
{
    return materialId >= 0 && std::size_t(materialId) < materials ? std::size_t(materialId) + 1 : 0;
}

// The triangles in material order, so that each material is one run. A
// file that uses materials gets its groups even when none of them could
// be read: its looks are its materials', never the viewer's default image.
void weldTriangles(const Parsed& parsed, bool usesMaterials, Model& model)
{
    std::vector<const std::vector<Corner>*> lists;
    for (const tinyobj::shape_t& shape : parsed.shapes)
        lists.push_back(&shape.mesh.indices);
    const Attributes use = checkCorners(lists, parsed.attrib, model.warnings);

    const std::size_t materials = parsed.materials.size();
    std::vector<std::size_t> firsts(materials + 2, 0);
    for (const tinyobj::shape_t& shape : parsed.shapes) {
        if (shape.mesh.material_ids.size() * 3 != shape.mesh.indices.size())
            throw std::runtime_error("the parser returned faces that are not triangles");
        for (int id : shape.mesh.material_ids)
            ++firsts[slotOf(id, materials) + 1];
    }
    for (std::size_t slot = 1; slot < firsts.size(); ++slot)
        firsts[slot] += firsts[slot - 1];
    const std::size_t triangles = firsts.back();
    if (triangles > UINT32_MAX / 3)
        throw std::runtime_error("more triangles than 32-bit indices can draw");

    model.triangles.resize(3 * triangles);
    std::vector<std::size_t> next(firsts.begin(), firsts.end() - 1);
    CornerWelder weld(parsed.attrib, use, model);
    for (const tinyobj::shape_t& shape : parsed.shapes)
        for (std::size_t face = 0; face < shape.mesh.material_ids.size(); ++face) {
            const std::size_t t = next[slotOf(shape.mesh.material_ids[face], materials)]++;
            for (std::size_t k = 0; k < 3; ++k)
                model.triangles[3 * t + k] = weld(shape.mesh.indices[3 * face + k]);
        }

    if (firsts[1] == triangles && !usesMaterials)
        return;  // no face has a material
    for (std::size_t slot = 0; slot + 1 < firsts.size(); ++slot) {
        if (firsts[slot + 1] == firsts[slot])
            continue;
        MaterialGroup group;
        group.firstTriangle = firsts[slot];
        group.triangleCount = firsts[slot + 1] - firsts[slot];
        group.hasMaterial = slot > 0;
        if (group.hasMaterial) {
            const tinyobj::material_t& material = parsed.materials[slot - 1];
            for (int i = 0; i < 3; ++i)
                group.diffuse[i] = unitColour(material.diffuse[i]);
            const std::string& folder = parsed.materialFolders[slot - 1];
            group.texture = diffuseImage(material, folder, model.warnings);
        }
        model.groups.push_back(group);
    }
}

// Point elements, or every vertex of a file without any.
void weldPoints(const Parsed& parsed, Model& model)
{
    std::vector<Corner> every;
    std::vector<const std::vector<Corner>*> lists;
    for (const tinyobj::shape_t& shape : parsed.shapes)
        if (!shape.points.indices.empty())
            lists.push_back(&shape.points.indices);
    if (lists.empty()) {
        const int count = int(parsed.attrib.vertices.size() / 3);
        every.reserve(std::size_t(count));
        for (int v = 0; v < count; ++v)
            every.push_back(Corner{v, -1, -1});
        lists.push_back(&every);
    }
    const Attributes use = checkCorners(lists, parsed.attrib, model.warnings);
    CornerWelder weld(parsed.attrib, use, model);
    for (const std::vector<Corner>* list : lists)
        for (const Corner& c : *list)
            weld(c);
}

Parsed parse(std::string& text, const std::string& folder, std::vector<std::string>& warnings)
{
    Parsed parsed;
    ObjMaterialFiles materialFiles(folder);
    TextBuffer buffer(text);
    std::istream stream(&buffer);
    std::string warning, error;
    const bool ok = tinyobj::LoadObj(&parsed.attrib, &parsed.shapes, &parsed.materials, &warning, &error, &stream,
                                     &materialFiles, /*triangulate*/ true, /*default_vcols_fallback*/ false);
    if (!ok)
        throw std::runtime_error(firstLine(error));
    refuseIndexWarnings(warning);
    warnings = materialFiles.Warnings();
    addLibraryWarnings(error, warnings);
    addLibraryWarnings(warning, warnings);
    parsed.materialFolders = materialFiles.Folders();
    parsed.materialFolders.resize(parsed.materials.size(), folder);
    return parsed;
}

}  // namespace

Model ObjReader::Read(const std::string& path)
{
    Model model;
    model.format = Model::Format::Obj;
    Parsed parsed;
    bool usesMaterials = false;
    {
        std::string text = readText(path);
        blankByteOrderMark(text);
        const ObjTextScan scan(text);
        const std::size_t budget = kParserBytesPerFileByte * text.size() + kParserBytesFloor;
        if (scan.ParserBytes() > budget)
            throw std::runtime_error("parsing would take about " + std::to_string(scan.ParserBytes() >> 20)
                                     + " MiB, more than " + std::to_string(budget >> 20)
                                     + " MiB allowed for a file of this size");
        parsed = parse(text, folderOf(path), model.warnings);
        usesMaterials = scan.materialUses != 0;
        if (scan.lineElements != 0)
            model.warnings.push_back(std::to_string(scan.lineElements) + " line elements (l) are not drawn");
    }
    if (parsed.attrib.vertices.empty())
        throw std::runtime_error("no vertices (v lines): not an OBJ file?");

    std::size_t triangles = 0;
    for (const tinyobj::shape_t& shape : parsed.shapes)
        triangles += shape.mesh.material_ids.size();
    if (triangles != 0)
        weldTriangles(parsed, usesMaterials, model);
    else
        weldPoints(parsed, model);
    return model;
}

/*
 * Reads an OBJ stream into a Model in two stages. ObjBody first collects the statements in an
 * ObjContent, with ObjMaterialFiles at hand for the libraries; Assemble then makes vertices,
 * indices and material groups of them. The order in Assemble matters: welding points adds vertices
 * and dropping normals renumbers them, so both come before MakeVertices copies the attributes.
 * Sorting by material comes last and works on the triangles already moved to the model. Content
 * that is passed over or replaced is reported in the model's warnings.
 */
#include "ObjReader.h"

#include "BlockLineReader.h"
#include "ObjBody.h"
#include "ObjMaterialFiles.h"
#include "ObjText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <sys/stat.h>

namespace {

constexpr std::uint32_t kNone = ObjCornerWelder::kNone;

// "a, b, c and 7 more": a list that a file cannot make endless.
std::string Names(const std::vector<std::string>& names)
{
    const std::size_t kShown = 5;
    std::string text;
    for (std::size_t i = 0; i < std::min(names.size(), kShown); ++i)
        text += (i == 0 ? "" : ", ") + ObjText::Shown(names[i]);
    if (names.size() > kShown)
        text += " and " + std::to_string(names.size() - kShown) + " more";
    return text;
}

std::string Count(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Each kind of problem gives one warning with its count, however often it occurs, and a count of
// zero gives none.
void CountedWarnings(const ObjContent& content, std::vector<std::string>& warnings)
{
    if (content.shortFaces != 0)
        warnings.push_back(Count(content.shortFaces, "face has", "faces have") + " fewer than three corners and "
                           + (content.shortFaces == 1 ? "is" : "are") + " passed over");
    if (content.shortLines != 0)
        warnings.push_back(Count(content.shortLines, "line element has", "line elements have") + " a single point and "
                           + (content.shortLines == 1 ? "is" : "are") + " passed over");
    if (content.notSimple != 0)
        warnings.push_back(Count(content.notSimple, "polygon is", "polygons are")
                           + " not simple (edges cross) and cut as fans");
    if (content.overWorkBound != 0)
        warnings.push_back(Count(content.overWorkBound, "polygon has", "polygons have")
                           + " too many corners to cut exactly and " + (content.overWorkBound == 1 ? "is" : "are")
                           + " cut partly as fans");
    if (content.freeForm != 0)
        warnings.push_back(Count(content.freeForm, "curve or surface statement is", "curve and surface statements are")
                           + " not read");
    if (content.unknown != 0)
        warnings.push_back(Count(content.unknown, "statement", "statements")
                           + " of no OBJ keyword passed over (the first: " + content.firstUnknown + " on line "
                           + std::to_string(content.firstUnknownLine) + ")");
}

// A file without faces or lines is its point elements, or else every
// vertex it has.
void WeldPoints(ObjContent& content)
{
    if (!content.triangles.empty() || !content.lines.empty())
        return;
    if (!content.points.empty()) {
        // Weld returns the existing vertex for a position it has seen, so a point named twice
        // becomes one vertex. No index array is filled: the vertices alone stand for the points.
        for (std::uint32_t position : content.points)
            content.welder.Weld(position, kNone, kNone);
        return;
    }
    const std::size_t positions = content.positions.size() / 3;
    for (std::size_t p = 0; p < positions; ++p)
        content.welder.Weld(std::uint32_t(p), kNone, kNone);
}

// Normals only when every face corner names one: otherwise the viewer
// computes them all, and the corners are welded without them.
bool UseNormals(ObjContent& content, std::vector<std::string>& warnings)
{
    // No face corner names a normal, which is no mixture and needs no warning.
    if (content.faceCornersWithNormal == 0)
        return false;
    if (content.faceCornersWithNormal == content.faceCorners)
        return true;
    warnings.push_back(std::to_string(content.faceCorners - content.faceCornersWithNormal) + " of "
                       + std::to_string(content.faceCorners) + " corners have no normal; all normals are computed");
    // Vertices that differed only in their normal merge here, which shifts the numbers of later
    // ones. Both index arrays must therefore go through becomes before the welder's new arrays are
    // used. The number and order of triangles stay the same, so the first triangles noted in the
    // material runs still hold.
    const std::vector<std::uint32_t> becomes = content.welder.DropNormals();
    for (std::uint32_t& vertex : content.triangles)
        vertex = becomes[vertex];
    for (std::uint32_t& vertex : content.lines)
        vertex = becomes[vertex];
    return false;
}

// One attribute of the welded vertices, copied from the file's array by
// each vertex's number in it (kNone: zeros).
void Gather(const std::vector<float>& source, std::size_t width, const std::vector<std::uint32_t>& numbers,
            std::vector<float>& target)
{
    // Sized in full before the pointer is taken, which stays valid through the loop. With a width
    // of 3, number 4 copies source[12] to source[14].
    target.resize(width * numbers.size());
    float* out = target.data();
    for (std::uint32_t n : numbers) {
        if (n == kNone)
            std::fill_n(out, width, 0.0f);
        else
            std::copy_n(&source[width * std::size_t(n)], width, out);
        out += width;
    }
}

// True when vertex i was made from position i and no position is left over. For a count of 3, {0,
// 1, 2} passes, while {0, 2, 1} and {0, 1} do not.
bool IsIdentity(const std::vector<std::uint32_t>& numbers, std::size_t count)
{
    if (numbers.size() != count)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (numbers[i] != i)
            return false;
    return true;
}

// May move content.positions into the model, so nothing that runs later can rely on them. The
// welder keeps its own numbers, which is why the colours below can still be looked up by position.
void MakeVertices(ObjContent& content, bool normals, Model& model)
{
    const ObjCornerWelder& welder = content.welder;
    model.vertexCount = welder.VertexCount();
    if (IsIdentity(welder.Positions(), content.positions.size() / 3))
        model.positions = std::move(content.positions);  // the common case: every vertex used, in order
    else
        Gather(content.positions, 3, welder.Positions(), model.positions);
    // UseNormals looks at face corners only, so a vertex that just a line uses may lack a normal
    // here and gets zeros.
    if (normals)
        Gather(content.normals, 3, welder.Normals(), model.normals);
    if (!welder.TexCoords().empty())
        Gather(content.texCoords, 2, welder.TexCoords(), model.texCoords);
    // One v without a colour drops the colours of all. The condition also guards the indexing
    // below, because the file's array reaches every position only while each v has brought a
    // colour.
    if (content.everyPositionColoured && !content.colors.empty()) {
        model.colors.resize(4 * model.vertexCount);
        for (std::size_t v = 0; v < model.vertexCount; ++v) {
            // The file's three components become four, the last a constant 1. Vertex 2 made from
            // position 5 takes colors[15] to colors[17] into model.colors[8] to [10], and [11] is
            // set to 1.
            std::copy_n(&content.colors[3 * std::size_t(welder.Positions()[v])], 3, &model.colors[4 * v]);
            model.colors[4 * v + 3] = 1.0f;
        }
    }
}

// Lines about materials, the first few each one of its own, the rest
// counted: a file can use thousands of materials.
class MaterialNotes {
public:
    explicit MaterialNotes(const char* many) : m_many(many) {}

    void Add(std::string line)
    {
        if (m_lines.size() < kShown)
            m_lines.push_back(std::move(line));
        else
            ++m_more;
    }
    // Seven notes give the first five as they are and then a line that begins "2 more materials".
    void MoveTo(std::vector<std::string>& warnings)
    {
        warnings.insert(warnings.end(), m_lines.begin(), m_lines.end());
        if (m_more != 0)
            warnings.push_back(std::to_string(m_more) + " more materials " + m_many);
    }

private:
    static constexpr std::size_t kShown = 5;
    const char* m_many;
    std::vector<std::string> m_lines;
    std::size_t m_more = 0;
};

// Gives the path of the material's image, or an empty string when the material is to be drawn
// untextured. A material that names no image is left without a note; one whose image is absent or
// no regular file gets one. The name is resolved against the folder stored with the material.
std::string ImageOf(const ObjMaterial& material, MaterialNotes& missing)
{
    if (material.image.empty())
        return "";
    const std::string path = ObjText::PathIn(material.folder, material.image);
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        missing.Add("material " + ObjText::Shown(material.name) + ": no image file " + ObjText::Shown(path)
                    + "; the material is untextured");
        return "";
    }
    if (!S_ISREG(status.st_mode)) {
        missing.Add("material " + ObjText::Shown(material.name) + ": the image " + ObjText::Shown(path)
                    + " is not a regular file; the material is untextured");
        return "";
    }
    return path;
}

// The triangles in material order, so that each material is one run:
// first those without a material, then each material in the libraries'
// order. A file that uses materials gets its groups even when none of them
// could be read: its looks are its materials', never the viewer's default
// image.
class MaterialOrder {
public:
    // Only references are kept, so the content, the materials and the warnings must outlive the
    // object. Assemble passes the model's own warnings, which the notes below are added to.
    MaterialOrder(const ObjContent& content, const ObjMaterialFiles& materials, std::vector<std::string>& warnings)
        : m_content(content), m_materials(materials), m_warnings(warnings)
    {}

    void Apply(Model& model);

private:
    std::vector<std::size_t> Slots();
    void Reorder(const std::vector<std::size_t>& slots, std::vector<std::size_t>& firsts, Model& model);
    void MakeGroups(const std::vector<std::size_t>& firsts, Model& model);

    const ObjContent& m_content;
    const ObjMaterialFiles& m_materials;
    std::vector<std::string>& m_warnings;
};

// By use: its slot, 0 for no material, a material's number + 1.
std::vector<std::size_t> MaterialOrder::Slots()
{
    std::vector<std::size_t> slots;
    std::vector<std::string> unknown;
    for (const std::string& name : m_content.useNames) {
        const long material = m_materials.Find(name);
        slots.push_back(material < 0 ? 0 : std::size_t(material) + 1);
        if (material < 0)
            unknown.push_back(name);
    }
    if (!unknown.empty())
        m_warnings.push_back("no material library declares the material" + std::string(unknown.size() > 1 ? "s " : " ")
                             + Names(unknown) + "; " + (unknown.size() > 1 ? "their" : "its")
                             + " faces have no material");
    return slots;
}

void MaterialOrder::Apply(Model& model)
{
    if (m_content.runs.empty())
        return;
    // Done before the check for triangles, because it also warns of undeclared materials, and a
    // file of lines or points should get that warning too.
    const std::vector<std::size_t> slots = Slots();
    if (model.triangles.empty())
        return;
    // There is one slot for no material and one for each material, and a last entry for the end of
    // the last slot: three materials make five entries.
    std::vector<std::size_t> firsts(m_materials.Materials().size() + 2, 0);
    Reorder(slots, firsts, model);
    MakeGroups(firsts, model);
}

// A counting sort that moves whole runs and keeps the file's order within a slot. Take two
// materials and ten triangles, with runs at 0 for slot 2, at 4 for slot 1 and at 6 for slot 2. The
// counts, stored one place to the right, are {0, 0, 2, 8}, and their running sum {0, 0, 2, 10}
// gives where each slot begins and ends. Slot 1 gets places 0 and 1, slot 2 gets 2 to 9.
void MaterialOrder::Reorder(const std::vector<std::size_t>& slots, std::vector<std::size_t>& firsts, Model& model)
{
    const std::vector<ObjContent::MaterialRun>& runs = m_content.runs;
    const std::size_t triangles = model.TriangleCount();
    // Run 0 stands for the triangles before the first entry of runs, which have no material; run r
    // is entry r - 1. That is why the loops go up to and including runs.size(). A run ends where
    // the next begins, so firstTriangle must not decrease along runs or the lengths would wrap.
    auto runSlot = [&](std::size_t r) { return r == 0 ? 0 : runs[r - 1].use == kNone ? 0 : slots[runs[r - 1].use]; };
    auto runFirst = [&](std::size_t r) { return r == 0 ? 0 : runs[r - 1].firstTriangle; };
    auto runEnd = [&](std::size_t r) { return r == runs.size() ? triangles : runs[r].firstTriangle; };
    for (std::size_t r = 0; r <= runs.size(); ++r)
        firsts[runSlot(r) + 1] += runEnd(r) - runFirst(r);
    for (std::size_t slot = 1; slot < firsts.size(); ++slot)
        firsts[slot] += firsts[slot - 1];
    std::vector<std::uint32_t> ordered(model.triangles.size());
    // The next free place in each slot. It is a copy because MakeGroups still needs firsts
    // unchanged; the final entry is left out, as it is an end and no slot.
    std::vector<std::size_t> next(firsts.begin(), firsts.end() - 1);
    for (std::size_t r = 0; r <= runs.size(); ++r) {
        const std::size_t count = runEnd(r) - runFirst(r);
        // A run without triangles may begin at the very end of the array, where taking the address
        // of an element would be out of range.
        if (count == 0)
            continue;
        std::size_t& to = next[runSlot(r)];
        std::copy_n(&model.triangles[3 * runFirst(r)], 3 * count, &ordered[3 * to]);
        to += count;
    }
    model.triangles.swap(ordered);
}

void MaterialOrder::MakeGroups(const std::vector<std::size_t>& firsts, Model& model)
{
    MaterialNotes images("have no usable image; they are untextured");
    MaterialNotes colours("have a Kd colour that is no number from 0 to 1");
    for (std::size_t slot = 0; slot + 1 < firsts.size(); ++slot) {
        // A material that no triangle uses makes no group, and so its image is not looked for and
        // its colour not warned about.
        if (firsts[slot + 1] == firsts[slot])
            continue;
        MaterialGroup group;
        group.firstTriangle = firsts[slot];
        group.triangleCount = firsts[slot + 1] - firsts[slot];
        group.hasMaterial = slot > 0;
        if (group.hasMaterial) {
            // Undoes the shift by one made in Slots: slot 1 is material 0.
            const ObjMaterial& material = m_materials.Materials()[slot - 1];
            std::copy_n(material.diffuse, 3, group.diffuse);
            group.texture = ImageOf(material, images);
            if (material.diffuseClamped)
                colours.Add("material " + ObjText::Shown(material.name)
                            + ": a Kd colour lies outside 0 to 1 or is no number; clamped");
            if (material.diffuseUnreadable)
                colours.Add("material " + ObjText::Shown(material.name)
                            + ": Kd is not one or three numbers; white is used");
        }
        model.groups.push_back(group);
    }
    // Moved only after the loop, so that the notes on images stand together ahead of those on
    // colours.
    images.MoveTo(m_warnings);
    colours.MoveTo(m_warnings);
}

Model Assemble(ObjContent& content, const ObjMaterialFiles& materials)
{
    if (content.positions.empty())
        throw std::runtime_error("no vertices (v lines): not an OBJ file?");
    // The bound is on indices, three to a triangle: UINT32_MAX / 3 allows 1431655765 triangles.
    if (content.triangles.size() / 3 > UINT32_MAX / 3)
        throw std::runtime_error("more triangles than 32-bit indices can draw");
    Model model;
    model.format = Model::Format::Obj;
    model.warnings = materials.Warnings();
    CountedWarnings(content, model.warnings);
    WeldPoints(content);
    const bool normals = UseNormals(content, model.warnings);
    MakeVertices(content, normals, model);
    // The indices move only now, since WeldPoints tests these arrays for being empty and
    // UseNormals rewrites them in place. The runs stay in content, where MaterialOrder reads them.
    model.triangles = std::move(content.triangles);
    model.lines = std::move(content.lines);
    MaterialOrder(content, materials, model.warnings).Apply(model);
    return model;
}

}  // namespace

Model ObjReader::Read(const std::string& path)
{
    struct stat status;
    // Asked first because on Linux a folder can be opened for reading, and only the read would
    // fail. When stat itself fails, the open below reports the reason.
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        throw std::runtime_error("is a folder, not a file");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error(std::string("cannot open the file (") + std::strerror(errno) + ")");
    return Read(file, path);
}

// The path serves only to find the folder that material libraries are looked up in; the text comes
// from the stream.
Model ObjReader::Read(std::istream& file, const std::string& path)
{
    // Callers get std::runtime_error for the failures caught here. Those that ObjBody and Assemble
    // throw as such pass through unchanged, while std::length_error, which the welder throws when
    // vertex numbers run out, is a logic_error and has to be converted.
    try {
        BlockLineReader lines(file);
        ObjContent content;
        ObjMaterialFiles materials(ObjText::FolderOf(path));
        ObjBody(lines, content, materials).Read();
        return Assemble(content, materials);
    } catch (const std::ios_base::failure& e) {
        throw std::runtime_error(std::string("Read error: ") + e.what());
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Out of memory while reading the file");
    } catch (const std::length_error& e) {
        throw std::runtime_error(e.what());
    }
}

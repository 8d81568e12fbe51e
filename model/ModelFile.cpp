#include "ModelFile.h"

#include "ObjReader.h"
#include "ObjText.h"
#include "OutOfMemory.h"
#include "PlyReader.h"
#include "ReplayStreamBuffer.h"
#include "StlReader.h"
#include "StlText.h"
#include "UnitFrame.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <new>
#include <stdexcept>
#include <sys/stat.h>

namespace {

const char* const kUnknownFormat = "Unknown model format (not PLY, STL or OBJ)";

// Lines that end in a carriage return alone too: the PLY reader names them.
bool IsPly(std::string_view head) { return head.substr(0, 4) == "ply\n" || head.substr(0, 4) == "ply\r"; }

// The first line that is neither blank nor a comment starts with one of
// OBJ's statements. Comments alone decide nothing: many kinds of text
// begin with '#'.
bool IsObjText(std::string_view head)
{
    static const std::string_view kStatements[] = {
        "v",      "vt",   "vn",   "vp",     "f",      "fo",       "l",        "p",          "o",
        "g",      "s",    "mg",   "mtllib", "usemtl", "usemap",   "maplib",   "lod",        "bevel",
        "cstype", "deg",  "bmat", "step",   "curv",   "curv2",    "surf",     "parm",       "trim",
        "hole",   "scrv", "sp",   "end",    "con",    "c_interp", "d_interp", "shadow_obj", "trace_obj"};
    if (!StlText::IsText(head))
        return false;
    const bool full = head.size() >= ModelFile::kHeadBytes;
    head = StlText::WithoutByteOrderMark(head);
    bool comments = false;
    while (!head.empty()) {
        std::string_view line = ObjText::TakeLine(head);
        const std::string_view word = StlText::NextWord(line);
        comments = comments || (!word.empty() && word[0] == '#');
        if (word.empty() || word[0] == '#')
            continue;
        return std::find(std::begin(kStatements), std::end(kStatements), word) != std::end(kStatements);
    }
    // Comments as far as a full head goes: exporters of OBJ write long
    // banners, and no other format starts with a comment.
    return comments && full;
}

std::string LowerCaseExtension(const std::string& path)
{
    const std::size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.')
        return "";
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

ModelFile::Kind KindByExtension(const std::string& path)
{
    const std::string extension = LowerCaseExtension(path);
    if (extension == "ply")
        return ModelFile::Kind::Ply;
    if (extension == "stl")
        return ModelFile::Kind::Stl;
    if (extension == "obj")
        return ModelFile::Kind::Obj;
    return ModelFile::Kind::Unknown;
}

// 0, 1, 2 for "x", "y", "z"; -1 for any other name.
int AxisIndex(const std::string& name)
{
    return name.size() == 1 && name[0] >= 'x' && name[0] <= 'z' ? name[0] - 'x' : -1;
}

// The positions' coordinate on that axis as the kept scalar.
Model KeepAxis(Model model, int axis)
{
    if (axis < 0)
        return model;
    model.scalars.resize(model.vertexCount);
    for (std::size_t i = 0; i < model.vertexCount; ++i)
        model.scalars[i] = model.Coordinate(3 * i + std::size_t(axis));
    return model;
}

// The PLY and STL readers refuse infinite coordinates themselves; OBJ text
// beyond the float range becomes one in the library.
Model WithFiniteExtent(Model model)
{
    UnitFrame::RefuseInfinite(model.positions);
    return model;
}

// A binary STL of unknown size is taken for one by its content; where the
// name does not say STL, one whose size turns out not to fit its count is
// no STL, as a file of those bytes would not be.
Model ReadStl(std::istream& file, const std::string& path)
{
    try {
        return StlReader::Read(file, KindByExtension(path) != ModelFile::Kind::Stl);
    } catch (const StlReader::NotBinaryStl&) {
        throw std::runtime_error(kUnknownFormat);
    }
}

// An OBJ file's materials are found beside its path. Of the scalars, STL
// and OBJ files have the coordinates only.
Model ReadAs(ModelFile::Kind kind, std::istream& file, const std::string& path, const std::string& keep)
{
    const int axis = AxisIndex(keep);
    if (kind != ModelFile::Kind::Ply && kind != ModelFile::Kind::Unknown && !keep.empty() && axis < 0)
        throw std::runtime_error(MissingPropertyMessage(keep, {"x", "y", "z"}));
    switch (kind) {
    case ModelFile::Kind::Ply:
        return PlyReader::Read(file, keep);
    case ModelFile::Kind::Stl:
        return KeepAxis(ReadStl(file, path), axis);
    case ModelFile::Kind::Obj:
        return KeepAxis(WithFiniteExtent(ObjReader::Read(file, path)), axis);
    case ModelFile::Kind::Unknown:
        break;
    }
    throw std::runtime_error(kUnknownFormat);
}

// Without an early way out, so that the compiler tests several values at once.
bool AnyNotFinite(const std::vector<float>& values)
{
    int any = 0;  // an int, which the compiler vectorises where it keeps a bool apart
    for (float value : values)
        any |= !std::isfinite(value);
    return any != 0;
}

// A colour component or texture coordinate that is not a finite number
// would spread over every triangle that its vertex belongs to; it is read as
// 0, as the OBJ reader reads such colours. (The kept scalar keeps its NaN:
// the colour map draws it as no value.)
Model WithFiniteAttributes(Model model)
{
    for (std::vector<float>* values : {&model.colors, &model.texCoords})
        if (AnyNotFinite(*values))
            std::replace_if(
                values->begin(), values->end(), [](float v) { return !std::isfinite(v); }, 0.0f);
    return model;
}

// The first bytes of a file, and whether they are all of it.
struct Head {
    std::string bytes;
    bool whole = false;
};

// Up to kHeadBytes from the file's start, or more where an ASCII STL's
// first line needs them.
Head ReadHead(std::ifstream& file)
{
    Head head;
    std::size_t wanted = ModelFile::kHeadBytes;
    do {
        const std::size_t had = head.bytes.size();
        head.bytes.resize(wanted);
        const std::streamsize got = file.rdbuf()->sgetn(head.bytes.data() + had, std::streamsize(wanted - had));
        head.bytes.resize(had + static_cast<std::size_t>(std::max<std::streamsize>(got, 0)));
        head.whole = head.bytes.size() < wanted;
        wanted = std::min(4 * wanted, StlReader::kMaxHeadBytes);
    } while (!head.whole && head.bytes.size() < StlReader::kMaxHeadBytes && StlReader::WantsLongerHead(head.bytes));
    return head;
}

// A regular file goes back to its start for the reader, which then knows
// its size; what cannot go back is read on behind the bytes already taken.
Model ReadFile(const std::string& path, const std::string& keep)
{
    struct stat status;
    const bool found = stat(path.c_str(), &status) == 0;
    if (found && S_ISDIR(status.st_mode))
        throw std::runtime_error("Cannot read " + path + ": it is a folder");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("Cannot open " + path + ": " + std::strerror(errno));
    Head head = ReadHead(file);
    if (head.bytes.empty())
        throw std::runtime_error("The file is empty");
    const bool regular = found && S_ISREG(status.st_mode);
    // A pipe that ended within the head has told its size.
    const std::int64_t size = regular      ? static_cast<std::int64_t>(status.st_size)
                              : head.whole ? static_cast<std::int64_t>(head.bytes.size())
                                           : -1;
    const ModelFile::Kind kind = ModelFile::Identify(head.bytes, size, path);
    if (regular && file.rdbuf()->pubseekpos(0, std::ios::in) == std::streampos(0))
        return WithFiniteAttributes(ReadAs(kind, file, path, keep));
    ReplayStreamBuffer replay(std::move(head.bytes), *file.rdbuf());
    std::istream stream(&replay);
    return WithFiniteAttributes(ReadAs(kind, stream, path, keep));
}

}  // namespace

ModelFile::Kind ModelFile::Identify(std::string_view head, std::int64_t size, const std::string& path)
{
    if (IsPly(head))
        return Kind::Ply;
    if (StlReader::Recognise(head, size) != StlReader::Kind::NotStl)
        return Kind::Stl;
    if (IsObjText(head))
        return Kind::Obj;
    return KindByExtension(path);
}

// Any reader's memory may run out, whatever it throws on its own.
Model ModelFile::Read(const std::string& path, const std::string& keep)
{
    try {
        return ReadFile(path, keep);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(OutOfMemory::kWhileReading);
    }
}

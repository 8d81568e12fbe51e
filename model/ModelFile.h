#ifndef CORVALE_MODEL_MODELFILE_H
#define CORVALE_MODEL_MODELFILE_H

#include "Model.h"

#include <cstdint>
#include <string>
#include <string_view>

// Reads a model file of any format the library knows, choosing the reader
// by the file's content first and by its name's extension only when the
// content does not decide. Pipes and devices are read too.
class ModelFile {
public:
    enum class Kind { Ply, Stl, Obj, Unknown };

    // The first bytes the content is judged by; more, up to
    // StlReader::kMaxHeadBytes, while they are an ASCII STL's first line.
    static constexpr std::size_t kHeadBytes = 1024;

    // keep: a per-vertex scalar for Model::scalars: a PLY vertex property,
    // or x, y or z in any format (in the model's own coordinates); empty:
    // none. Throws std::runtime_error with
    // the reader's message, one naming the scalar properties the file has
    // when it has none of that name, "Unknown model format (not PLY, STL
    // or OBJ)", or OutOfMemory::kWhileReading when any reader's memory ran
    // out.
    static Model Read(const std::string& path, const std::string& keep = std::string());

    // By content: "ply" alone on the first line (which may end in a
    // carriage return alone, for the PLY reader to name); a binary STL's size
    // (size -1: unknown) or an ASCII STL's opening (StlReader::Recognise); text whose
    // first line starts the way OBJ lines do. Else by the extension .ply,
    // .stl or .obj in any case.
    static Kind Identify(std::string_view head, std::int64_t size, const std::string& path);
};

#endif

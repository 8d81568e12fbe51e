#ifndef CORVALE_MODEL_OUTOFMEMORY_H
#define CORVALE_MODEL_OUTOFMEMORY_H

// What the readers, and the programs that read models, say when the memory
// runs out while a file is read: std::bad_alloc's own text names no cause.
namespace OutOfMemory {

inline constexpr char kWhileReading[] = "Out of memory while reading the file";

}  // namespace OutOfMemory

#endif

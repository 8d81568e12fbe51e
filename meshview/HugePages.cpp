/*
 * Shrinks an array's range to whole pages and hints those to madvise, ignoring its result.
 */
#include "HugePages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

void HugePages::Advise(const void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(data);
    // With 4096-byte pages, address 5000 and 10000 bytes give 8192 to 12288.
    const std::uintptr_t begin = (first + page - 1) / page * page;
    const std::uintptr_t end = (first + bytes) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

#ifndef CORVALE_MODEL_HUGEPAGES_H
#define CORVALE_MODEL_HUGEPAGES_H

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

// Asks the system to back a large array with huge pages where it can. Filling
// a freshly allocated array then takes one page fault per 2 MB instead of
// one per 4 kB, which is most of the cost of filling it. Only a hint: it
// changes no data and does nothing where unsupported.
inline void AdviseHugePages(const void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (first + page - 1) / page * page;
    const std::uintptr_t end = (first + bytes) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

#endif

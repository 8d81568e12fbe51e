#ifndef CORVALE_MESHVIEW_HUGEPAGES_H
#define CORVALE_MESHVIEW_HUGEPAGES_H

#include <cstddef>

// Asks the system to back a large array with huge pages where it can. Filling
// a freshly allocated array then takes one page fault per 2 MB instead of
// one per 4 kB, which is most of the cost of filling it. Only a hint: it
// changes no data and does nothing where unsupported.
class HugePages {
public:
    static void Advise(const void* data, std::size_t bytes);
};

#endif

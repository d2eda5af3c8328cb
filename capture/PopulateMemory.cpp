#include "PopulateMemory.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// MADV_POPULATE_WRITE, from Linux 5.14 on; older C libraries do not name it yet.
constexpr int populateWrite = 23;
} // namespace

void populateMemory(void* address, std::size_t size) {
    if (!address || size == 0) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // madvise wants a page-aligned start: from the first whole page on.
    const auto begin = reinterpret_cast<std::uintptr_t>(address);
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t end = begin + size;
    // madvise needs the aligned address as a pointer.
    if (first < end)
        madvise(reinterpret_cast<void*>(first), end - first, // NOLINT(performance-no-int-to-ptr)
                populateWrite);
    // Then a write to every page: on virtual machines the first write to a page given by the
    // call above can still cost as much as a fault.
    auto* bytes = static_cast<volatile unsigned char*>(address);
    for (std::size_t at = 0; at < size; at += page)
        bytes[at] = bytes[at];
}

#include "PopulateMemory.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// MADV_POPULATE_WRITE, from Linux 5.14 on; older C libraries do not name it yet.
constexpr int populateWrite = 23;

std::size_t pageSize() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
} // namespace

void haveMemory(void* address, std::size_t size) {
    if (!address || size == 0) return;
    const std::uintptr_t page = pageSize();
    // madvise wants a page-aligned start: from the first whole page on.
    const auto begin = reinterpret_cast<std::uintptr_t>(address);
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t end = begin + size;
    // madvise needs the aligned address as a pointer.
    if (first < end)
        madvise(reinterpret_cast<void*>(first), end - first, // NOLINT(performance-no-int-to-ptr)
                populateWrite);
}

void touchMemory(void* address, std::size_t size) {
    if (!address) return;
    auto* bytes = static_cast<volatile unsigned char*>(address);
    for (std::size_t at = 0; at < size; at += pageSize())
        bytes[at] = bytes[at];
}

void populateMemory(void* address, std::size_t size) {
    haveMemory(address, size);
    touchMemory(address, size);
}

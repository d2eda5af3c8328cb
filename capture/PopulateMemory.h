#pragma once
// Gives a range of fresh memory its pages ahead of its use: at once where the system can (Linux
// 5.14 and later; one call instead of one page fault per page, which on some machines costs
// more than the work done with the memory afterwards), then a write to every page.

#include <cstddef>

void populateMemory(void* address, std::size_t size);

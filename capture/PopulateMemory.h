#pragma once
// Gives a range of fresh memory its pages ahead of its use, in two steps. On some machines,
// virtual ones above all, a process's first touch of each page costs several microseconds
// even when the page is had already (the machine maps it for that process then): 50 to 65 ms
// for a screen of 3840x2160 pixels, more than the work done with the memory afterwards.
//
// haveMemory: the pages themselves, at once where the system can (Linux 5.14 and later; one
// call instead of one page fault per page). Shared memory had so is what the X server can map
// quickly too, many pages a fault.
// touchMemory: a write to every page, the first touch paid now.
// populateMemory: both.

#include <cstddef>

void haveMemory(void* address, std::size_t size);
void touchMemory(void* address, std::size_t size);
void populateMemory(void* address, std::size_t size);

#pragma once
// Giving memory back to the system. The program rests for hours between whiteboard sessions
// that each take several screens' worth of memory; glibc keeps freed blocks below its (rising)
// mmap threshold in the heap, where they would stay with the process.

// Hands the heap's free pages back to the system.
void returnFreedMemory();

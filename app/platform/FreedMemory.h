#pragma once
// Giving memory back to the system. The program rests for hours between whiteboard sessions
// that each take several screens' worth of memory; glibc keeps freed blocks below its (rising)
// mmap threshold in the heap, where they would stay with the process.

// Every thread takes its memory from the one heap that returnFreedMemory() gives back whole.
// glibc gives a thread that allocates alongside another a heap of its own (an arena), and
// trims such a heap only from the inside: the free memory at its top stays with the process.
// The writer of the kept drawing makes a screen-sized picture of a full-screen stroke on its
// thread, and the lesson's PDF is made on one: each would keep one screen's worth at rest.
// Besides the window's, the threads are few (Qt's reader of the X server's events, the
// writers), and each takes its small blocks from a cache of its own first, so that one heap
// costs no waiting that shows. Called first thing in main, before any thread starts.
void useOneHeap();

// Hands the heap's free pages back to the system.
void returnFreedMemory();

#pragma once
// Paying the X server's first touch of new shared memory ahead of its use
// (ServerSideMemory.cpp). Each call sends its requests off without waiting; nothing where the
// program does not run on X11.

#include <QSize>
#include <cstdint>
#include <vector>

// The X server reads every page of these segments of the program's, each holding a picture of
// this size (at the root window's depth).
void serverTouchSegments(const std::vector<std::uint32_t>& segments, const QSize& devicePixels);
void serverTouchSegment(std::uint32_t segment, const QSize& devicePixels);
// The same for every segment the X server holds for the program, as X-Resource 1.2 lists them,
// but for the known ones: a capture's own leave the window's new backing store. How many
// segments it sent the X server to; none where the X server lacks X-Resource 1.2.
int serverTouchNewSegments(const QSize& devicePixels, const std::vector<std::uint32_t>& known);

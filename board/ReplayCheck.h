#pragma once
// A check of the document while the program (or a test) runs: with TAVREL_REPLAY_CHECK=1 in
// the environment, the Board draws the page shown again from its base and its strokes after
// every call that may change it, and compares the two pictures byte for byte. A difference
// ends the program at once, naming the page and the first pixel that differs; at its end the
// program says on stderr how many pictures it compared.

#include <QImage>
#include <cstddef>

namespace replayCheck {
bool enabled();
// Aborts with a message when the pictures differ.
void compare(const QImage& shown, const QImage& replayed, int page, std::size_t strokes);
} // namespace replayCheck

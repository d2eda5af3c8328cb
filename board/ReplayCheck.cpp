/*
 * Compares two pictures row by row and ends the program on a difference. enabled() decides once
 * per run whether checking is on and, if so, registers the closing report. compare() counts each
 * call and returns early on equality; its slower pixel search serves only to word the failure
 * message.
 */
#include "ReplayCheck.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
std::atomic<long> compared{0};

// The claim "all equal" holds because a difference ends in abort(), which skips atexit handlers.
void report() {
    std::fprintf(stderr, "replay check: %ld pictures drawn again and compared, all equal\n",
                 compared.load());
}
} // namespace

bool replayCheck::enabled() {
    // Initialised on the first call only, so report is registered once and later changes to the
    // environment have no effect.
    static const bool on = [] {
        const char* v = std::getenv("TAVREL_REPLAY_CHECK");
        const bool set = v && std::strcmp(v, "1") == 0;
        if (set) std::atexit(report);
        return set;
    }();
    return on;
}

void replayCheck::compare(const QImage& shown, const QImage& replayed, int page,
                          std::size_t strokes) {
    ++compared;
    // Size and format must match first: the row length of shown is used to read both pictures.
    if (shown.size() == replayed.size() && shown.format() == replayed.format()) {
        bool same = true;
        for (int y = 0; y < shown.height() && same; ++y)
            same = std::memcmp(shown.constScanLine(y), replayed.constScanLine(y),
                               static_cast<std::size_t>(shown.bytesPerLine())) == 0;
        if (same) return;
    }
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (!replayed.valid(x, y) || shown.pixel(x, y) != replayed.pixel(x, y)) {
                std::fprintf(stderr,
                             "replay check: page %d (%zu strokes) drawn again differs at (%d, %d): "
                             "%08X shown, %08X replayed\n",
                             page, strokes, x, y, shown.pixel(x, y),
                             replayed.valid(x, y) ? replayed.pixel(x, y) : 0u);
                std::abort();
            }
    std::fprintf(stderr, "replay check: page %d drawn again differs in size or format\n", page);
    std::abort();
}

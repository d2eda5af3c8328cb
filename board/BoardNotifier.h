/*
 * A scope guard that batches notifications: while it lives, Board methods set flags and queue page
 * events, and the destructor that brings the shared depth count back to zero delivers them through
 * the document.
 */
#pragma once
// Inside the Board only (Board.cpp, BoardEditing.cpp).

#include "Board.h"
#include "ReplayCheck.h"

#include <utility>

// Every public call that may change something holds one: when the outermost ends, the listeners
// hear what changed during it, the areas first.
class Board::Notifier {
public:
    explicit Notifier(Board& board) : board_(board) { ++board_.depth_; }
    ~Notifier() {
        // Of two nested guards, the inner leaves the depth at 1 and returns; the outer reaches 0
        // and delivers.
        if (--board_.depth_ > 0) return;
        if (replayCheck::enabled()) board_.checkReplay();
        if (!board_.document_.hasListeners()) {
            // Without listeners the queue would otherwise grow with every page change.
            board_.events_.clear();
            return;
        }
        const std::vector<QRect> areas = board_.takeAreas();
        if (!areas.empty()) board_.document_.notifyAreas(areas);
        // Each flag is cleared before its call, because the depth is already 0 and a listener
        // calling back into the board starts a delivery of its own.
        if (std::exchange(board_.strokesChanged_, false)) board_.document_.notifyStrokes();
        if (std::exchange(board_.textClosed_, false)) board_.document_.notifyTextClosed();
        if (std::exchange(board_.pageTurned_, false)) board_.document_.notifyPageTurned();
        if (std::exchange(board_.selectionChanged_, false)) board_.document_.notifySelection();
        // Taking the queue out first keeps the loop valid if a listener causes new events; order
        // matters, since each index fits the page list as it stood at that event.
        for (const Board::DocumentEvent& e : std::exchange(board_.events_, {})) {
            switch (e.kind) {
            case Board::DocumentEvent::Edit:
                board_.document_.notifyPageEdited(e.page, e.edit);
                break;
            case Board::DocumentEvent::Inserted:
                board_.document_.notifyPageInserted(e.page);
                break;
            case Board::DocumentEvent::Removed:
                board_.document_.notifyPageRemoved(e.page);
                break;
            case Board::DocumentEvent::Moved:
                board_.document_.notifyPageMoved(e.page, e.to);
                break;
            }
        }
    }
    // A copy would lower the depth twice for one increment.
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

private:
    Board& board_;
};

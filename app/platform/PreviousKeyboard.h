#pragma once
// The window that had the keyboard when whiteboard mode was started from another program (the
// global shortcut, --toggle): a presenter's slide show. When whiteboard mode ends it gets the
// keyboard back, so that the next Space turns the slide instead of freezing the screen again.
// On X11 the window manager is asked through _NET_ACTIVE_WINDOW (as a pager asks, which focus
// stealing prevention lets through); without one the input focus is set; on sway, which takes
// that request only as a wish, sway itself is asked too (SwayFocus.h). Elsewhere (Wayland's
// own windows, which XWayland cannot see) nothing is remembered.

#include <cstdint>

class PreviousKeyboard {
public:
    // Notes the window that has the keyboard now, unless it is ownWindow (or nothing).
    void remember(std::uint32_t ownWindow);
    // Gives the keyboard back to the noted window, if it is still on the screen; forgets it.
    // Called before the program's own window changes for the end (on sway a change just before
    // is undone by the hand-over).
    void giveBack();
    void forget() { window_ = 0; }
    // Gives the keyboard back and keeps the window noted: live mode passes through to it as
    // often as the user switches.
    void lend() {
        const std::uint32_t noted = window_;
        giveBack();
        window_ = noted;
    }
    bool remembers() const { return window_ != 0; }

private:
    std::uint32_t window_ = 0;
};

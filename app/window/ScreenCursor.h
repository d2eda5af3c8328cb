#pragma once
// The program-wide pointer shape: one value that, while it is not crDefault, overrides the
// own cursor of every control of the program (as an application override cursor). Handlers
// compare before they assign, so a move over many controls changes it once. The font dialog
// and the error box are not the program's controls: while one is open, it shows its own.

// The shapes the program sets: none (each control's own), hidden, cross, four-way arrow.
enum TCursor { crDefault, crNone, crCross, crSizeAll };

class ScreenCursor {
public:
    static TCursor Cursor() { return current_; }
    // Assigns only when the value differs from the current one.
    static void SetCursor(TCursor cursor);
    // How many times the shape was really changed (for tests).
    static int changes() { return changes_; }

    // While one lives, the override is lifted (a dialog of the platform is open).
    class Suspended {
    public:
        Suspended();
        ~Suspended();
        Suspended(const Suspended&) = delete;
        Suspended& operator=(const Suspended&) = delete;
    };

private:
    static void apply(TCursor from, TCursor to);
    static int suspended_;
    static TCursor current_;
    static int changes_;
};

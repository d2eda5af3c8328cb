#pragma once
// The program-wide pointer shape: one value that, while it is not crDefault, overrides the
// own cursor of every control (as an application override cursor). Handlers compare before
// they assign, so a move over many controls changes it once.

#include <QtGlobal>

enum TCursor : qint16 {
    crDefault = 0,
    crNone = -1,
    crCross = -3,
    crHandPoint = -21,
    crSizeAll = -22,
};

class ScreenCursor {
public:
    static TCursor Cursor() { return current_; }
    // Assigns only when the value differs from the current one.
    static void SetCursor(TCursor cursor);
    // How many times the shape was really changed (for tests).
    static int changes() { return changes_; }

private:
    static TCursor current_;
    static int changes_;
};

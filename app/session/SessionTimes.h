#pragma once
// The times a whiteboard session waits, given to it whole: the program runs with these values;
// the window tests give it short ones (or none) so that they never sit through the real waits,
// and the display tests run the program with these.

struct SessionTimes {
    // How long the window stays out of view before the screen is read: the window system and
    // compositors take it away (fading it, on some) within this time. The same wait comes before
    // the live screen's capture, with the panel out of the picture.
    int waitBeforeCaptureMs = 200;
    // How long the note waits for the second press that drops an unsaved drawing.
    int secondPressMs = 3000;
    // What a session took goes back to the system once the window has been painted at its
    // small size (well within the first time), and once more when the window system's answers
    // about the old size are in (they come within the second).
    int freeAfterPaintMs = 200;
    int freeAfterWindowSystemMs = 3000;
};

#pragma once
// The session's own waits as they run: the window's time out of view before a capture
// (WhiteboardSession::waitBeforeCaptureMs), the note's wait for a second press (secondPressMs)
// and the kept drawing's wait after a change with its look for a stroke's end
// (DrawingKeeper::keepAfterMs, strokeEndPollMs). The program always waits the full times. The
// window tests, which would otherwise sit through them, shorten them with the one setting
// below; the display tests run the program with the full times.

namespace SessionDelays {

// From now on every such wait is a fifth as long (a fifth keeps the waits' order: the look for
// a stroke's end stays well within half the keeping's wait). Only the window tests call it.
void shortenForTests();

// The wait of ms milliseconds as it runs: ms, or a fifth of it once shortened.
int of(int ms);

} // namespace SessionDelays

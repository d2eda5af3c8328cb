#pragma once
// The session's modes as data, in one table: per mode what the board and the window allow and
// show. The session tells the window the mode's row once, when the mode changes; the window,
// the view and the commands read what they need from it. Nothing else decides by mode.
//
// A new mode is an entry of SessionMode, its row in ModePolicy.cpp, and its start in the
// session (WhiteboardSession.cpp).

enum class SessionMode { Rest, Whiteboard, Live };

// How the view paints the picture in the mode (app/view/Presenters.h): the frozen picture at 1x
// (zoomed when the mode allows the zoom), or live ink over the running screen.
enum class ModePresenter { Frozen, LiveInk };

// What "存", Ctrl+S and Ctrl+C take.
enum class ModeSaves { Page, LiveScreen };

struct ModePolicy {
    SessionMode mode;
    bool drawing; // the board takes strokes; "退出" on the start button, the view's keys on
    bool pages;   // blank pages, the lesson's pages, all pages as one PDF
    bool zoom;    // the picture may be zoomed (each start at 1x)
    bool keptBackground; // a picture (the frozen screen, an opened page) under the ink: "退出"
                         // ends at once, the picture is gone with it
    ModeSaves saves;
    bool inkWindow;     // the window is transparent ink over the running screen
    bool passesThrough; // the pointer and the keyboard may pass through to the windows below
    ModePresenter presenter;
};

// The mode's row.
const ModePolicy& policyOf(SessionMode mode);

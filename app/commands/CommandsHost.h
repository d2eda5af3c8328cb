#pragma once
// What the commands need of the window, and nothing more: a note over the picture, the error
// box, the dialogs (the font of "字", the lesson's files, its pages), the parts of the view the
// keys reach (the zoom, the spotlight, the text box) and the screen's size. The window is one
// host (WindowForCommands); a test's is another, without widgets.

#include "Font.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class Overlays;
class ViewPort;

class CommandsHost {
public:
    // How long the note that something saved stays: long enough to read a file name.
    static constexpr int savedNoteMs = 2500;

    virtual ~CommandsHost() = default;

    // A sentence over the picture for hideAfterMs (0: until another note replaces it).
    virtual void note(const QString& text, int hideAfterMs) = 0;
    virtual void error(const QString& text) = 0;
    // The font dialog, opened on font: what the user confirmed, or nothing (cancelled).
    virtual std::optional<TFont> chooseFont(const TFont& font) = 0;
    // Whether the save dialog asks before a file chosen is replaced: not where what follows
    // never replaces one (it refuses, saying which).
    enum class Replacing { Asks, NeverAsks };
    // The file dialogs, in folder with filters ("Lessons (*.tavrel)"): the file to save (and
    // the filter chosen), the files to open; empty when cancelled.
    virtual QString fileToSave(const QString& title, const QString& folder, const QString& filters,
                               QString* chosenFilter, Replacing replacing) = 0;
    virtual QStringList filesToOpen(const QString& title, const QString& folder,
                                    const QString& filters) = 0;
    // The pages dialog (its own undo steps on the board).
    virtual void showPages() = 0;

    virtual ViewPort& viewport() = 0;
    virtual Overlays& overlays() = 0;
    // The text box closes, its text unpainted.
    virtual void closeTextBox() = 0;
    // The primary screen's size in device pixels, or empty without a screen.
    virtual QSize screenSize() const = 0;
    // The size in device pixels of the screen "开始" would freeze now, or empty without one.
    virtual QSize screenToFreezeSize() const = 0;
};

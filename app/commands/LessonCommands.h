#pragma once
// The lesson as a file, and its pages: Ctrl+Shift+L and "Save lesson" (保存课件), "Save lesson
// as…" (另存课件…), "Open…" (打开…), "Export…" (导出…), "Pages…" (页面…), and the page keys:
// Insert a blank page after the one shown, Ctrl+Delete remove it, Ctrl+PageUp and Ctrl+PageDown
// move it, Home and End the first and last page. One QAction each, with its key of whiteboard
// mode (BoardKeys.h); the keys reach them through Commands.
//
// A new session is saved as the next numbered lesson file (0001.tavrel …) in the pictures'
// folder; a session opened from a lesson file back into that file (replaced whole at once).
// What the window must do for them (a note, the error box, the file dialogs, the pages dialog,
// the screen's size) they ask of their host (CommandsHost.h); where numbered lessons go and how
// whiteboard mode starts over opened pages (when it is not on) they are told.

#include "Board.h"
#include "BoardKeys.h"
#include "CommandsHost.h"
#include "Lesson.h"
#include "LessonSave.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;

class LessonCommands : public QObject {
    Q_OBJECT
public:
    // folder: where numbered lessons go; startWith: whiteboard mode over opened pages (the
    // session's start without a capture); keyed: each action with its key, for the key dispatch.
    LessonCommands(Board& board, CommandsHost& host, std::function<QString()> folder,
                   std::function<void(std::vector<Board::OpenedPage>)> startWith,
                   const std::function<void(BoardKeyAction, QAction*)>& keyed, QObject* parent);

    // The menu's entries: save, save as, open, export, pages.
    std::vector<QAction*> menuEntries() const { return menu_; }
    // Whiteboard mode on or off: the pages' keys and saving need it; opening does not.
    void setWhiteboardMode(bool on);
    // Opens files as the command line or the menu gives them: a lesson, a PDF or pictures.
    // False (the error shown) when none could be read.
    bool openFiles(const QStringList& paths);
    // The session's lesson file (opened from, or saved as), or empty.
    const QString& lessonFile() const { return file_; }

signals:
    // The whole lesson was saved: no page is unsaved any more.
    void saved();

private:
    void afterSave(const lesson::LessonSaved& written);
    QAction* make(const QString& text, BoardKeyAction key, const std::function<void()>& run);
    void saveLesson();
    void saveLessonAs();
    void open();
    void exportLesson();
    void showPages();
    lesson::Lesson lessonNow() const;
    // The device pixels opened pages are fitted into: the screen's.
    QSize screenSize() const;

    Board& board_;
    CommandsHost& host_;
    std::function<QString()> folder_;
    std::function<void(std::vector<Board::OpenedPage>)> startWith_;
    std::function<void(BoardKeyAction, QAction*)> keyed_;
    std::vector<QAction*> menu_;
    std::vector<QAction*> inWhiteboard_;
    QString file_;
};

// A session that keeps its journal as the program does, for the test that kills it: a board over
// a known picture, the session begun in a journal in FOLDER, then pen strokes, each handed to the
// journal at its release as the window does, with a line on stdout after each ("released N"),
// then a stroke pressed and never released, and a wait to be killed.
//
//   journal-writer FOLDER STROKES      prints "journal PATH", then "released 1" … "released N"

#include "BoardDriver.h"
#include "Journal.h"

#include <QGuiApplication>
#include <cstdio>
#include <thread>

using namespace testboard;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int strokes = std::atoi(argv[2]);
    QString error;
    const auto journal = lesson::Journal::create(folder, &error);
    if (!journal) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("journal %s\n", qPrintable(journal->path()));
    std::fflush(stdout);
    BoardOverCapture w(testpic::gradient(160, 100));
    lesson::BaseCache bases;
    journal->begin(lesson::lessonOf(w.board, bases));
    journal->flush(); // whiteboard mode has been on for a while: its picture is in the file
    for (int i = 1; i <= strokes; ++i) {
        w.use(Tool::Pen, 3, 0xFF0000);
        const int y = 10 + 20 * i;
        w.run({press(10, y), move(80, y), move(140, y), release(140, y)});
        const DocumentPage& page = w.board.pageRecord(0);
        journal->addStep(0, {page.strokes.back()});
        std::printf("released %d\n", i);
        std::fflush(stdout);
    }
    w.run({press(20, 90), move(150, 90)}); // being drawn when the end comes
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

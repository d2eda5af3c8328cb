// A session that keeps its journal as the program does, for the test that kills it: a board over
// a known picture, the session begun in a journal in FOLDER, then pen strokes, each handed to the
// journal at its release as the window does, with a line on stdout after each ("released N"),
// then a stroke pressed and never released, and a wait to be killed.
//
//   journal-writer FOLDER STROKES      prints "journal PATH", then "released 1" … "released N"
//
// And, for the test of the heaps: a session begun over a screen-sized picture that compresses
// badly (the encoder's thread makes its PNG) and a stroke, as the program starts (one heap), then
// the journal closed and the freed memory given back; prints how many heaps malloc has.
//
//   journal-writer --heaps FOLDER

#include "BoardDriver.h"
#include "FreedMemory.h"
#include "Journal.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <cstring>
#include <thread>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace testboard;

namespace {

int heapsAfterASession(const QString& folder) {
#ifdef __GLIBC__
    {
        QString error;
        const auto journal = lesson::Journal::create(folder, &error);
        if (!journal) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        QImage noisy(1920, 1080, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < noisy.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(noisy.scanLine(y));
            for (int x = 0; x < noisy.width(); ++x)
                line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
        }
        BoardOverCapture w(noisy);
        lesson::BaseCache bases;
        journal->begin(lesson::lessonOf(w.board, bases));
        w.use(Tool::Pen, 3, 0xFF0000);
        w.run({press(10, 10), move(1900, 1070), release(1900, 1070)});
        journal->addStep(0, {w.board.pageRecord(0).strokes.back()});
        journal->flush();
        journal->discard();
    }
    returnFreedMemory();
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    int heaps = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at)
        ++heaps;
    std::free(text);
    std::printf("%d\n", heaps);
#endif
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--heaps") == 0) {
        useOneHeap(); // first thing, as main does
        QGuiApplication app(argc, argv);
        return heapsAfterASession(QString::fromLocal8Bit(argv[2]));
    }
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

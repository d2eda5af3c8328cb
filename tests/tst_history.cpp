// Undo and redo over the Board: every tool's stroke undone to exactly the pixels before it and
// redone to exactly the pixels after it, the pen mode that carries over to the next stroke,
// the first stroke (the one that gives the edit layer pixels of its own), the memory bound, a
// held button, and what drops the steps that could be redone. No widgets.

#include "BoardDriver.h"

#include <QTest>

using namespace testpic;
using namespace testboard;

Q_DECLARE_METATYPE(Tool)

namespace {

constexpr std::uint32_t white = 0xFFFFFF, black = 0x000000;

// A board in whiteboard mode over a capture, with the strokes the tests undo.
struct Whiteboard : BoardOverCapture {
    explicit Whiteboard(const QImage& picture = gradient(60, 40)) : BoardOverCapture(picture) {}
    // The tool's stroke as the table below draws it.
    void stroke(Tool tool) {
        if (tool == Tool::Text) {
            board.press({6, 4});
            board.commitText(QStringLiteral("Ab"));
        } else if (tool == Tool::Eraser || tool == Tool::Pen) {
            run({press(10, 22), move(30, 26), move(40, 14), release(50, 20)});
        } else {
            run({press(8, 6), move(30, 25), move(45, 33), release(45, 33)});
        }
    }
    // A black pen stroke across the board, so that the eraser has something to take away.
    void drawSomething() {
        use(Tool::Pen, 3, black);
        run({press(2, 20), move(30, 16), release(58, 22)});
    }
    QImage image() const { return board.edit().Picture()->Image().copy(); }
};

// Exactly the same pixels, the top byte included.
bool identical(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y),
                        static_cast<std::size_t>(a.width()) * 4) != 0)
            return false;
    return true;
}

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoEveryTool_data();
    void undoAndRedoEveryTool();
    void penModeAfterUndo_data();
    void penModeAfterUndo();
    void strokeThatChangesOnlyThePenMode();
    void firstStrokeDetachedTheLayerFromTheCapture_data();
    void firstStrokeDetachedTheLayerFromTheCapture();
    void stepsKeepOnlyTheChangedPixels();
    void memoryBoundDropsTheOldestSteps();
    void heldButtonDefersNothingAndUndoesNothing();
    void newStrokeDropsWhatCouldBeRedone();
    void strokeThatChangesNothingKeepsTheRedo();
    void endAndStartDropTheHistory();
    void undoReportsTheAreaForRepaint();
    void undoOfAStrokeThroughTheCornerRepaintsTheStroke();
};

void HistoryTest::undoAndRedoEveryTool_data() {
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<int>("thickness");
    for (const ToolRow& tool : toolTable)
        for (int thickness : {1, 3})
            // The laser draws nothing to undo; the selection tool and the stroke eraser change
            // strokes, not pixels (tst_editing).
            if (tool.kind != StrokeKind::Pointer && !editsStrokes(tool.kind))
                QTest::addRow("tool %d, thickness %d", int(tool.tag), thickness)
                    << tool.tag << thickness;
}

void HistoryTest::undoAndRedoEveryTool() {
    QFETCH(Tool, tool);
    QFETCH(int, thickness);
    Whiteboard w;
    w.drawSomething();
    w.use(tool, thickness, 0x30C050);
    const QImage before = w.image();
    const TPenMode modeBefore = w.penMode();
    w.stroke(tool);
    const QImage after = w.image();
    const TPenMode modeAfter = w.penMode();
    QVERIFY(!identical(before, after)); // the stroke changed something to undo
    QCOMPARE(w.board.history().undoSteps(), std::size_t{2});

    QVERIFY(w.board.undo());
    QVERIFY2(identical(w.image(), before), qPrintable(differences(w.image(), before)));
    QCOMPARE(w.penMode(), modeBefore);
    QVERIFY(w.board.redo());
    QVERIFY2(identical(w.image(), after), qPrintable(differences(w.image(), after)));
    QCOMPARE(w.penMode(), modeAfter);
    // Back twice: the capture as it was, and the background never touched.
    QVERIFY(w.board.undo());
    QVERIFY(w.board.undo());
    QVERIFY(!w.board.undo());
    QVERIFY(identical(w.image(), w.capture));
    QVERIFY(identical(w.board.background().Picture()->Image(), w.capture));
    QVERIFY(w.board.redo());
    QVERIFY(w.board.redo());
    QVERIFY(!w.board.redo());
    QVERIFY(identical(w.image(), after));
}

// A stroke that leaves another pen mode behind, undone: the next stroke draws as if it had
// never been. The pen draws in whatever mode is in force, and so does a line's first
// rubber-band figure, which leaves a mark where the committed line does not cover it.
void HistoryTest::penModeAfterUndo_data() {
    QTest::addColumn<Tool>("undone");
    QTest::addColumn<Tool>("next");
    QTest::addColumn<int>("modeBefore");
    QTest::newRow("rectangle (pmMask), then a line") << Tool::Rectangle << Tool::Line << 0;
    QTest::newRow("rectangle (pmMask), then the pen") << Tool::Rectangle << Tool::Pen << 0;
    QTest::newRow("filled ellipse (pmMask), then the pen") << Tool::FilledEllipse << Tool::Pen << 0;
    QTest::newRow("line (pmCopy) after a rectangle, then the pen")
        << Tool::Line << Tool::Pen << int(TPenMode::pmMask);
}

void HistoryTest::penModeAfterUndo() {
    QFETCH(Tool, undone);
    QFETCH(Tool, next);
    QFETCH(int, modeBefore);
    auto nextStroke = [&](Whiteboard& w) {
        w.use(next, 1, 0x4080FF); // on a mid-grey, pmCopy and pmMask give other colours
        w.run({press(5, 30), move(40, 30), move(5, 36), release(5, 36)});
    };
    auto prepare = [&](Whiteboard& w) {
        if (modeBefore == int(TPenMode::pmMask)) { // a rectangle leaves pmMask behind
            w.use(Tool::Rectangle, 1, 0x0000FF);
            w.run({press(50, 2), move(58, 8), release(58, 8)});
        }
    };
    Whiteboard expected(filled(60, 40, 0x808080));
    prepare(expected);
    nextStroke(expected);

    Whiteboard w(filled(60, 40, 0x808080));
    prepare(w);
    w.use(undone, 2, 0x00FF00);
    w.run({press(2, 2), move(20, 12), release(20, 12)});
    QVERIFY(w.penMode() != TPenMode(modeBefore));
    QVERIFY(w.board.undo());
    QCOMPARE(w.penMode(), TPenMode(modeBefore));
    nextStroke(w);
    QVERIFY2(identical(w.image(), expected.image()),
             qPrintable(differences(w.image(), expected.image())));
}

// A click with the rectangle tool paints nothing but leaves pmMask: undo takes the stroke
// before it back to its own mode, and redo gives the mode that was in force at the undo.
void HistoryTest::strokeThatChangesOnlyThePenMode() {
    Whiteboard w;
    w.use(Tool::Pen);
    w.run({press(5, 5), move(30, 5), release(30, 5)});
    w.use(Tool::Rectangle);
    const QImage painted = w.image();
    w.run({press(10, 10), release(10, 10)});
    QVERIFY(identical(w.image(), painted));
    QCOMPARE(w.penMode(), TPenMode::pmMask);
    QCOMPARE(w.board.history().undoSteps(), std::size_t{1}); // no step of its own
    QVERIFY(w.board.undo());
    QCOMPARE(w.penMode(), TPenMode::pmCopy);
    QVERIFY(identical(w.image(), w.capture));
    QVERIFY(w.board.redo());
    QCOMPARE(w.penMode(), TPenMode::pmMask);
    QVERIFY(identical(w.image(), painted));
}

// A stroke that changes most of the picture keeps the whole picture from before it, which
// here is the capture the background still shows: undo must not write into it.
void HistoryTest::firstStrokeDetachedTheLayerFromTheCapture_data() {
    QTest::addColumn<QPoint>("corner");
    QTest::newRow("part of the picture") << QPoint(50, 30);
    QTest::newRow("nearly all of it") << QPoint(60, 40);
}

void HistoryTest::firstStrokeDetachedTheLayerFromTheCapture() {
    QFETCH(QPoint, corner);
    Whiteboard w;
    const uchar* shared = w.board.background().Picture()->Image().constBits();
    QCOMPARE(w.board.edit().Picture()->Image().constBits(), shared);
    w.use(Tool::FilledRectangle, 2, 0x00FF00);
    w.run({press(4, 4), move(corner.x(), corner.y()), release(corner.x(), corner.y())});
    QVERIFY(w.board.edit().Picture()->Image().constBits() != shared); // pixels of its own now
    const QImage after = w.image();
    QVERIFY(w.board.undo());
    QVERIFY2(identical(w.image(), w.capture), qPrintable(differences(w.image(), w.capture)));
    QCOMPARE(w.board.background().Picture()->Image().constBits(), shared);
    QVERIFY(identical(w.board.background().Picture()->Image(), w.capture));
    QVERIFY(w.board.redo());
    QVERIFY(identical(w.image(), after));
    QVERIFY(identical(w.board.background().Picture()->Image(), w.capture));
}

// A short stroke on a large layer: the step is the size of the stroke, not of the layer.
void HistoryTest::stepsKeepOnlyTheChangedPixels() {
    Whiteboard w(gradient(1920, 1080));
    w.use(Tool::Pen, 1);
    w.run({press(100, 100), move(120, 100), release(140, 100)}); // 40 pixels
    QCOMPARE(w.board.history().undoSteps(), std::size_t{1});
    QVERIFY2(w.board.history().bytes() < 1000,
             qPrintable(QString::number(w.board.history().bytes())));
    QCOMPARE(w.board.history().limit(), std::size_t{2 * 4 * 1920 * 1080});
}

// The limit is two layers' worth of pixels (here 100 x 100: 80 000 bytes). A small filled
// rectangle, then three large ones of 90 x 90 pixels that each change nearly all of theirs
// (each mask takes one more colour channel away): the third large one pushes out the oldest
// steps, and undo goes back exactly as far as the steps that are left.
void HistoryTest::memoryBoundDropsTheOldestSteps() {
    Whiteboard w(gradient(100, 100));
    QCOMPARE(w.board.history().limit(), std::size_t{80000});
    std::vector<QImage> states{w.image()};
    w.use(Tool::FilledRectangle, 1, 0x00FF00);
    w.run({press(0, 0), move(30, 30), release(30, 30)});
    states.push_back(w.image());
    for (std::uint32_t colour : {0xFFFF00u, 0xFF00FFu, 0x00FFFFu}) {
        w.use(Tool::FilledRectangle, 1, colour);
        w.run({press(5, 5), move(95, 95), release(95, 95)});
        states.push_back(w.image());
        QVERIFY(w.board.history().bytes() <= w.board.history().limit());
    }
    const std::size_t kept = w.board.history().undoSteps();
    QVERIFY2(kept >= 1 && kept < 4, qPrintable(QString::number(kept)));
    QVERIFY(w.board.history().bytes() > 4 * 90 * 90); // at least one large step is there
    for (std::size_t i = 0; i < kept; ++i)
        QVERIFY(w.board.undo());
    QVERIFY(!w.board.undo());
    const QImage& oldestKept = states[states.size() - 1 - kept];
    QVERIFY2(identical(w.image(), oldestKept), qPrintable(differences(w.image(), oldestKept)));
}

void HistoryTest::heldButtonDefersNothingAndUndoesNothing() {
    Whiteboard w;
    w.use(Tool::Pen, 2);
    w.run({press(5, 5), move(40, 5), release(40, 5)});
    const QImage afterFirst = w.image();
    w.use(Tool::Pen, 2, 0x0000FF);
    w.run({press(5, 20), move(40, 20)});
    const QImage held = w.image();
    QVERIFY(!w.board.undo());
    QVERIFY(!w.board.redo());
    QVERIFY(identical(w.image(), held));
    QVERIFY(w.board.strokes().isDrawing()); // still drawing
    w.run({move(40, 30), release(40, 30)});
    QCOMPARE(w.board.history().undoSteps(), std::size_t{2}); // the key waited for nothing
    QVERIFY(w.board.undo());                                 // the whole second stroke
    QVERIFY(identical(w.image(), afterFirst));
    QVERIFY(w.board.undo());
    QVERIFY(identical(w.image(), w.capture));
}

void HistoryTest::newStrokeDropsWhatCouldBeRedone() {
    Whiteboard w;
    w.use(Tool::Pen);
    w.run({press(5, 5), move(40, 5), release(40, 5)});
    const QImage afterFirst = w.image();
    w.run({press(5, 15), move(40, 15), release(40, 15)});
    QVERIFY(w.board.undo());
    QVERIFY(w.board.history().canRedo());
    w.use(Tool::Line);
    w.run({press(5, 25), move(40, 35), release(40, 35)});
    QVERIFY(!w.board.history().canRedo());
    QVERIFY(!w.board.redo());
    QVERIFY(w.board.undo());
    QVERIFY(identical(w.image(), afterFirst));
}

// An eraser stroke over pixels that are the capture's already changes nothing: no step, and
// what was undone can still be redone.
void HistoryTest::strokeThatChangesNothingKeepsTheRedo() {
    Whiteboard w;
    w.use(Tool::Pen);
    w.run({press(5, 5), move(40, 5), release(40, 5)});
    const QImage after = w.image();
    QVERIFY(w.board.undo());
    w.use(Tool::Eraser, 1);
    w.run({press(20, 30), move(40, 30), release(40, 30)});
    QVERIFY(w.board.history().canRedo());
    QVERIFY(w.board.redo());
    QVERIFY(identical(w.image(), after));
}

void HistoryTest::endAndStartDropTheHistory() {
    Whiteboard w;
    w.use(Tool::Pen);
    w.run({press(5, 5), move(40, 5), release(40, 5)});
    w.board.end();
    QVERIFY(!w.board.history().canUndo());
    QVERIFY(!w.board.undo()); // and no white picture made for it
    QVERIFY(!w.board.edit().HasPicture());
    w.board.start(w.capture, PixelFormat::trueColour());
    QVERIFY(!w.board.undo());
    QVERIFY(identical(w.image(), w.capture));
    w.run({press(5, 5), move(40, 5), release(40, 5)});
    QVERIFY(w.board.undo());
    w.board.start(w.capture, PixelFormat::trueColour()); // a new start drops what was undone
    QVERIFY(!w.board.redo());
}

void HistoryTest::undoReportsTheAreaForRepaint() {
    Whiteboard w(filled(60, 40, white));
    w.use(Tool::Pen, 2, black);
    w.run({press(5, 5), move(40, 30), release(40, 30)});
    const QImage after = w.image();
    w.board.takeDirty();
    QVERIFY(w.board.undo());
    QRegion dirty;
    for (const QRect& r : w.board.takeDirty())
        dirty += r;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (rgb(after, x, y) != white)
                QVERIFY2(dirty.contains(QPoint(x, y)), qPrintable(QString("%1,%2").arg(x).arg(y)));
}

// The edit layer's bottom-left pixel is its see-through colour: a stroke over it and its undo
// each change what the whole layer shows.
// In whiteboard mode the edit layer is shown opaque: a stroke through its bottom-left pixel
// changes no see-through colour, and its undo repaints only the stroke's area.
void HistoryTest::undoOfAStrokeThroughTheCornerRepaintsTheStroke() {
    Whiteboard w(filled(60, 40, white));
    w.use(Tool::Pen, 2, black);
    w.run({press(0, 39), move(10, 39), release(10, 39)});
    w.board.takeDirty();
    QVERIFY(w.board.undo());
    QRegion dirty;
    for (const QRect& r : w.board.takeDirty())
        dirty += r;
    QVERIFY(dirty.contains(QRect(0, 38, 11, 2)));
    QVERIFY(!dirty.contains(QPoint(40, 10)));
    QCOMPARE(w.board.edit().TransparentColor(), CLR_INVALID);
}

QTEST_MAIN(HistoryTest)
#include "tst_history.moc"

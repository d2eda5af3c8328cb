// The pages of whiteboard mode: PageDown, PageUp, W and K as sequences, each page keeping its
// own drawing and undo history, and blank pages sharing their colour's picture until drawn on.

#include "BoardDriver.h"

#include <QTest>

using namespace testboard;
using namespace testpic;

namespace {
using Page = Board::Page;

struct Whiteboard : BoardOverCapture {
    Whiteboard() : BoardOverCapture(gradient(90, 60)) {}
    QImage image() const { return board.picture()->Image(); }
};

// One key and where it leaves the board: the page's place (0: the frozen screen), how many
// pages there are, and the page's kind; turned says whether the key changed anything.
struct Step {
    char key; // D PageDown, U PageUp, W, K
    int index;
    int count;
    Page kind;
    bool turned = true;
};
} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class PagesTest : public QObject {
    Q_OBJECT
private slots:
    void sequences_data();
    void sequences();
    void blankPagesShareTheirColourUntilDrawnOn();
    void notInLiveModeNorWhileAStrokeIsDrawn();
    void insertRemoveAndMoveAreStepsUndoneInTurnWithStrokes();
    void anOpenedDocumentHasNoFrozenScreen();
};

void PagesTest::sequences_data() {
    QTest::addColumn<QList<Step>>("steps");
    const Page S = Page::Screen, W = Page::White, B = Page::Black;
    QTest::addRow("PageDown makes white pages, PageUp goes back to the screen and stops there")
        << QList<Step>{{'D', 1, 2, W}, {'D', 2, 3, W},        {'U', 1, 3, W},
                       {'U', 0, 3, S}, {'U', 0, 3, S, false}, {'D', 1, 3, W}};
    QTest::addRow("after a black page, PageDown makes black pages")
        << QList<Step>{{'K', 1, 2, B}, {'D', 2, 3, B}, {'D', 3, 4, B}, {'U', 2, 4, B}};
    QTest::addRow("W and K: the first white and black page; from a blank page the screen")
        << QList<Step>{{'D', 1, 2, W}, {'D', 2, 3, W}, {'K', 0, 3, S},
                       {'K', 3, 4, B}, {'W', 0, 4, S}, {'W', 1, 4, W},
                       {'D', 2, 4, W}, {'W', 0, 4, S}, {'D', 1, 4, W}};
    QTest::addRow("PageDown from the last of mixed pages follows its colour")
        << QList<Step>{{'W', 1, 2, W}, {'K', 0, 2, S}, {'K', 2, 3, B},
                       {'D', 3, 4, B}, {'U', 2, 4, B}, {'U', 1, 4, W}};
}

// Every page visited gets a stroke of its own colour at its own place; at the end each page
// shows exactly its own strokes, and undo takes them back one page at a time.
void PagesTest::sequences() {
    QFETCH(QList<Step>, steps);
    Whiteboard w;
    std::map<int, QImage> drawn;
    auto drawHere = [&](int n) {
        w.use(Tool::Pen, 2, 0x102030u * static_cast<std::uint32_t>(n + 1));
        w.run({press(5 + 7 * n, 5), move(5 + 7 * n, 50), release(5 + 7 * n, 50)});
        drawn[w.board.pageIndex()] = w.image().copy();
    };
    drawHere(0);
    int n = 1;
    for (const Step& s : steps) {
        bool turned = false;
        if (s.key == 'D') turned = w.board.nextPage();
        if (s.key == 'U') turned = w.board.previousPage();
        if (s.key == 'W') turned = w.board.togglePage(Page::White);
        if (s.key == 'K') turned = w.board.togglePage(Page::Black);
        const QString at = QString("after %1 (step %2)").arg(s.key).arg(n);
        QVERIFY2(turned == s.turned, qPrintable(at));
        QVERIFY2(w.board.pageIndex() == s.index, qPrintable(at));
        QVERIFY2(w.board.pageCount() == s.count, qPrintable(at));
        QVERIFY2(w.board.page() == s.kind, qPrintable(at));
        if (drawn.count(s.index))
            QVERIFY2(samePixels(w.image(), drawn[s.index]), qPrintable(at + ": its drawing"));
        else
            drawHere(n);
        ++n;
    }
    QVERIFY(w.board.hasUnsavedDrawing());
    // Each page's history is its own: one stroke each, undone there.
    const int count = w.board.pageCount();
    while (w.board.pageIndex() < count - 1)
        QVERIFY(w.board.nextPage());
    for (int i = count - 1; i >= 0; --i) {
        while (w.board.pageIndex() > i)
            QVERIFY(w.board.previousPage());
        QCOMPARE(w.board.history().undoSteps(), std::size_t{1});
        QVERIFY(w.board.undo());
        if (i == 0) QVERIFY(samePixels(w.image(), w.capture));
    }
}

void PagesTest::blankPagesShareTheirColourUntilDrawnOn() {
    Whiteboard w;
    QVERIFY(w.board.nextPage());
    const qint64 white = w.image().cacheKey();
    QVERIFY(w.board.nextPage());
    QVERIFY(w.board.nextPage());
    QCOMPARE(w.image().cacheKey(), white); // three white pages, one picture
    QCOMPARE(w.board.background().Picture()->Image().cacheKey(), white);
    w.use(Tool::Pen, 2, 0xFF0000);
    w.run({press(5, 5), move(50, 40), release(50, 40)});
    QVERIFY(w.image().cacheKey() != white); // drawn on: a picture of its own
    QVERIFY(w.board.previousPage());
    QCOMPARE(w.image().cacheKey(), white);
    QCOMPARE(rgb(w.image(), 20, 20), 0xFFFFFFu);
    // The marker of unsaved drawing: saved, the page shown no longer counts.
    w.board.markSaved();
    QVERIFY(w.board.hasUnsavedDrawing()); // the page after it still holds its stroke
    QVERIFY(w.board.nextPage());
    w.board.markSaved();
    QVERIFY(!w.board.hasUnsavedDrawing());
}

void PagesTest::notInLiveModeNorWhileAStrokeIsDrawn() {
    Whiteboard w;
    w.use(Tool::Pen, 1);
    w.run({press(5, 5), move(20, 20)});
    QVERIFY(!w.board.nextPage());
    QCOMPARE(w.board.pageCount(), 1);
    w.run({release(20, 20)});
    w.board.startLive({90, 60});
    QVERIFY(!w.board.nextPage());
    QVERIFY(!w.board.previousPage());
    QCOMPARE(w.board.pageCount(), 1);
}

// Each page drawn with a stroke at its own height (page n at y 5 + 7n), so that a page is known
// by its picture wherever it goes.
namespace {
int strokeRowOf(const QImage& page) {
    for (int y = 0; y < page.height(); ++y)
        if (rgb(page, 40, y) == 0xFF0000u) return y;
    return -1;
}
std::vector<int> rowsOf(const Board& board) {
    std::vector<int> rows;
    for (const QImage& p : board.pagePictures())
        rows.push_back(strokeRowOf(p));
    return rows;
}
} // namespace

void PagesTest::insertRemoveAndMoveAreStepsUndoneInTurnWithStrokes() {
    Whiteboard w;
    w.use(Tool::Line, 1, 0xFF0000);
    auto mark = [&](int y) { w.run({press(30, y), move(50, y), release(50, y)}); };
    mark(5);                       // page 0: y 5
    QVERIFY(w.board.insertPage()); // a white page after it, shown
    QCOMPARE(w.board.pageIndex(), 1);
    QCOMPARE(w.board.page(), Page::White);
    mark(12);
    QVERIFY(w.board.insertPage());
    mark(19); // [5, 12, 19], page 2 shown
    QVERIFY(w.board.movePage(-1));
    QCOMPARE(w.board.pageIndex(), 1); // it went with its page
    QCOMPARE(rowsOf(w.board), (std::vector<int>{5, 19, 12}));
    QVERIFY(!w.board.movePage(-2)); // not before the first
    QVERIFY(w.board.goToPage(2));
    QVERIFY(w.board.removePage()); // the last: the one before is shown
    QCOMPARE(rowsOf(w.board), (std::vector<int>{5, 19}));
    QCOMPARE(w.board.pageIndex(), 1);
    mark(26); // a stroke on the page shown after the removal
    // Undo takes back the newest first: the stroke, the removal, the move, then strokes again.
    QVERIFY(w.board.undo());
    QCOMPARE(strokeRowOf(w.board.picture()->Image()), 19);
    QVERIFY(w.board.undo());
    QCOMPARE(rowsOf(w.board), (std::vector<int>{5, 19, 12}));
    QCOMPARE(w.board.pageIndex(), 2); // the page given back, shown
    QVERIFY(w.board.undo());
    QCOMPARE(rowsOf(w.board), (std::vector<int>{5, 12, 19}));
    QVERIFY(w.board.redo());
    QCOMPARE(rowsOf(w.board), (std::vector<int>{5, 19, 12}));
    QVERIFY(w.board.goToPage(0));
    QVERIFY(!w.board.goToPage(3));
    QVERIFY(w.board.removePage());
    QCOMPARE(w.board.pageCount(), 2);
    QVERIFY(!w.board.hasFrozenScreen()); // the frozen screen went with it
    QVERIFY(w.board.removePage());
    QVERIFY(!w.board.removePage()); // never the only page
}

void PagesTest::anOpenedDocumentHasNoFrozenScreen() {
    Board board(1, {});
    board.setLayerSize({90, 60});
    std::vector<Board::OpenedPage> pages(2);
    pages[0].base = filled(90, 60, 0x808080);
    pages[1].base = filled(90, 60, 0x404040);
    QVERIFY(board.startWith(std::move(pages), PixelFormat::trueColour()));
    QVERIFY(!board.hasFrozenScreen());
    QCOMPARE(board.pageCount(), 2);
    QCOMPARE(rgb(board.picture()->Image(), 3, 3), 0x808080u);
    QVERIFY(board.nextPage());
    // W: the first white page (made at the end), and W again: back to the page it came from.
    QVERIFY(board.togglePage(Page::White));
    QCOMPARE(board.pageIndex(), 2);
    QCOMPARE(board.page(), Page::White);
    QVERIFY(board.togglePage(Page::White));
    QCOMPARE(board.pageIndex(), 1);
    QCOMPARE(rgb(board.picture()->Image(), 3, 3), 0x404040u);
    // More pages opened into it go after those there are, the first of them shown.
    std::vector<Board::OpenedPage> more(1);
    more[0].base = filled(90, 60, 0x102030);
    QVERIFY(board.addPages(std::move(more)));
    QCOMPARE(board.pageCount(), 4);
    QCOMPARE(board.pageIndex(), 3);
    QCOMPARE(rgb(board.picture()->Image(), 3, 3), 0x102030u);
}

QTEST_MAIN(PagesTest)
#include "tst_pages.moc"

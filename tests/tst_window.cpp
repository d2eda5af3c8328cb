// The toolbar window on Qt's offscreen platform, with a fixed picture for the capture: the
// layout, and the wiring of events to the Board and of the Board's changes to the repaint.
// What the Board does with the events is tested without widgets (tst_board).

#include "BoardView.h"
#include "ClipboardPicture.h"
#include "Commands.h"
#include "ErrorBox.h"
#include "FakeWindowSystem.h"
#include "FixedPictureCapture.h"
#include "FontDialog.h"
#include "KeptOptions.h"
#include "LessonFile.h"
#include "LessonSave.h"
#include "NumberedPictures.h"
#include "ScreenCursor.h"
#include "SessionTimes.h"
#include "TestPictures.h"
#include "ToolbarPanel.h"
#include "UnitMain.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

QImage knownScreen() {
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, 0x40));
    return img;
}

// A pointer move with no button held, as the control receives it.
void hover(QWidget* w, QPoint at = QPoint(3, 3)) {
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// The session's waits in these tests: a fifth of the program's, in the same order.
const SessionTimes shortTimes{40, 600, 40, 600};

// Until the start under way is done (the capture answers from the event loop).
void settle(const TfrmMain& form) {
    QVERIFY(QTest::qWaitFor([&form] { return form.settled(); }, 5000));
}

struct Window {
    FixedPictureCapture* capture;
    FakeWindowSystem* windowSystem;
    std::unique_ptr<TfrmMain> form;
    Window() {
        auto fake = std::make_unique<FixedPictureCapture>(knownScreen());
        capture = fake.get();
        auto fakeSystem = std::make_unique<FakeWindowSystem>();
        windowSystem = fakeSystem.get();
        form = std::make_unique<TfrmMain>(std::move(fake), std::move(fakeSystem), shortTimes);
        form->show();
    }
    QWidget* child(const QPoint& inPanel) const { return form->panel()->childAt(inPanel); }
    // A pointer move with no button, delivered by Qt to whatever lies under the point.
    void hover(QPoint inForm) { QTest::mouseMove(form.get(), inForm); }
    // The surface under the panel: the layers, the pointer on them and the keys.
    QWidget* view() const { return form->boardView(); }
};

// A window whose "存" saves into a folder of the test's own.
struct SavingWindow : Window {
    QTemporaryDir dir;
    KeptOptions options;
    OptionsKeeper keeper;
    SavingWindow() : options(inFolder(dir.path())), keeper({}, options, options) {
        form->useOptions(&keeper);
    }
    static KeptOptions inFolder(const QString& folder) {
        KeptOptions o;
        o.folder = folder;
        return o;
    }
};

// The pointer shape the user sees: the screen cursor while one is set, else the own cursor of
// the control under the pointer.
Qt::CursorShape shownAt(QWidget* top, QPoint at) {
    if (const QCursor* c = QGuiApplication::overrideCursor()) return c->shape();
    QWidget* w = top->childAt(at);
    return (w ? w : top)->cursor().shape();
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void placeAndSize();
    void layout_data();
    void layout();
    void componentTable_data();
    void componentTable();
    void marginAtRestReachesTheEditLayer();
    void buttonGroupsAndHints();
    void pointerShapeIsComparedBeforeItIsSet();
    void whiteboardModeAndBack();
    void failedCaptureReturnsToRest();
    void strokeReachesTheBoardAndTheRepaint();
    void textBoxPaintsOnEnterOnly();
    void fontDialogShowsAndTakesOver();
    void errorBoxText_data();
    void errorBoxText();
    void pointerShapesAsTheUserSeesThem();
    void textBoxKeys_data();
    void textBoxKeys();
    void pressElsewherePaintsTheTypedText();
    void textBoxWidensWithItsText();
    void saveShowsTheFileForAMoment();
    void panelDraggedOverThePicture();
    void menuWhereTheRightButtonMeansNothingElse_data();
    void menuWhereTheRightButtonMeansNothingElse();
    void textBoxTellsTheInputMethodWhereItIs();
    void tabOrderAndFocus();
    void doubleClickSecondPressIsAPress();
    void thicknessBarCoversTheStartButtonsLeftColumns();
    void fontSizesUpToWhatQtCanDraw();
    void undoRedoAndCopyKeys();
    void keysInTheTextBoxStayTheBoxs_data();
    void keysInTheTextBoxStayTheBoxs();
    void clipboardPictureIsWhatTheSavedFileHolds_data();
    void clipboardPictureIsWhatTheSavedFileHolds();
    void textBoxAndFocusAcrossTheModes();
    void keysOfWhiteboardMode_data();
    void keysOfWhiteboardMode();
    void escapeEndsOnceNothingIsLost();
    void strokeZoomedEqualsTheStrokeBetweenTheMappedPoints_data();
    void strokeZoomedEqualsTheStrokeBetweenTheMappedPoints();
    void liveModeInkAndBackToTheToolbar();
    void keyboardNotedAtAStartByAKeyAndGivenBack_data();
    void keyboardNotedAtAStartByAKeyAndGivenBack();
    void liveInkTakesThePointerOnlyOnThePanelWhilePassingThrough_data();
    void liveInkTakesThePointerOnlyOnThePanelWhilePassingThrough();
    void liveModeWhereNothingBlendsSaysWhy();
    void shortcutsGrabbedAsTheOptionsSay_data();
    void shortcutsGrabbedAsTheOptionsSay();
    void presenterKeysAndOverlaysStayOutOfThePicture();
    void pageKeysTurnPagesWithANote();
    void everyPageAsOnePdf();
    void aLessonSavesBackIntoItsFileUntilTheSessionEnds();
    void filesOpenTogetherInTheirOrder();
    void aLessonPageOfAnotherSizeIsShownWhole_data();
    void aLessonPageOfAnotherSizeIsShownWhole();
};

void WindowTest::placeAndSize() {
    Window w;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(w.form->size(), QSize(478, 89));
    QCOMPARE(w.form->pos(), QPoint(screen.width() - 478, 30));
    QCOMPARE(w.form->windowTitle(), QStringLiteral("Tavrel白板 v1.0"));
    QCOMPARE(w.form->panel()->geometry(), QRect(5, 0, 468, 84));
    QCOMPARE(w.form->board().settings().tool, Tool::Pen);
    QCOMPARE(w.form->board().settings().thickness, 2);
    QCOMPARE(w.form->startButton()->text(), QStringLiteral("开始"));
}

void WindowTest::layout_data() {
    QTest::addColumn<QPoint>("probe"); // a point in the panel
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("palette") << QPoint(100, 40) << "QLabel"
                             << "";
    QTest::newRow("开始 (its two left columns lie under the thickness toolbar)")
        << QPoint(330, 50) << "QPushButton"
        << "开始";
    QTest::newRow("存") << QPoint(375, 50) << "QPushButton"
                        << "存";
    QTest::newRow("关") << QPoint(405, 50) << "QPushButton"
                        << "关";
    QTest::newRow("字") << QPoint(450, 50) << "QLabel"
                        << "字";
    QTest::newRow("pen button") << QPoint(216 + 25 + 12, 15) << "QToolButton"
                                << "";
    QTest::newRow("bare band below the buttons") << QPoint(300, 75) << ""
                                                 << "";
}

void WindowTest::layout() {
    QFETCH(QPoint, probe);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    Window w;
    QWidget* c = w.child(probe);
    if (kind.isEmpty()) {
        QCOMPARE(c, nullptr);
        return;
    }
    QVERIFY(c);
    QCOMPARE(QString::fromLatin1(c->metaObject()->className()), kind);
    if (auto* b = qobject_cast<QPushButton*>(c)) QCOMPARE(b->text(), text);
    if (auto* l = qobject_cast<QLabel*>(c); l && !text.isEmpty()) QCOMPARE(l->text(), text);
    // The label keeps its right edge at 459.
    QCOMPARE(w.form->fontLabel()->geometry().right() + 1, 459);
}

void WindowTest::componentTable_data() {
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Panel1") << "Panel1"
                            << "" << QRect(5, 0, 468, 84);
    QTest::newRow("imgColor") << "imgColor"
                              << "Panel1" << QRect(0, 0, 216, 84);
    QTest::newRow("btnStart") << "btnStart"
                              << "Panel1" << QRect(319, 35, 46, 30);
    QTest::newRow("ToolBar1") << "ToolBar1"
                              << "Panel1" << QRect(216, 0, 361, 33);
    QTest::newRow("btnClose") << "btnClose"
                              << "Panel1" << QRect(396, 35, 25, 30);
    QTest::newRow("ToolBar2") << "ToolBar2"
                              << "Panel1" << QRect(216, 32, 105, 33);
    QTest::newRow("btnSave") << "btnSave"
                             << "Panel1" << QRect(367, 35, 25, 30);
    QTest::newRow("etIn") << "etIn"
                          << "" << QRect(32, 168, 137, 18);
    QTest::newRow("SchwammBtn") << "SchwammBtn"
                                << "ToolBar1" << QRect(0, 2, 25, 30);
    QTest::newRow("TextBtn") << "TextBtn"
                             << "ToolBar1" << QRect(225, 2, 25, 30);
    QTest::newRow("ToolButton2") << "ToolButton2"
                                 << "ToolBar2" << QRect(0, 2, 25, 30);
    QTest::newRow("ToolButton5") << "ToolButton5"
                                 << "ToolBar2" << QRect(75, 2, 25, 30);
}

void WindowTest::componentTable() {
    QFETCH(QString, component);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    Window w;
    QWidget* c = w.form->findChild<QWidget*>(component);
    QVERIFY(c);
    QCOMPARE(c->parentWidget() == w.form.get() ? QString() : c->parentWidget()->objectName(),
             parent);
    QCOMPARE(c->geometry(), geometry);
    // Stacking within the panel: the label and the palette lie beneath buttons and toolbars.
    const QObjectList order = w.form->panel()->children();
    QVERIFY(order.indexOf(w.form->findChild<QWidget*>("imgColor")) <
            order.indexOf(w.form->findChild<QWidget*>("btnStart")));
    QVERIFY(order.indexOf(w.form->findChild<QWidget*>("ToolBar1")) <
            order.indexOf(w.form->findChild<QWidget*>("ToolBar2")));
}

void WindowTest::marginAtRestReachesTheEditLayer() {
    Window w;
    // The left margin (x 0 to 4) lies over the edit layer: a pen drag there draws, at rest.
    QTest::mousePress(w.view(), Qt::LeftButton, {}, QPoint(2, 20));
    QTest::mouseMove(w.view(), QPoint(2, 60));
    QTest::mouseRelease(w.view(), Qt::LeftButton, {}, QPoint(2, 70));
    QVERIFY(w.form->board().edit().HasPicture());
    QCOMPARE(w.form->board().edit().Picture()->Image().size(), QSize(209, 257));
    QCOMPARE(w.form->board().edit().Picture()->Image().pixel(2, 40) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(w.form->pos(),
             QPoint(QGuiApplication::primaryScreen()->geometry().width() - 478, 30)); // not moved
}

void WindowTest::buttonGroupsAndHints() {
    Window w;
    QButtonGroup* tools = w.form->toolButtons();
    QButtonGroup* thick = w.form->thicknessButtons();
    QCOMPARE(tools->buttons().size(), 10);
    QCOMPARE(thick->buttons().size(), 4);
    QCOMPARE(tools->checkedId(), 2);
    QCOMPARE(thick->checkedId(), 2);
    // Each hint with the key that does the same in whiteboard mode.
    const QStringList hints = {"橡皮擦 (E)",         "笔 (P)",   "直线 (L)",           "矩形 (R)",
                               "填充矩形 (Shift+R)", "椭圆 (O)", "填充椭圆 (Shift+O)", "箭头 (A)",
                               "双向箭头 (Shift+A)", "文本 (T)"};
    for (int i = 1; i <= 10; ++i) {
        QAbstractButton* b = tools->button(i);
        QCOMPARE(b->toolTip(), hints[i - 1]);
        QCOMPARE(b->geometry(), QRect(25 * (i - 1), 2, 25, 30));
    }
    const QStringList widths = {"线宽 1 像素 (1)", "线宽 3 像素 (2)", "线宽 6 像素 (3)",
                                "线宽 9 像素 (4)"};
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(thick->button(i)->toolTip(), widths[i - 1]); // the width and the key
    QCOMPARE(w.form->findChild<QPushButton*>("btnSave")->toolTip(),
             QStringLiteral("保存图片 (Ctrl+S)"));
    QTest::mouseClick(tools->button(7), Qt::LeftButton);
    QCOMPARE(tools->checkedId(), 7);
    QCOMPARE(w.form->board().settings().tool, Tool::FilledEllipse);
    QTest::mouseClick(tools->button(7), Qt::LeftButton); // stays down
    QCOMPARE(tools->checkedId(), 7);
    QTest::mouseClick(thick->button(4), Qt::LeftButton);
    QCOMPARE(w.form->board().settings().thickness, 4);
    QCOMPARE(w.form->board().marker().size(), 54);
}

void WindowTest::pointerShapeIsComparedBeforeItIsSet() {
    Window w;
    QButtonGroup* tools = w.form->toolButtons();
    hover(w.form->panel(), QPoint(300, 75)); // bare panel
    QCOMPARE(ScreenCursor::Cursor(), crSizeAll);
    const int before = ScreenCursor::changes();
    for (int i = 1; i <= 10; ++i)
        hover(tools->button(i));
    hover(w.form->startButton());
    QCOMPARE(ScreenCursor::Cursor(), crDefault);
    QCOMPARE(ScreenCursor::changes(), before + 1);       // once, however many buttons
    QTest::mouseClick(tools->button(1), Qt::LeftButton); // the eraser hides the pointer
    QCOMPARE(ScreenCursor::Cursor(), crNone);
    QVERIFY(w.form->board().marker().isVisible());
    hover(w.form->panel()->childAt(100, 40)); // the palette
    QCOMPARE(ScreenCursor::Cursor(), crCross);
}

void WindowTest::whiteboardModeAndBack() {
    Window w;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    w.form->move(300, 200); // dragged at rest
    QTest::mouseClick(w.form->toolButtons()->button(10), Qt::LeftButton);
    QTest::mouseClick(w.form->startButton(), Qt::LeftButton);
    settle(*w.form);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Whiteboard);
    QCOMPARE(w.form->startButton()->text(), QStringLiteral("退出"));
    QCOMPARE(w.form->geometry(), QRect(QPoint(0, 0), screen.size()));
    QCOMPARE(w.form->panel()->pos(), QPoint(screen.width() - 468, 0));
    QCOMPARE(w.capture->grabs, 1);
    QCOMPARE(w.capture->lastRect, QRect(QPoint(0, 0), screen.size())); // the primary, 1:1
    const QImage known = knownScreen();
    QCOMPARE(w.form->board().background().Picture()->Image(), known);
    QCOMPARE(w.form->board().edit().Picture()->Image(), known);
    QCOMPARE(w.form->board().editCanvas()->Pen.Width(), 3);
    // A text box left open is hidden at the end, nothing of its text drawn.
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(100, 300));
    QVERIFY(w.form->textBox()->isVisible());
    QTest::keyClicks(w.form->textBox(), "abc");
    QTest::mouseClick(w.form->startButton(), Qt::LeftButton);
    settle(*w.form);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Rest);
    QCOMPARE(w.form->startButton()->text(), QStringLiteral("开始"));
    QCOMPARE(w.form->geometry(), QRect(300, 200, 478, 89));
    QCOMPARE(w.form->panel()->pos(), QPoint(5, 0));
    QVERIFY(!w.form->board().background().HasPicture());
    QVERIFY(!w.form->board().edit().HasPicture());
    QVERIFY(!w.form->textBox()->isVisible());
    QCOMPARE(w.form->board().settings().tool, Tool::Text); // settings carry over
}

void WindowTest::failedCaptureReturnsToRest() {
    Window w;
    const QPoint rest = w.form->pos();
    w.capture->failNext = true;
    QString shown;
    QRect whileShown;
    QTimer poll; // the box opens after the capture, inside the click
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown = box->windowTitle() + QLatin1Char('|') + box->text();
        whileShown = w.form->geometry();
        box->accept();
    });
    poll.start(10);
    w.form->startButton()->click();
    settle(*w.form);
    poll.stop();
    QCOMPARE(whileShown, QRect(rest, QSize(478, 89))); // back at rest while the box shows
    QCOMPARE(shown, QStringLiteral("Tavrel白板|Out of system resources."));
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Rest);
    QCOMPARE(w.form->startButton()->text(), QStringLiteral("开始"));
    QCOMPARE(w.form->geometry(), QRect(rest, QSize(478, 89)));
    QVERIFY(w.form->isVisible());
}

// Collects the regions the board view repaints.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

void WindowTest::strokeReachesTheBoardAndTheRepaint() {
    Window w;
    w.form->startButton()->click();
    settle(*w.form);
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QTest::qWait(50);
    PaintRecorder recorder;
    w.view()->installEventFilter(&recorder);
    const QImage before = w.form->board().edit().Picture()->Image().copy();
    QTest::mousePress(w.view(), Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseMove(w.view(), QPoint(180, 340));
    QTest::mouseRelease(w.view(), Qt::LeftButton, {}, QPoint(250, 340));
    QTest::qWait(50);
    const QImage after = w.form->board().edit().Picture()->Image();
    int changed = 0;
    for (int y = 280; y < 360; ++y)
        for (int x = 90; x < 270; ++x)
            if (after.pixel(x, y) != before.pixel(x, y)) {
                ++changed;
                QVERIFY(recorder.painted.contains(QPoint(x, y)));
            }
    QVERIFY(changed > 100); // the pen stroke reached the Board
    // What the window shows there is the composite of the Board's layers.
    const QImage shown = w.form->grab(QRect(90, 280, 180, 80)).toImage();
    QCOMPARE(shown.pixel(180 - 90, 340 - 280) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(shown.pixel(0, 0) & 0xFFFFFF, knownScreen().pixel(90, 280) & 0xFFFFFF);
}

void WindowTest::textBoxPaintsOnEnterOnly() {
    Window w;
    QTest::mouseClick(w.form->toolButtons()->button(10), Qt::LeftButton);
    w.form->startButton()->click();
    settle(*w.form);
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(40, 300));
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(200, 400)); // moves and empties it
    QLineEdit* box = w.form->textBox();
    QCOMPARE(box->pos(), QPoint(200, 400));
    QVERIFY(box->text().isEmpty());
    QCOMPARE(box->width(), 137);
    QCOMPARE(box->height(), 27 + 6); // the label font's character height plus 6
    QTest::keyClicks(box, "Hi");
    QVERIFY(box->isVisible());
    const QImage before = w.form->board().edit().Picture()->Image().copy();
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!box->isVisible());
    const QImage after = w.form->board().edit().Picture()->Image();
    int changed = 0;
    for (int y = 400; y < 440; ++y)
        for (int x = 200; x < 240; ++x)
            if (after.pixel(x, y) != before.pixel(x, y)) {
                ++changed;
                QCOMPARE(after.pixel(x, y) & 0xFFFFFF, 0xFF0000u); // the label's red
            }
    QVERIFY(changed > 20);
}

void WindowTest::fontDialogShowsAndTakesOver() {
    TFontDialog dialog;
    TFont font = DrawingSettings::labelFontAtStart();
    QTimer::singleShot(0, &dialog, [&] {
        auto* colours = dialog.findChild<QComboBox*>("colours");
        QCOMPARE(colours->currentText(), QStringLiteral("红色")); // opens with the label's colour
        colours->setCurrentIndex(4);
        emit colours->activated(4); // the user picks 深蓝色
        dialog.accept();
    });
    QVERIFY(dialog.Execute(font));
    QCOMPARE(font.Color, rgbColor(0, 0, 128));
    QCOMPARE(font.Height, -27);
    QCOMPARE(font.Charset, int(GB2312_CHARSET));

    TFont kept = DrawingSettings::labelFontAtStart();
    QTimer::singleShot(0, &dialog, [&] { dialog.accept(); });
    QVERIFY(dialog.Execute(kept));
    QCOMPARE(kept.Color, clRed); // untouched colour list: the colour stays
    QCOMPARE(kept.Height, -27);

    TFont cancelled = DrawingSettings::labelFontAtStart();
    QTimer::singleShot(0, &dialog, [&] {
        dialog.findChild<QComboBox*>("colours")->activated(2);
        dialog.reject();
    });
    QVERIFY(!dialog.Execute(cancelled));
    QCOMPARE(cancelled, DrawingSettings::labelFontAtStart());
}

void WindowTest::errorBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Stream write error"
                            << "Stream write error.";
    QTest::newRow("closing quote sorts before '.'") << "Cannot create file \"x\""
                                                    << "Cannot create file \"x\"";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("Chinese") << "保存失败"
                             << "保存失败.";
}

void WindowTest::errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(::errorBoxText(message), shown);
}

void WindowTest::pointerShapesAsTheUserSeesThem() {
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    const QPoint panel(5, 0);
    // At rest: the bare panel sets the move pointer; a tool button sets none, and shows its own.
    w.hover(panel + QPoint(300, 75));
    QCOMPARE(shownAt(w.form.get(), panel + QPoint(300, 75)), Qt::SizeAllCursor);
    w.hover(panel + QPoint(216 + 25 + 12, 15));
    QCOMPARE(ScreenCursor::Cursor(), crDefault);
    QCOMPARE(shownAt(w.form.get(), panel + QPoint(216 + 25 + 12, 15)), Qt::ArrowCursor);
    w.hover(panel + QPoint(339, 50)); // 开始, its own arrow too
    QCOMPARE(shownAt(w.form.get(), panel + QPoint(339, 50)), Qt::ArrowCursor);
    // "字" reached across the bare panel keeps the move pointer; from a button, its own hand.
    w.hover(panel + QPoint(425, 75));
    w.hover(panel + QPoint(445, 50));
    QCOMPARE(shownAt(w.form.get(), panel + QPoint(445, 50)), Qt::SizeAllCursor);
    w.hover(panel + QPoint(408, 50));
    w.hover(panel + QPoint(445, 50));
    QCOMPARE(shownAt(w.form.get(), panel + QPoint(445, 50)), Qt::PointingHandCursor);
    // The palette sets the cross.
    w.hover(panel + QPoint(100, 40));
    QCOMPARE(shownAt(w.form.get(), panel + QPoint(100, 40)), Qt::CrossCursor);
    // The margins: the layers' own cross where a layer control lies beneath, the arrow on the
    // bare window surface (after a button has cleared the screen cursor).
    w.hover(panel + QPoint(339, 50));
    w.hover(QPoint(100, 86)); // over the edit layer
    QCOMPARE(shownAt(w.form.get(), QPoint(100, 86)), Qt::CrossCursor);
    w.hover(panel + QPoint(339, 50));
    w.hover(QPoint(250, 86)); // over the background layer only
    QCOMPARE(shownAt(w.form.get(), QPoint(250, 86)), Qt::CrossCursor);
    w.hover(panel + QPoint(339, 50));
    w.hover(QPoint(400, 86)); // bare window surface
    QCOMPARE(shownAt(w.form.get(), QPoint(400, 86)), Qt::ArrowCursor);

    // In whiteboard mode the open text box, reached from the layer, keeps the layer's cross.
    QTest::mouseClick(w.form->toolButtons()->button(10), Qt::LeftButton);
    w.form->startButton()->click();
    settle(*w.form);
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(100, 300));
    QVERIFY(w.form->textBox()->isVisible());
    w.hover(QPoint(60, 320));
    QCOMPARE(ScreenCursor::Cursor(), crCross);
    w.hover(QPoint(110, 305)); // over the box
    QCOMPARE(shownAt(w.form.get(), QPoint(110, 305)), Qt::CrossCursor);
    // The font dialog shows its own pointers, not the screen cursor.
    QCursor* inDialog = nullptr;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        if (!QGuiApplication::overrideCursor()) inDialog = new QCursor(dialog->cursor());
        dialog->reject();
    });
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3),
                        w.form->fontLabel()->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.form->fontLabel(), &release); // a click on "字"
    QVERIFY(inDialog);
    QCOMPARE(inDialog->shape(), Qt::ArrowCursor);
    delete inDialog;
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor); // back when it closes
}

void WindowTest::textBoxKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("paints");
    QTest::addColumn<bool>("open"); // the box afterwards
    const int none = Qt::NoModifier;
    QTest::newRow("Return") << int(Qt::Key_Return) << none << true << false;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << false;
    QTest::newRow("Ctrl+M") << int(Qt::Key_M) << int(Qt::ControlModifier) << true << false;
    QTest::newRow("Ctrl+Return: a line feed")
        << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << true;
    QTest::newRow("Alt+Return") << int(Qt::Key_Return) << int(Qt::AltModifier) << false << true;
    QTest::newRow("Escape: the box and its text dropped")
        << int(Qt::Key_Escape) << none << false << false;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << false << true;
}

void WindowTest::textBoxKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, paints);
    QFETCH(bool, open);
    Window w;
    QTest::mouseClick(w.form->toolButtons()->button(10), Qt::LeftButton);
    w.form->startButton()->click();
    settle(*w.form);
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(100, 300));
    QLineEdit* box = w.form->textBox();
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, "Hi");
    const QImage before = w.form->board().edit().Picture()->Image().copy();
    QTest::keyClick(box, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    const bool painted = w.form->board().edit().Picture()->Image() != before;
    QCOMPARE(painted, paints);
    QCOMPARE(box->isVisible(), open);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Whiteboard); // Esc ends nothing but the box
    if (open) return;
    // No control has the keyboard now: a Space (a pinyin user picking a word) presses nothing.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(!qobject_cast<QAbstractButton*>(focus));
    QTest::keyClick(focus ? focus : w.view(), Qt::Key_Space);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Whiteboard);
}

// With the text tool a press elsewhere paints what was typed, as Enter does (one undo step),
// and opens a new, empty box there.
void WindowTest::pressElsewherePaintsTheTypedText() {
    Window w;
    QTest::mouseClick(w.form->toolButtons()->button(10), Qt::LeftButton);
    w.form->startButton()->click();
    settle(*w.form);
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(100, 300));
    QLineEdit* box = w.form->textBox();
    QTest::keyClicks(box, "Hi");
    const QImage before = w.form->board().edit().Picture()->Image().copy();
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(400, 500));
    const QImage after = w.form->board().edit().Picture()->Image().copy();
    QVERIFY(after != before);
    QVERIFY(after.copy(100, 300, 40, 40) != before.copy(100, 300, 40, 40)); // where it was typed
    QVERIFY(box->isVisible());
    QCOMPARE(box->pos(), QPoint(400, 500));
    QVERIFY(box->text().isEmpty());
    QTest::keyClick(box, Qt::Key_Escape);
    QTest::keyClick(w.view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.form->board().edit().Picture()->Image(), before);
}

// The box starts at its first width and widens with its text, up to the screen's right edge;
// what is painted does not depend on it.
void WindowTest::textBoxWidensWithItsText() {
    Window w;
    QTest::mouseClick(w.form->toolButtons()->button(10), Qt::LeftButton);
    w.form->startButton()->click();
    settle(*w.form);
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(100, 300));
    QLineEdit* box = w.form->textBox();
    const int first = box->width();
    QTest::keyClicks(box, "A");
    QCOMPARE(box->width(), first);
    QTest::keyClicks(box, "long line of text that no longer fits into the box");
    QVERIFY2(box->width() > first + 200, qPrintable(QString::number(box->width())));
    QVERIFY(box->fontMetrics().horizontalAdvance(box->text()) < box->width());
    QTest::keyClick(box, Qt::Key_Return);
    // Near the right edge it stops there; the text then scrolls inside it.
    const int right = w.view()->width();
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(right - 300, 500));
    QTest::keyClicks(box, "long line of text that no longer fits into the box");
    QCOMPARE(box->geometry().right() + 1, right);
    QTest::keyClick(box, Qt::Key_Escape);
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(100, 600));
    QCOMPARE(box->width(), first); // a new box starts narrow again
}

// "存" says that it saved, and which file, for a moment, over the picture and never in it.
void WindowTest::saveShowsTheFileForAMoment() {
    SavingWindow w;
    const QTemporaryDir& dir = w.dir;
    w.form->startButton()->click();
    settle(*w.form);
    QTest::mouseClick(w.form->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
    QVERIFY(QFile::exists(dir.filePath("0001.bmp")));
    auto* note = w.form->findChild<QLabel*>("note");
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Saved 0001.bmp"));
    QVERIFY(!note->geometry().intersects(w.form->panel()->geometry()));
    QTest::mouseClick(w.form->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
    QCOMPARE(note->text(), QStringLiteral("Saved 0002.bmp"));
    QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), Commands::savedNoteMs + 2000);
}

// In whiteboard mode a drag on the panel's bare surface moves the panel over the picture, held
// inside the window; the picture is untouched, and the next start puts it back in the corner.
void WindowTest::panelDraggedOverThePicture() {
    Window w;
    w.form->startButton()->click();
    settle(*w.form);
    QWidget* panel = w.form->panel();
    const QPoint corner = panel->pos();
    QCOMPARE(corner, QPoint(w.form->width() - panel->width(), 0));
    const QImage before = w.form->board().picture()->Image().copy();
    auto drag = [&](QPoint by) {
        const QPoint from(300, 75); // bare surface, in the panel
        QTest::mousePress(panel, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(from + by),
                         panel->mapToGlobal(QPointF(from + by)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(panel, &move);
        QTest::mouseRelease(panel, Qt::LeftButton, {}, from + by);
    };
    drag(QPoint(-200, 300));
    QCOMPARE(panel->pos(), corner + QPoint(-200, 300));
    QCOMPARE(w.form->geometry().topLeft(), QPoint(0, 0)); // the window stays over the screen
    drag(QPoint(-5000, 5000));                            // held inside the window
    QCOMPARE(panel->pos(), QPoint(0, w.form->height() - panel->height()));
    QCOMPARE(w.form->board().picture()->Image(), before);
    // A tool button still works where the panel now lies.
    QTest::mouseClick(w.form->toolButtons()->button(3), Qt::LeftButton);
    QCOMPARE(w.form->board().settings().tool, Tool::Line);
    w.form->startButton()->click();
    settle(*w.form); // "退出"
    w.form->startButton()->click();
    settle(*w.form); // "开始" again
    QCOMPARE(panel->pos(), corner);
}

// The options menu opens on a right click wherever the right button means nothing else on the
// toolbar: not on the palette, whose press picks a colour.
void WindowTest::menuWhereTheRightButtonMeansNothingElse_data() {
    QTest::addColumn<QPoint>("inPanel");
    QTest::addColumn<bool>("menu");
    QTest::newRow("bare surface") << QPoint(300, 75) << true;
    QTest::newRow("开始") << QPoint(339, 50) << true;
    QTest::newRow("存") << QPoint(379, 50) << true;
    QTest::newRow("关") << QPoint(408, 50) << true;
    QTest::newRow("字") << QPoint(445, 50) << true;
    QTest::newRow("a tool button") << QPoint(216 + 25 + 12, 17) << true;
    QTest::newRow("a thickness button") << QPoint(216 + 25 + 12, 49) << true;
    QTest::newRow("the palette") << QPoint(100, 40) << false;
}

void WindowTest::menuWhereTheRightButtonMeansNothingElse() {
    QFETCH(QPoint, inPanel);
    QFETCH(bool, menu);
    Window w;
    auto* panel = qobject_cast<TToolbarPanel*>(w.form->panel());
    QVERIFY(panel);
    QSignalSpy asked(panel, &TToolbarPanel::menuRequested);
    QWidget* target = panel->childAt(inPanel);
    if (!target) target = panel;
    const QPoint at = target->mapFrom(panel, inPanel);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QTimer closer; // the menu that opens is closed again
    connect(&closer, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    closer.start(20);
    QApplication::sendEvent(target, &event);
    QCOMPARE(asked.size(), menu ? 1 : 0);
}

// The candidates of an input method open under the box wherever it opens: also when the
// window holds the keyboard while Qt does not count it as active (seen right after the
// window came back from the capture), where the box gets the keys without a focus event.
void WindowTest::textBoxTellsTheInputMethodWhereItIs() {
    Window w;
    QTest::mouseClick(w.form->toolButtons()->button(10), Qt::LeftButton);
    w.form->startButton()->click();
    settle(*w.form);
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    QLineEdit* box = w.form->textBox();
    QInputMethod* inputMethod = QGuiApplication::inputMethod();
    const auto boxAt = [&](QPoint at) {
        QTest::mouseClick(w.view(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(QGuiApplication::focusObject(), box);
        QCOMPARE(box->pos(), at);
        QCOMPARE(inputMethod->inputItemTransform(), QTransform::fromTranslate(at.x(), at.y()));
        QVERIFY(box->geometry().contains(inputMethod->cursorRectangle().center().toPoint()));
        QTest::keyClick(box, Qt::Key_Return);
    };
    boxAt(QPoint(500, 600));
    // The window keeps the keyboard, Qt's widgets count no window active.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(nullptr);
    QT_WARNING_POP
    QCOMPARE(QGuiApplication::focusWindow(), w.form->windowHandle());
    boxAt(QPoint(200, 300));
    boxAt(QPoint(700, 100));
}

void WindowTest::tabOrderAndFocus() {
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    auto* start = w.form->startButton();
    auto* close = w.form->findChild<QPushButton*>("btnClose");
    auto* save = w.form->findChild<QPushButton*>("btnSave");
    QCOMPARE(QApplication::focusWidget(), start); // the first in the tab order
    QTest::keyClick(start, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), close);
    QTest::keyClick(close, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), save);
    for (QAbstractButton* b :
         w.form->toolButtons()->buttons() + w.form->thicknessButtons()->buttons())
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    // A click on "存" leaves the keyboard where it was; whiteboard mode gives it to no control.
    w.form->startButton()->click();
    settle(*w.form);
    QCOMPARE(w.form->focusWidget(), w.view());
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(w.form->focusWidget(), w.view());
}

void WindowTest::doubleClickSecondPressIsAPress() {
    Window w;
    // The second press of a double click on the palette picks (on its own, without the first).
    const QPoint blue(12 * 4 + 5, 5);
    QWidget* palette = w.form->panel()->childAt(blue);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(blue), palette->mapToGlobal(QPointF(blue)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(palette, &dbl);
    QCOMPARE(w.form->board().settings().labelFont.Color, rgbColor(0, 0, 255));
    // On the bare panel it starts a move: the window follows the pointer (this platform has no
    // window manager to do it).
    const QPoint start = w.form->pos();
    const QPoint bare(300, 75);
    QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(bare),
                      w.form->panel()->mapToGlobal(QPointF(bare)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w.form->panel(), &press);
    QMouseEvent drag(QEvent::MouseMove, QPointF(bare - QPoint(40, 0)),
                     w.form->panel()->mapToGlobal(QPointF(bare - QPoint(40, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.form->panel(), &drag);
    QCOMPARE(w.form->pos(), start - QPoint(40, 0));
}

void WindowTest::thicknessBarCoversTheStartButtonsLeftColumns() {
    Window w;
    const QImage shown = w.form->grab().toImage();
    for (int y = 40; y < 60; ++y)
        for (int x : {5 + 319, 5 + 320}) // the two left columns of "开始"
            QCOMPARE(shown.pixel(x, y) & 0xFFFFFF, 0xF0F0F0u);
}

void WindowTest::fontSizesUpToWhatQtCanDraw() {
    TFontDialog dialog;
    auto* sizes = dialog.findChild<QComboBox*>("sizes");
    const auto* validator = qobject_cast<const QIntValidator*>(sizes->validator());
    QVERIFY(validator);
    QCOMPARE(validator->top(), 49151); // 65535 pixels, FreeType's largest size
    QCOMPARE(dialog.windowTitle(), QStringLiteral("字体"));
}

// Colours a 16-bit or 8-bit file cannot hold: the clipboard gets them as the file has them.
void WindowTest::clipboardPictureIsWhatTheSavedFileHolds_data() {
    QTest::addColumn<int>("bits");
    QTest::newRow("32 bits") << 32;
    QTest::newRow("24 bits") << 24;
    QTest::newRow("16 bits") << 16;
}

void WindowTest::clipboardPictureIsWhatTheSavedFileHolds() {
    QFETCH(int, bits);
    QImage picture(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4 + 1, y * 8 + 3, (x + y) * 3 + 5));
    const PixelFormat format =
        bits == 16 ? PixelFormat{16, 0xF800, 0x07E0, 0x001F, {}} : PixelFormat::withBits(bits);
    QTemporaryDir dir;
    const SaveResult saved = saveNextPicture(dir.path() + QLatin1Char('/'), &picture, format);
    QCOMPARE(saved.status, SaveResult::Saved);
    const QImage file = QImage(saved.path).convertToFormat(QImage::Format_RGB32);
    const QImage copied = pictureAsSaved(picture, format).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copied, file);
    if (bits == 16) QVERIFY(copied != picture); // the file's colours, not the layer's
}

// Tab back into the text box selects nothing, so the next key adds to the text; a box opened
// at rest goes at "开始", unpainted; after "退出" the keyboard is at "开始" again.
void WindowTest::textBoxAndFocusAcrossTheModes() {
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    w.form->toolButtons()->button(10)->click();                     // text
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(2, 20)); // the margin at rest
    QLineEdit* box = w.form->textBox();
    QVERIFY(box->isVisible());
    QTest::keyClicks(box, "ab");
    w.form->startButton()->setFocus(Qt::TabFocusReason);
    box->setFocus(Qt::BacktabFocusReason);
    QVERIFY(box->hasFocus());
    QVERIFY(!box->hasSelectedText());
    QTest::keyClicks(box, "c");
    QCOMPARE(box->text(), QStringLiteral("abc"));
    w.form->startButton()->click();
    settle(*w.form);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Whiteboard);
    QVERIFY(!box->isVisible());
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(100, 300));
    QVERIFY(box->isVisible());
    QCOMPARE(box->text(), QString()); // nothing carried over
    w.form->startButton()->click();
    settle(*w.form); // 退出
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Rest);
    QCOMPARE(w.form->focusWidget(), w.form->startButton());
}

void WindowTest::keysOfWhiteboardMode_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("state"); // "", "box open", "button held", "at rest"
    QTest::addColumn<int>("tool");      // what follows: the checked tool button, the thickness
    QTest::addColumn<int>("thickness"); // and the drawing colour
    QTest::addColumn<uint>("colour");
    // Before each key: line, thickness 2, black.
    const uint black = 0x000000;
    const int none = Qt::NoModifier, shift = Qt::ShiftModifier;
    struct Row {
        const char* name;
        int key, modifiers, tool, thickness;
        uint colour;
    };
    const Row rows[] = {
        {"E eraser", Qt::Key_E, none, 1, 2, black},
        {"P pen", Qt::Key_P, none, 2, 2, black},
        {"L line", Qt::Key_L, none, 3, 2, black},
        {"R rectangle", Qt::Key_R, none, 4, 2, black},
        {"Shift+R filled rectangle", Qt::Key_R, shift, 5, 2, black},
        {"O ellipse", Qt::Key_O, none, 6, 2, black},
        {"Shift+O filled ellipse", Qt::Key_O, shift, 7, 2, black},
        {"A arrow", Qt::Key_A, none, 8, 2, black},
        {"Shift+A double arrow", Qt::Key_A, shift, 9, 2, black},
        {"T text", Qt::Key_T, none, 10, 2, black},
        {"1 thinnest", Qt::Key_1, none, 3, 1, black},
        {"2 second", Qt::Key_2, none, 3, 2, black},
        {"3 third", Qt::Key_3, none, 3, 3, black},
        {"4 thickest", Qt::Key_4, none, 3, 4, black},
        {"keypad 3", Qt::Key_3, int(Qt::KeypadModifier), 3, 3, black},
        {"5 red", Qt::Key_5, none, 3, 2, 0xFF0000},
        {"6 yellow", Qt::Key_6, none, 3, 2, 0xFFFF00},
        {"7 green", Qt::Key_7, none, 3, 2, 0x00FF00},
        {"8 cyan", Qt::Key_8, none, 3, 2, 0x00FFFF},
        {"9 blue", Qt::Key_9, none, 3, 2, 0x0000FF},
        {"Shift+L: no key", Qt::Key_L, shift, 3, 2, black},
        {"Alt+P: no key", Qt::Key_P, int(Qt::AltModifier), 3, 2, black},
        {"Ctrl+1: no key", Qt::Key_1, int(Qt::ControlModifier), 3, 2, black},
    };
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.key << r.modifiers << QString() << r.tool << r.thickness
                              << r.colour;
    // Where no key acts: the box has every key, a held button waits for its release, and at
    // rest the keys are the controls'.
    QTest::newRow("E with the text box open")
        << int(Qt::Key_E) << none << "box open" << 10 << 2 << black;
    QTest::newRow("4 with the text box open")
        << int(Qt::Key_4) << none << "box open" << 10 << 2 << black;
    QTest::newRow("E with a button held")
        << int(Qt::Key_E) << none << "button held" << 3 << 2 << black;
    QTest::newRow("5 with a button held")
        << int(Qt::Key_5) << none << "button held" << 3 << 2 << black;
    QTest::newRow("E at rest") << int(Qt::Key_E) << none << "at rest" << 3 << 2 << black;
}

void WindowTest::keysOfWhiteboardMode() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, state);
    QFETCH(int, tool);
    QFETCH(int, thickness);
    QFETCH(uint, colour);
    Window w;
    if (state != "at rest") w.form->startButton()->click();
    settle(*w.form);
    w.form->toolButtons()->button(3)->click();
    QTest::mouseClick(w.form->panel()->findChild<QLabel*>("imgColor"), Qt::LeftButton, {},
                      QPoint(12 * 13 + 5, 12 + 5)); // black, row 2 column 14
    QCOMPARE(w.form->board().settings().labelFont.Color, clBlack);
    if (state == "box open") {
        w.form->toolButtons()->button(10)->click();
        QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(100, 300));
        QVERIFY(w.form->textBox()->isVisible());
    }
    if (state == "button held") QTest::mousePress(w.view(), Qt::LeftButton, {}, QPoint(100, 300));
    const Tool before = w.form->board().settings().tool;
    QTest::keyClick(w.view(), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    if (state == "button held") QTest::mouseRelease(w.view(), Qt::LeftButton, {}, QPoint(120, 300));
    if (state == "box open") QCOMPARE(w.form->board().settings().tool, before);
    QCOMPARE(w.form->toolButtons()->checkedId(), tool);
    QCOMPARE(int(w.form->board().settings().tool), tool);
    QCOMPARE(w.form->thicknessButtons()->checkedId(), thickness);
    QCOMPARE(w.form->board().settings().thickness, thickness);
    QCOMPARE(uint(w.form->board().settings().labelFont.Color), uint(colorFromRgbHex(colour)));
    QCOMPARE(w.form->mode(),
             state == "at rest" ? TfrmMain::Mode::Rest : TfrmMain::Mode::Whiteboard);
}

// Esc ends whiteboard mode at once when nothing is drawn; after a stroke the first Esc shows
// a note (over the picture, not in it) and the second ends.
void WindowTest::escapeEndsOnceNothingIsLost() {
    Window w;
    w.form->startButton()->click();
    settle(*w.form);
    QTest::keyClick(w.view(), Qt::Key_Escape);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Rest);

    w.form->startButton()->click();
    settle(*w.form);
    QTest::mousePress(w.view(), Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseMove(w.view(), QPoint(180, 340));
    QTest::mouseRelease(w.view(), Qt::LeftButton, {}, QPoint(250, 340));
    const QImage drawn = w.form->board().picture()->Image().copy();
    QTest::keyClick(w.view(), Qt::Key_Escape);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Whiteboard);
    auto* note = w.view()->findChild<QLabel*>("note");
    QVERIFY(note && note->isVisible());
    QVERIFY(note->text().startsWith(QStringLiteral("Press again to end")));
    QVERIFY(!note->geometry().intersects(w.form->panel()->geometry())); // away from the toolbar
    QCOMPARE(note->geometry().left(), 16);
    QVERIFY(note->geometry().bottom() > w.view()->height() / 2);
    QCOMPARE(w.form->board().picture()->Image(), drawn); // not in the picture
    QTest::keyClick(w.view(), Qt::Key_Escape);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Rest);
    QVERIFY(!note->isVisible());

    // "退出" itself ends at once, as ever, also with a drawing.
    w.form->startButton()->click();
    settle(*w.form);
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(100, 300));
    QVERIFY(w.form->board().hasUnsavedDrawing());
    w.form->startButton()->click();
    settle(*w.form);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Rest);
}

void WindowTest::strokeZoomedEqualsTheStrokeBetweenTheMappedPoints_data() {
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("notches");
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<QPoint>("pictureA");
    QTest::addColumn<QPoint>("pictureB");
    // Worked out by hand on the 800x800 offscreen screen, wheel at c = (230, 170): zoomed by z
    // the view's origin is (c + 0.5)(1 - 1/z) and device pixel d shows picture pixel
    // floor(origin + (d + 0.5) / z). The points are chosen where a device pixel's top edge
    // (d instead of d + 0.5) would land on another picture pixel, in x and in y.
    QTest::newRow("pen at 1.5x") << 2 << 1 << QPoint(201, 150) << QPoint(261, 189)
                                 << QPoint(211, 157) << QPoint(251, 183);
    QTest::newRow("arrow at 2x") << 8 << 2 << QPoint(199, 149) << QPoint(259, 189)
                                 << QPoint(215, 160) << QPoint(245, 180);
    QTest::newRow("filled ellipse at 3x")
        << 7 << 3 << QPoint(199, 151) << QPoint(259, 190) << QPoint(220, 164) << QPoint(240, 177);
    QTest::newRow("eraser at 8x") << 1 << 6 << QPoint(202, 150) << QPoint(258, 190)
                                  << QPoint(227, 168) << QPoint(234, 173);
}

// Zoomed by wheel notches around a point, a drag from device point A to B draws exactly what
// the same drag draws at 1x between the picture pixels shown at A and at B.
void WindowTest::strokeZoomedEqualsTheStrokeBetweenTheMappedPoints() {
    QFETCH(int, tool);
    QFETCH(int, notches);
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(QPoint, pictureA);
    QFETCH(QPoint, pictureB);
    const QPoint around(230, 170);
    auto drag = [](QWidget* v, QPoint from, QPoint to) {
        QTest::mousePress(v, Qt::LeftButton, {}, from);
        QTest::mouseMove(v, to);
        QTest::mouseRelease(v, Qt::LeftButton, {}, to);
    };
    Window zoomed;
    zoomed.form->startButton()->click();
    settle(*zoomed.form);
    QCOMPARE(zoomed.form->board().layerSize(), QSize(800, 800)); // the rows' screen
    // A black line first, for the eraser to have something to take away.
    zoomed.form->toolButtons()->button(3)->click();
    drag(zoomed.view(), QPoint(100, 170), QPoint(400, 170));
    QWheelEvent wheel(QPointF(around), zoomed.view()->mapToGlobal(QPointF(around)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(zoomed.view(), &wheel);
    zoomed.form->toolButtons()->button(tool)->click();
    const QImage beforeStroke = zoomed.form->board().picture()->Image().copy();
    drag(zoomed.view(), a, b);
    const QImage viaZoom = zoomed.form->board().picture()->Image().copy();

    Window plain;
    plain.form->startButton()->click();
    settle(*plain.form);
    plain.form->toolButtons()->button(3)->click();
    drag(plain.view(), QPoint(100, 170), QPoint(400, 170));
    plain.form->toolButtons()->button(tool)->click();
    drag(plain.view(), pictureA, pictureB);
    const QImage atOne = plain.form->board().picture()->Image();
    QVERIFY(viaZoom != beforeStroke); // the stroke drew something
    QVERIFY(viaZoom == atOne);
}

// Live mode in the window: translucent over the screen, the panel at the top right saying
// "退出"; the pen draws ink (painted opaque, the rest transparent); the page and zoom keys
// change nothing; "存" saves the screen the capture gives; Esc over unsaved ink needs a second
// press, and the window is the opaque toolbar at its place again.
void WindowTest::liveModeInkAndBackToTheToolbar() {
    SavingWindow w;
    const QTemporaryDir& dir = w.dir;
    const QPoint rest = w.form->pos();
    w.form->toggleLiveMode();
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Live);
    QVERIFY(w.form->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(w.form->isVisible());
    QCOMPARE(w.form->geometry(), QGuiApplication::primaryScreen()->geometry());
    QCOMPARE(w.form->panel()->pos(), QPoint(w.form->width() - w.form->panel()->width(), 0));
    QCOMPARE(w.form->startButton()->text(), QStringLiteral("退出"));

    QTest::mousePress(w.view(), Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseMove(w.view(), QPoint(180, 300));
    QTest::mouseRelease(w.view(), Qt::LeftButton, {}, QPoint(250, 300));
    // What the window paints, alpha included, as a compositor receives it.
    auto painted = [&w] {
        QImage out(w.form->size(), QImage::Format_ARGB32_Premultiplied);
        out.fill(0x80808080); // what is not painted shows as this, neither ink nor clear
        w.form->render(&out, {}, {}, QWidget::DrawChildren);
        return out.convertToFormat(QImage::Format_ARGB32);
    };
    const QImage shown = painted();
    QCOMPARE(shown.pixel(150, 300), 0xFFFF0000u); // the red pen, opaque
    QCOMPARE(qAlpha(shown.pixel(150, 400)), 0);   // no ink: transparent
    const QImage ink = w.form->board().picture()->Image().copy();
    QTest::keyClick(w.view(), Qt::Key_W);                         // no blank page over live ink
    QTest::keyClick(w.view(), Qt::Key_Plus, Qt::ControlModifier); // nor zoom
    QCOMPARE(w.form->board().page(), Board::Page::Screen);
    QCOMPARE(w.form->board().picture()->Image(), ink);
    QCOMPARE(painted().pixel(150, 300), 0xFFFF0000u);

    QTest::mouseClick(w.form->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
    QTRY_VERIFY(QFile::exists(dir.filePath("0001.bmp"))); // after the wait without the panel
    QImage saved(dir.filePath("0001.bmp"));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), knownScreen()); // the capture's screen
    QVERIFY(w.form->panel()->isVisible());                                // back after the grab

    QTest::mousePress(w.view(), Qt::LeftButton, {}, QPoint(100, 500));
    QTest::mouseRelease(w.view(), Qt::LeftButton, {}, QPoint(250, 500));
    QTest::keyClick(w.view(), Qt::Key_Escape);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Live);
    QTest::keyClick(w.view(), Qt::Key_Escape);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Rest);
    QVERIFY(!w.form->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(w.form->isVisible());
    QCOMPARE(w.form->pos(), rest);
    QCOMPARE(w.form->startButton()->text(), QStringLiteral("开始"));
    QVERIFY(!w.form->board().isLive());
}

// What the window asks the window system of another program's keyboard: noted when whiteboard
// or live mode starts by a key (a presenter's slide show had it), given back at the end: from
// whiteboard mode before the window leaves the screen's size (sway would undo the change), from
// live mode once the toolbar's window is on the screen. A start by "开始" notes nothing; where
// nobody had the keyboard, nothing is given back.
void WindowTest::keyboardNotedAtAStartByAKeyAndGivenBack_data() {
    QTest::addColumn<QString>("start"); // "whiteboard key", "live key" or "开始"
    QTest::addColumn<quint32>("owner"); // the window that has the keyboard at the start
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QSize>("sizeWhenGivenBack");
    const QStringList notedAndBack{"keyboard owner", "keyboard to 42"};
    QTest::newRow("whiteboard mode by its key")
        << "whiteboard key" << 42u << notedAndBack << QSize(800, 800);
    QTest::newRow("live mode by its key") << "live key" << 42u << notedAndBack << QSize(478, 89);
    QTest::newRow("by 开始: nothing noted") << "开始" << 42u << QStringList{} << QSize();
    QTest::newRow("nobody had the keyboard")
        << "whiteboard key" << 0u << QStringList{"keyboard owner"} << QSize();
}

void WindowTest::keyboardNotedAtAStartByAKeyAndGivenBack() {
    QFETCH(QString, start);
    QFETCH(quint32, owner);
    QFETCH(QStringList, asked);
    QFETCH(QSize, sizeWhenGivenBack);
    Window w;
    w.windowSystem->owner = {owner};
    QSize sizeThen;
    bool onScreenThen = false;
    w.windowSystem->log = [&](const QString& line) {
        if (!line.startsWith("keyboard to")) return;
        sizeThen = w.form->size();
        onScreenThen = w.form->windowHandle() && w.form->windowHandle()->isExposed();
    };
    if (start == "开始")
        QTest::mouseClick(w.form->startButton(), Qt::LeftButton);
    else
        w.windowSystem->press(start == "live key" ? WindowSystem::Shortcut::Live
                                                  : WindowSystem::Shortcut::Whiteboard);
    settle(*w.form);
    QCOMPARE(w.form->mode(),
             start == "live key" ? TfrmMain::Mode::Live : TfrmMain::Mode::Whiteboard);
    QCOMPARE(w.windowSystem->askedFor("keyboard"), asked.mid(0, 1)); // nothing given back yet
    QTest::keyClick(w.view(), Qt::Key_Escape);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Rest);
    QTRY_COMPARE(w.windowSystem->askedFor("keyboard"), asked);
    QTest::qWait(50); // nothing more comes
    QCOMPARE(w.windowSystem->askedFor("keyboard"), asked);
    QCOMPARE(sizeThen, sizeWhenGivenBack);
    if (start == "live key") QVERIFY(onScreenThen); // the new toolbar window, not before
}

// Live mode's ink window, as the window system is asked for it: shown as the window system
// says (unmanaged on X11, full screen on GNOME Shell); the pointer on all of it while drawing
// (the 800x800 offscreen screen), only on the panel (468x84 at the top right) while passing
// through, wherever the panel is dragged; the keyboard lent to the window noted at the start
// while passing through, the ink window active again when drawing.
void WindowTest::liveInkTakesThePointerOnlyOnThePanelWhilePassingThrough_data() {
    QTest::addColumn<bool>("bypassWindowManager");
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("as on X11: unmanaged") << true << false;
    QTest::newRow("as on GNOME Shell: managed, full screen") << false << true;
    QTest::newRow("as on sway: managed") << false << false;
}

void WindowTest::liveInkTakesThePointerOnlyOnThePanelWhilePassingThrough() {
    QFETCH(bool, bypassWindowManager);
    QFETCH(bool, fullScreen);
    Window w;
    FakeWindowSystem& system = *w.windowSystem;
    system.ink = {.bypassWindowManager = bypassWindowManager, .fullScreen = fullScreen};
    w.form->toggleLiveMode();
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Live);
    QCOMPARE(w.form->windowFlags().testFlag(Qt::X11BypassWindowManagerHint), bypassWindowManager);
    QCOMPARE(w.form->windowState().testFlag(Qt::WindowFullScreen), fullScreen);
    QCOMPARE(system.asked, (QStringList{"keyboard owner", "input region 0,0 800x800", "activate"}));

    system.asked.clear();
    w.form->toggleLiveMode(); // passing through
    QVERIFY(w.form->passingThrough());
    QCOMPARE(system.asked, (QStringList{"input region 332,0 468x84", "keyboard to 42"}));
    // The panel dragged by its bare surface: the region goes with it.
    system.asked.clear();
    QWidget* panel = w.form->panel();
    const QPoint from(300, 75), to(200, 95); // bare surface, in the panel
    QTest::mousePress(panel, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), panel->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &move);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, to);
    QCOMPARE(panel->pos(), QPoint(232, 20));
    QCOMPARE(system.inputRegion, QRegion(232, 20, 468, 84));

    system.asked.clear();
    w.form->toggleLiveMode(); // drawing again
    QVERIFY(!w.form->passingThrough());
    QCOMPARE(system.asked, (QStringList{"input region 0,0 800x800", "activate"}));
    system.asked.clear();
    w.form->toggleLiveMode(); // and through again: the same window has the keyboard back
    QCOMPARE(system.askedFor("keyboard"), QStringList{"keyboard to 42"});

    // The toolbar's window at rest is no ink: neither unmanaged nor full screen.
    QTest::keyClick(w.view(), Qt::Key_Escape);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Rest);
    QVERIFY(!w.form->windowFlags().testFlag(Qt::X11BypassWindowManagerHint));
    QVERIFY(!w.form->windowState().testFlag(Qt::WindowFullScreen));
}

// Where the window system blends nothing (X11 without a compositing manager), live mode does
// not start: the error box says why, and the window stays at rest, asking nothing more.
void WindowTest::liveModeWhereNothingBlendsSaysWhy() {
    Window w;
    w.windowSystem->blends = false;
    QString shown;
    QTimer poll; // the box opens inside the toggle
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown = box->text();
        box->accept();
    });
    poll.start(10);
    w.form->toggleLiveMode();
    poll.stop();
    QCOMPARE(shown, QStringLiteral("Live mode needs a compositing manager to show the ink over "
                                   "the running screen, and none runs on this desktop. Start one "
                                   "(for example picom) or use whiteboard mode (\"开始\")."));
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Rest);
    QVERIFY(!w.form->testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(w.windowSystem->asked, QStringList{});
}

// Both shortcuts grabbed as the options say, and what the toolbar shows of it: the key in
// "开始"'s tooltip when it was had; why not in the toolbar's tooltip when it was refused; nothing
// where the desktop offers no grab at all (Wayland: its own shortcut settings run --toggle).
// A press of a grabbed key starts its mode.
void WindowTest::shortcutsGrabbedAsTheOptionsSay_data() {
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("startTip");
    QTest::addColumn<QString>("toolbarTip");
    QTest::newRow("had") << true << ""
                         << "开始或结束白板模式 (Ctrl+Alt+B)"
                         << "";
    QTest::newRow("refused")
        << true << "another program holds the key"
        << "开始或结束白板模式"
        << "The shortcut Ctrl+Alt+B is not available (another program holds the key): use "
           "\"tavrel-whiteboard --toggle\" or another key (--shortcut).";
    QTest::newRow("not offered here") << false << ""
                                      << "开始或结束白板模式"
                                      << "";
}

void WindowTest::shortcutsGrabbedAsTheOptionsSay() {
    QFETCH(bool, offered);
    QFETCH(QString, refusal);
    QFETCH(QString, startTip);
    QFETCH(QString, toolbarTip);
    Window w;
    w.windowSystem->offersGrabs = offered;
    w.windowSystem->refusal = refusal;
    w.form->grabShortcuts();
    QCOMPARE(w.windowSystem->asked,
             (QStringList{"grab whiteboard Ctrl+Alt+B", "grab live Ctrl+Alt+H"}));
    QCOMPARE(w.form->startButton()->toolTip(), startTip);
    QCOMPARE(w.form->panel()->toolTip(), toolbarTip);
    w.windowSystem->press(WindowSystem::Shortcut::Whiteboard);
    settle(*w.form);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Whiteboard);
    w.windowSystem->press(WindowSystem::Shortcut::Whiteboard);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Rest);
}

// H, N, Shift+P, S and Delete as a user presses them; the laser's dot and the spotlight show on
// the window and never in the picture "存" saves; Esc turns the spotlight off before it ends
// anything, and the wheel sizes the spotlight instead of zooming.
void WindowTest::presenterKeysAndOverlaysStayOutOfThePicture() {
    SavingWindow w;
    w.form->startButton()->click();
    settle(*w.form);
    QWidget* v = w.view();
    QTest::keyClick(v, Qt::Key_H);
    QCOMPARE(w.form->board().settings().tool, Tool::Highlighter);
    QTest::mousePress(v, Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseMove(v, QPoint(300, 300));
    QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::keyClick(v, Qt::Key_N);
    QCOMPARE(w.form->board().settings().tool, Tool::NumberedMark);
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(400, 400));
    const QImage page = w.form->board().picture()->Image().copy();
    QVERIFY(page != knownScreen());

    QTest::keyClick(v, Qt::Key_P, Qt::ShiftModifier);
    QCOMPARE(w.form->board().settings().tool, Tool::Laser);
    for (int x = 500; x <= 600; x += 10)
        hover(v, QPoint(x, 500));
    QVERIFY(w.form->boardView()->laser().dot().has_value());
    QTest::keyClick(v, Qt::Key_S);
    QVERIFY(w.form->boardView()->spotlight().isOn());
    const double radius = w.form->boardView()->spotlight().radius();
    QWheelEvent wheel(QPointF(600, 500), v->mapToGlobal(QPointF(600, 500)), {}, {0, 120},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(v, &wheel);
    QVERIFY(w.form->boardView()->spotlight().radius() > radius);

    const QImage shown = w.form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY2(
        qRed(shown.pixel(605, 500)) > 200 && qGreen(shown.pixel(605, 500)) < 100,
        qPrintable(QString::number(shown.pixel(605, 500), 16))); // the dot, beside its white core
    QVERIFY(qGray(shown.pixel(20, 700)) < qGray(page.pixel(20, 700)) / 2 + 2); // dimmed
    QTest::keyClick(v, Qt::Key_S, Qt::ControlModifier);
    const QImage saved(w.dir.filePath("0001.bmp"));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), page);
    QCOMPARE(w.form->board().picture()->Image(), page);

    QTest::keyClick(v, Qt::Key_Escape); // the spotlight goes; the mode stays
    QVERIFY(!w.form->boardView()->spotlight().isOn());
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Whiteboard);
    QTest::keyClick(v, Qt::Key_Delete);
    QCOMPARE(w.form->board().picture()->Image(), knownScreen());
    QTest::keyClick(v, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.form->board().picture()->Image(), page);
}

// PageDown and PageUp turn the pages; a note says where the page lies, over the picture and
// never in it, and goes by itself.
void WindowTest::pageKeysTurnPagesWithANote() {
    Window w;
    w.form->startButton()->click();
    settle(*w.form);
    QWidget* v = w.view();
    QTest::keyClick(v, Qt::Key_PageDown);
    QTest::keyClick(v, Qt::Key_PageDown);
    QCOMPARE(w.form->board().pageIndex(), 2);
    auto* note = v->findChild<QLabel*>("note");
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Page 3 of 3"));
    QCOMPARE(w.form->board().picture()->Image().pixel(10, 300), qRgb(255, 255, 255));
    QTest::keyClick(v, Qt::Key_PageUp);
    QTest::keyClick(v, Qt::Key_PageUp);
    QCOMPARE(note->text(), QStringLiteral("Page 1 of 3"));
    QCOMPARE(w.form->board().picture()->Image(), knownScreen());
    QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), Commands::pageNoteMs + 2000);
}

// Ctrl+Shift+S: the pages in order, as 0001.pdf, read back by poppler's pdftocairo pixel for
// pixel; everything counts as saved, so Esc ends at once.
// The lesson's PDF is written on a thread of its own from the pages as they were at the key
// press: the window goes on meanwhile (a stroke, a second PDF), the note says it is being
// written and then its name; the second PDF comes after the first with its own number.
void WindowTest::everyPageAsOnePdf() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftocairo")).isEmpty())
        QSKIP("no pdftocairo (poppler-utils)");
    SavingWindow w;
    w.form->startButton()->click();
    settle(*w.form);
    QWidget* v = w.view();
    auto stroke = [&](int y) {
        QTest::mousePress(v, Qt::LeftButton, {}, QPoint(100, y));
        QTest::mouseMove(v, QPoint(400, y + 30));
        QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(400, y + 30));
    };
    stroke(200);
    QTest::keyClick(v, Qt::Key_K); // a black page
    stroke(300);
    QTest::keyClick(v, Qt::Key_PageDown); // and a black one after it, left blank
    const std::vector<QImage> pages = w.form->board().pagePictures();
    QCOMPARE(pages.size(), std::size_t{3});
    auto note = [&] { return v->findChild<QLabel*>("note")->text(); };
    QList<bool> unsavedAtEachPdf; // the drawing left unsaved as each PDF is done
    connect(w.form->commands(), &Commands::saved, this,
            [&] { unsavedAtEachPdf << w.form->board().hasUnsavedDrawing(); });
    QTest::keyClick(v, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    const QString first = w.dir.filePath("0001.pdf");
    const QString second = w.dir.filePath("0002.pdf");
    QVERIFY2(!QFile::exists(first), "the window waited for the PDF");
    QCOMPARE(note(), QStringLiteral("Writing the PDF…"));
    stroke(100); // on the third page, meanwhile: not in the first PDF
    const QImage drawnMeanwhile = w.form->board().picture()->Image().copy();
    QVERIFY(!testpic::samePixels(drawnMeanwhile, pages[2]));
    QVERIFY(w.form->board().hasUnsavedDrawing());
    QTest::keyClick(v, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(second), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(note(), QStringLiteral("Saved 0002.pdf"), 10000);
    QVERIFY(QFile::exists(first));
    auto readBack = [&](const QString& pdf, const QString& prefix) {
        QProcess reader;
        reader.start("pdftocairo", {"-r", "72", "-png", pdf, w.dir.filePath(prefix)});
        if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return QList<QImage>();
        QList<QImage> back;
        for (const QString& f :
             QDir(w.dir.path()).entryList({prefix + "*.png"}, QDir::Files, QDir::Name))
            back << QImage(w.dir.filePath(f)).convertToFormat(QImage::Format_RGB32);
        return back;
    };
    const QList<QImage> firstPages = readBack(first, "first");
    const QList<QImage> secondPages = readBack(second, "second");
    QCOMPARE(firstPages.size(), 3);
    QCOMPARE(secondPages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QImage& page = pages[std::size_t(i)];
        for (const auto& [got, wanted, which] :
             {std::tuple{firstPages[i], page, "first"},
              std::tuple{secondPages[i], i == 2 ? drawnMeanwhile : page, "second"}}) {
            QCOMPARE(got.size(), wanted.size());
            const testpic::PixelDifference d = testpic::comparePixels(got, wanted, 1);
            const QPoint at = d.first.value(0);
            QVERIFY2(d.count == 0,
                     qPrintable(QString("%1 PDF, page %2: %3 pixels, first at %4,%5: %6 for %7")
                                    .arg(which)
                                    .arg(i + 1)
                                    .arg(d.count)
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(got.pixel(at) & 0xFFFFFF, 6, 16)
                                    .arg(wanted.pixel(at) & 0xFFFFFF, 6, 16)));
        }
    }
    // The stroke drawn during the first PDF stays unsaved until the second has it.
    QCOMPARE(unsavedAtEachPdf, (QList<bool>{true, false}));
    QTest::keyClick(v, Qt::Key_Escape);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Rest);
}

// Ctrl+Shift+L writes the next numbered lesson, then saves back into it while the session
// lasts; the next session has a file of its own and never writes over the last one's.
void WindowTest::aLessonSavesBackIntoItsFileUntilTheSessionEnds() {
    SavingWindow w;
    auto stroke = [&](int y) {
        QTest::mousePress(w.view(), Qt::LeftButton, {}, QPoint(100, y));
        QTest::mouseMove(w.view(), QPoint(400, y));
        QTest::mouseRelease(w.view(), Qt::LeftButton, {}, QPoint(400, y));
    };
    auto saveLesson = [&] {
        QTest::keyClick(w.view(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    };
    auto strokesIn = [&](const QString& name) {
        const lesson::LessonRead read = lesson::readLessonFile(w.dir.filePath(name));
        return read.status == lesson::LessonRead::Read ? read.lesson.pages.at(0).strokes.size()
                                                       : std::size_t{999};
    };
    w.form->startButton()->click();
    settle(*w.form);
    stroke(200);
    saveLesson();
    QCOMPARE(strokesIn("0001.tavrel"), std::size_t{1});
    stroke(300);
    saveLesson(); // back into the same file
    QCOMPARE(strokesIn("0001.tavrel"), std::size_t{2});
    QVERIFY(!QFile::exists(w.dir.filePath("0002.tavrel")));
    w.form->startButton()->click();
    settle(*w.form); // "退出"
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Rest);
    w.form->startButton()->click();
    settle(*w.form);
    stroke(400);
    saveLesson();
    QCOMPARE(strokesIn("0002.tavrel"), std::size_t{1});
    QCOMPARE(strokesIn("0001.tavrel"), std::size_t{2}); // the last session's, untouched
}

// A lesson, then a picture, opened together at rest: whiteboard mode over the lesson's page and
// the picture's, in that order. In live mode nothing opens, and a box says why.
void WindowTest::filesOpenTogetherInTheirOrder() {
    SavingWindow w;
    w.form->startButton()->click();
    settle(*w.form);
    const QSize screen = w.form->board().layerSize();
    QTest::mousePress(w.view(), Qt::LeftButton, {}, QPoint(100, 200));
    QTest::mouseMove(w.view(), QPoint(400, 200));
    QTest::mouseRelease(w.view(), Qt::LeftButton, {}, QPoint(400, 200));
    QTest::keyClick(w.view(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    w.form->startButton()->click();
    settle(*w.form);
    const QString lessonPath = w.dir.filePath("0001.tavrel");
    QVERIFY(QFile::exists(lessonPath));
    QImage green(screen, QImage::Format_RGB32);
    green.fill(qRgb(0, 160, 0));
    const QString picture = w.dir.filePath("green.png");
    QVERIFY(green.save(picture));

    w.form->openFiles({lessonPath, picture});
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Whiteboard);
    const Board& board = w.form->board();
    QCOMPARE(board.pageCount(), 2);
    QCOMPARE(board.pageRecord(0).strokes.size(), std::size_t{1}); // the lesson's page first
    const std::vector<QImage> pages = board.pagePictures();
    QCOMPARE(pages.at(1).pixel(screen.width() / 2, screen.height() / 2), qRgb(0, 160, 0));
    w.form->startButton()->click();
    settle(*w.form); // "退出"
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Rest);

    w.form->toggleLiveMode();
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Live);
    QString shown;
    QTimer poll; // the box is modal: read and closed from a timer
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown = box->text();
        box->accept();
    });
    poll.start(10);
    w.form->openFiles({picture});
    poll.stop();
    QCOMPARE(shown, QStringLiteral("Files open in whiteboard mode: end live mode first."));
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Live);
    QCOMPARE(w.form->board().pageCount(), 1);
}

// A lesson made on a screen twice as large, or half as large, opened here: its page is shown
// whole, fitted to the screen (not its top-left quarter, nor in a quarter of the screen), the
// pen draws on the page pixel shown under it, and "存" saves the page at its own size.
void WindowTest::aLessonPageOfAnotherSizeIsShownWhole_data() {
    QTest::addColumn<int>("twice"); // the page's size in halves of the screen's: 4 or 1
    QTest::newRow("twice the screen's size") << 4;
    QTest::newRow("half the screen's size") << 1;
}

void WindowTest::aLessonPageOfAnotherSizeIsShownWhole() {
    QFETCH(int, twice);
    SavingWindow w;
    w.form->startButton()->click();
    settle(*w.form);
    const QSize screen = w.form->board().layerSize();
    w.form->startButton()->click(); // "退出": the size of the screen known
    // Left half red, right half blue, a black square in the bottom-right corner.
    const QSize size = screen * twice / 2;
    QImage page(size, QImage::Format_RGB32);
    page.fill(qRgb(200, 0, 0));
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            page.setPixel(x, y, qRgb(0, 0, 200));
    for (int y = size.height() - 40; y < size.height(); ++y)
        for (int x = size.width() - 40; x < size.width(); ++x)
            page.setPixel(x, y, qRgb(0, 0, 0));
    lesson::Lesson l;
    lesson::LessonPage p;
    p.kind = PageKind::Opened;
    p.base = lesson::LessonBase::picture(page);
    l.pages.push_back(p);
    const QString path = w.dir.filePath("other-size.tavrel");
    QVERIFY(lesson::saveLessonAs(path, l, false).ok);

    w.form->openFiles({path});
    settle(*w.form);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Whiteboard);
    QCOMPARE(w.form->board().pageSize(), size);
    QWidget* v = w.view();
    const QImage shown = v->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int wd = screen.width(), ht = screen.height();
    QCOMPARE(shown.pixel(wd / 4, ht / 2), qRgb(200, 0, 0));
    QCOMPARE(shown.pixel(3 * wd / 4, ht / 2), qRgb(0, 0, 200)); // 1:1 shows red, or nothing
    QCOMPARE(shown.pixel(wd - 5, ht - 5), qRgb(0, 0, 0));

    // Twice the size: view pixel d shows page pixel 2d + 1; half: d / 2. A short line there
    // is drawn across that pixel.
    const QPoint at(wd / 4, ht / 4);
    auto pageAt = [twice](QPoint d) { return twice == 4 ? d * 2 + QPoint(1, 1) : d / 2; };
    QTest::mousePress(v, Qt::LeftButton, {}, at - QPoint(20, 0));
    QTest::mouseMove(v, at + QPoint(20, 0));
    QTest::mouseRelease(v, Qt::LeftButton, {}, at + QPoint(20, 0));
    const QImage drawn = w.form->board().edit().Picture()->Image();
    QVERIFY(drawn.pixel(pageAt(at)) != qRgb(200, 0, 0));
    QCOMPARE(drawn.pixel(pageAt(at + QPoint(0, 40))), qRgb(200, 0, 0));
    QTest::keyClick(v, Qt::Key_S, Qt::ControlModifier); // the page at its own size
    const QImage saved(w.dir.filePath("0001.bmp"));
    QCOMPARE(saved.size(), size);
    QCOMPARE(saved.pixel(size.width() - 1, size.height() - 1), qRgb(0, 0, 0));
}

QTEST_MAIN(WindowTest)
#include "tst_window.moc"

namespace {
QImage editPixels(const Window& w) {
    return w.form->board().edit().Picture()->Image().copy();
}
void penStroke(Window& w, int y) {
    QTest::mousePress(w.view(), Qt::LeftButton, {}, QPoint(100, y));
    QTest::mouseMove(w.view(), QPoint(180, y + 40));
    QTest::mouseRelease(w.view(), Qt::LeftButton, {}, QPoint(250, y + 40));
}
} // namespace

void WindowTest::undoRedoAndCopyKeys() {
    Window w;
    QGuiApplication::clipboard()->clear();
    w.form->startButton()->click();
    settle(*w.form);
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    const QImage before = editPixels(w);
    penStroke(w, 300);
    const QImage after = editPixels(w);
    QVERIFY(after != before);
    PaintRecorder recorder;
    w.view()->installEventFilter(&recorder);
    QTest::keyClick(w.view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editPixels(w), before);
    QTRY_VERIFY(recorder.painted.contains(QPoint(180, 340))); // the undone stroke is repainted
    QTest::keyClick(w.view(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(editPixels(w), after);
    QTest::keyClick(w.view(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w.view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editPixels(w), after);
    QTest::keyClick(w.view(), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier); // not a key
    QCOMPARE(editPixels(w), after);
    // Ctrl+C: the picture "存" saves; the clipboard keeps it after "退出".
    QTest::keyClick(w.view(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), after);
    w.form->startButton()->click();
    settle(*w.form);
    QCOMPARE(w.form->mode(), TfrmMain::Mode::Rest);
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), after);
    // At rest the keys do nothing: no picture is made for them, the clipboard stays.
    QTest::keyClick(w.view(), Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(w.view(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!w.form->board().edit().HasPicture());
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), after);
    // "开始" again: nothing of the last session can be undone or redone.
    w.form->startButton()->click();
    settle(*w.form);
    QTest::keyClick(w.view(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w.view(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(editPixels(w), knownScreen());
}

void WindowTest::keysInTheTextBoxStayTheBoxs_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("boxText"); // what the box holds after the key
    QTest::newRow("Ctrl+Z: the box's undo") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "";
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << "Hi";
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier) << "Hi";
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << "Hi";
}

void WindowTest::keysInTheTextBoxStayTheBoxs() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, boxText);
    Window w;
    QGuiApplication::clipboard()->clear();
    w.form->startButton()->click();
    settle(*w.form);
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    penStroke(w, 200);
    penStroke(w, 400);
    QTest::keyClick(w.view(), Qt::Key_Z, Qt::ControlModifier); // one to undo, one to redo
    const QImage drawn = w.form->board().edit().Picture()->Image();
    QTest::mouseClick(w.form->toolButtons()->button(10), Qt::LeftButton);
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(500, 600));
    QLineEdit* box = w.form->textBox();
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, "Hi");
    QTest::keyClick(box, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(box->text(), boxText);
    QCOMPARE(editPixels(w), drawn);
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
}

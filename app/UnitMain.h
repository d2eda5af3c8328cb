#pragma once
// The program's one window. At rest a borderless toolbar at the top right of the primary
// screen; in whiteboard mode it covers that screen with the frozen picture. The two picture
// layers and the eraser marker are painted by the window itself beneath its toolbar panel.

#include "Composite.h"
#include "Layer.h"
#include "ScreenCapture.h"

#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <memory>

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(std::unique_ptr<ScreenCapture> capture = makeScreenCapture(),
                      QWidget* parent = nullptr);

    // Read by tests.
    int mode() const { return btnStartTag; }
    const TImageLayer& backLayer() const { return imgBack; }
    const TImageLayer& editLayer() const { return imgEdit; }
    QWidget* panel() const { return Panel1; }
    QPushButton* startButton() const { return btnStart; }
    int currentTool() const { return tool; }
    int currentThickness() const { return thickness; }

    static constexpr std::array<int, 5> PenWidths = {0, 1, 3, 6, 9}; // indexed 1..4

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QToolButton* addToolButton(QWidget* bar, QButtonGroup* group, int position, int tag,
                               const QString& hint, const QString& icon, bool showHint);

    void FormCreate();
    void FormClose();
    void btnStartClick();
    void CaptureScreen();
    void btnCloseClick();
    void Panel1MouseDown();
    void StiftBtnClick(int tag);
    void Dicke1BtnClick(int tag);
    void repaintLayerChanges();
    QRect primaryScreen() const;

    // Private fields.
    int savedLeft = 0;
    int savedTop = 0;
    int tool = 0;
    int thickness = 0;
    int drawing = 0;
    QPoint startPt;
    QPoint lastPt;
    int btnStartTag = 0; // the mode flag: 0 at rest, 1 in whiteboard mode

    // Painted by the window itself.
    TImageLayer imgBack{289, 289, false};
    TImageLayer imgEdit{209, 257, true};
    QRect shSchwamm{333, 128, 12, 12};
    bool shSchwammVisible = false;

    // Child widgets, in creation order.
    QWidget* Panel1 = nullptr;
    QLabel* lbFont = nullptr;
    QLabel* imgColor = nullptr;
    QPushButton* btnStart = nullptr;
    QWidget* ToolBar1 = nullptr;
    QPushButton* btnClose = nullptr;
    QWidget* ToolBar2 = nullptr;
    QPushButton* btnSave = nullptr;
    QButtonGroup* tools_ = nullptr;
    QButtonGroup* thicknesses_ = nullptr;

    std::unique_ptr<ScreenCapture> capture_;
    QImage buffer_; // the off-screen buffer every repaint goes through
};

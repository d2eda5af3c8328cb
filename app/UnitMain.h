#pragma once
// The program's one window. At rest a borderless toolbar at the top right of the primary
// screen; in whiteboard mode it covers that screen with the frozen picture. The two picture
// layers and the eraser marker are painted by the window itself beneath its toolbar panel.

#include "Composite.h"
#include "DrawingSettings.h"
#include "Layer.h"
#include "ScreenCapture.h"
#include "StrokeEngine.h"

#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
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
    int currentTool() const { return settings.tool; }
    int currentThickness() const { return settings.thickness; }
    const DrawingSettings& drawingSettings() const { return settings; }
    const StrokeEngine& strokes() const { return engine; }
    QLineEdit* textBox() const { return etIn; }
    QLabel* fontLabel() const { return lbFont; }
    QButtonGroup* toolButtons() const { return tools_; }
    QButtonGroup* thicknessButtons() const { return thicknesses_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildLayout();
    QToolButton* addToolButton(QWidget* bar, QButtonGroup* group, int position, int tag,
                               const QString& hint, const QString& icon, bool showHint);

    void FormCreate();
    void FormClose();
    void btnStartClick();
    void CaptureScreen();
    void btnCloseClick();
    void Panel1MouseDown(QMouseEvent* event);
    void Panel1MouseMove();
    void ToolBar1MouseMove();
    void imgColorMouseDown(QPoint at);
    void imgColorMouseMove();
    void StiftBtnClick(int tag);
    void Dicke1BtnClick(int tag);
    void lbFontClick();
    void btnSaveClick();
    void imgEditMouseDown(QPoint at);
    void imgEditMouseMove(QPoint at);
    void imgEditMouseUp(QPoint at);
    void etInKeyPress();
    void openTextBox(QPoint at);
    void showLabelFont();
    void setMarker(const QRect& rect, bool visible);
    void repaintLayerChanges();
    QRect primaryScreen() const;

    enum class Target { Surface, Edit, Marker };
    Target targetAt(QPoint p) const;

    // Private fields.
    int savedLeft = 0;
    int savedTop = 0;
    int btnStartTag = 0;      // the mode flag: 0 at rest, 1 in whiteboard mode
    DrawingSettings settings; // tool, thickness, the label's font, the eraser marker

    // Painted by the window itself.
    TImageLayer imgBack{289, 289, false};
    TImageLayer imgEdit{209, 257, true};
    StrokeEngine engine{imgBack, imgEdit}; // drawing, startPt, lastPt
    TFont fontDialogFont = fontDialogInitialFont();
    Target pressed_ = Target::Surface;
    bool manualMove_ = false;
    QPoint moveGrab_;

    // Child widgets, in creation order.
    QWidget* Panel1 = nullptr;
    QLabel* lbFont = nullptr;
    QLabel* imgColor = nullptr;
    QPushButton* btnStart = nullptr;
    QWidget* ToolBar1 = nullptr;
    QPushButton* btnClose = nullptr;
    QWidget* ToolBar2 = nullptr;
    QPushButton* btnSave = nullptr;
    QLineEdit* etIn = nullptr;
    QButtonGroup* tools_ = nullptr;
    QButtonGroup* thicknesses_ = nullptr;

    std::unique_ptr<ScreenCapture> capture_;
    QImage buffer_; // the off-screen buffer every repaint goes through
};

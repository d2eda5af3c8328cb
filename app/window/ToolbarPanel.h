#pragma once
// The toolbar panel (Panel1): the palette, the tool and thickness buttons, "开始", "存", "关"
// and the label "字". It lays out its controls (FormLayout.h), sets the pointer shape over
// them, and hands every choice on: the tool and thickness buttons and "存" trigger their
// commands' actions (Commands.h), the rest are signals or the buttons' own. It takes every pointer
// event that reaches it, as a control with a window of its own does: nothing from the toolbar falls
// through to the layers.

#include "DrawingSettings.h"
#include "ToolLook.h"

#include <QWidget>

class Commands;
class LongPress;
class QAction;
class QButtonGroup;
class QLabel;
class QMouseEvent;
class QPushButton;
class QToolButton;

class TToolbarPanel : public QWidget {
    Q_OBJECT
public:
    // Each tool and thickness button shows its command's action (checked with it); the label
    // shows the settings' font.
    TToolbarPanel(const DrawingSettings& settings, const Commands& commands, QWidget* window);

    QPushButton* startButton() const { return btnStart; }
    QPushButton* saveButton() const { return btnSave; }
    QPushButton* closeButton() const { return btnClose; }
    // Button ids are the tool numbers (1 to 10) and the thicknesses (1 to 4).
    QButtonGroup* toolButtons() const { return tools_; }
    QButtonGroup* thicknessButtons() const { return thicknesses_; }
    QLabel* fontLabel() const { return lbFont; }

    // The start button's hint: what it does, and the global shortcut that does the same (key,
    // when one works).
    void showShortcut(const QString& key);
    // The label "字" in the drawing colour and the text font, its right edge kept in place.
    void showLabelFont(const TFont& font);
    // The first button of the keyboard's tab order: "开始".
    QWidget* firstInTabOrder() const;
    // Whether the panel follows the pointer itself (no window system's move).
    bool movingByHand() const { return moveByHand_; }
    // The toolbar at this many times its size ("大按钮": 2, for touch panels on a wall; 1 the
    // design's size): every control's place and size, the captions, icons and the palette.
    void setSizeFactor(int factor);
    int sizeFactor() const { return factor_; }
    // In whiteboard mode a drag on the bare surface moves the panel over the picture (within
    // the window, which covers the screen); at rest it moves the window.
    void setWhiteboardMode(bool on);
    // The big toolbar's second row (with "大按钮" only): the tools and commands that have keys
    // and menu entries but no button of the design.
    QWidget* secondRow() const { return ToolBar3; }

signals:
    // A press on the palette picture, at a point of it (given at its release: a long press
    // picks nothing).
    void colourPressed(QPoint at);
    // A right click on the bare surface: the menu of options, at that global point.
    void menuRequested(QPoint global);
    // A click on the label "字".
    void fontLabelClicked();
    // While the panel follows the pointer by hand: where the window should go.
    void moveByHandTo(QPoint windowPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A toolbar icon in its two sizes (resources/icons).
    static QIcon barIcon(const char* name);
    void buildControls(const DrawingSettings& settings, const Commands& commands);
    // The second row's buttons, and the note of a tool without a button.
    void buildSecondRow(const Commands& commands);
    void showChosenTool(const QAction* tool, bool hasButton);
    QWidget* buttonBar(const QRect& geometry, QButtonGroup* group);
    // A bar's button for the action, which takes the button's look: its picture, and as its
    // tooltip the hint and the key of whiteboard mode that does the same.
    QToolButton* addBarButton(QWidget* bar, QButtonGroup* group, QAction* action,
                              const ButtonLook& look, const QString& hint, const QString& key);

    // A press on the bare surface moves the window: by the window system where it can,
    // otherwise by following the pointer until the release.
    void Panel1MouseDown(QMouseEvent* event);
    // Pointer shapes: the move arrows over the bare surface, the arrow over the bars and the
    // push buttons, the cross over the palette.
    void Panel1MouseMove();
    void ToolBar1MouseMove();
    void imgColorMouseMove();

    QLabel* lbFont = nullptr;
    QLabel* imgColor = nullptr;
    QPushButton* btnStart = nullptr;
    QWidget* ToolBar1 = nullptr;
    QPushButton* btnClose = nullptr;
    QWidget* ToolBar2 = nullptr;
    QPushButton* btnSave = nullptr;
    QButtonGroup* tools_ = nullptr;
    QButtonGroup* thicknesses_ = nullptr;
    QWidget* ToolBar3 = nullptr;     // the big toolbar's second row
    QLabel* chosenTool_ = nullptr;   // the tool chosen that has no button, shown on the panel
    LongPress* longPress_ = nullptr; // a long press anywhere opens the menu
    QPoint palettePressed_;          // the palette's pixel a press began on
    bool palettePress_ = false;

    // The panel over the picture follows the pointer to there (its top-left, in the window),
    // held wholly inside the window.
    void dragOverPictureTo(QPoint global);

    bool whiteboardMode_ = false;
    int factor_ = 1;
    TFont labelFont_;
    bool moveByHand_ = false;
    bool draggedOverPicture_ = false; // in whiteboard mode, while the left button is held
    QPoint moveGrab_; // the pointer's offset from the window's (or, dragged, the panel's) corner
};

#pragma once
// The program's one window. At rest a borderless toolbar at the top right of the primary
// screen; the two picture layers are painted by the window itself beneath its toolbar panel.

#include "Composite.h"
#include "Layer.h"

#include <QImage>
#include <QPushButton>
#include <QWidget>
#include <array>

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void btnCloseClick();
    void repaintLayerChanges();

    // Private fields.
    int savedLeft = 0;
    int savedTop = 0;
    int tool = 0;
    int thickness = 0;
    int drawing = 0;
    QPoint startPt;
    QPoint lastPt;
    static constexpr std::array<int, 5> PenWidths = {0, 1, 3, 6, 9}; // indexed 1..4

    // Components painted by the window itself.
    TImageLayer imgBack{289, 289, false};
    TImageLayer imgEdit{209, 257, true};
    // Child widgets.
    QWidget* Panel1;
    QPushButton* btnClose;

    QImage buffer_; // the off-screen buffer every repaint goes through
};

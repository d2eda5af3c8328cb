#pragma once
// The toolbar's place at rest: its rest place at the primary screen's top right, on a screen
// whatever the screens do (a toolbar left outside every screen comes back to its rest place;
// one moved partly off is held where its panel stays whole on a screen), and the place where
// the user left it, kept between runs. The rules themselves are WindowPlacement's.

#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>

class OptionsKeeper;
class QTimer;
class QWidget;

class ToolbarPlace : public QObject {
    Q_OBJECT
public:
    // window: the toolbar's window; panel: the panel in it; atRest: whether the window is at
    // rest (whiteboard mode keeps the screen it started on); movingByHand: whether the panel
    // follows the pointer itself (its move is not the window system's).
    ToolbarPlace(QWidget& window, const QWidget& panel, std::function<bool()> atRest,
                 std::function<bool()> movingByHand);

    QPoint restPlace() const;
    // Where the window may lie, wanted at windowPos, with its panel wholly on a screen.
    QPoint keepPanelOnScreen(QPoint windowPos) const;
    // The window moved: once the move has ended, held on a screen and remembered.
    void moved();
    // Remembers where the toolbar rests now, for the next run (through the keeper, when there
    // is one), unless that is its rest place and nothing was kept.
    void remember();
    // The place kept from an earlier run, taken when it still lies on a screen; from now on
    // places are remembered through keeper.
    void useKept(OptionsKeeper* keeper);

    // How long a window manager's move may pause before the move counts as ended: its moves
    // come a few milliseconds apart.
    static constexpr int moveEndsAfterMs = 150;

private:
    void watchScreens();
    void keepOnScreen();

    QWidget& window_;
    const QWidget& panel_;
    std::function<bool()> atRest_;
    std::function<bool()> movingByHand_;
    OptionsKeeper* keeper_ = nullptr;
    QTimer* moveSettled_ = nullptr;
};

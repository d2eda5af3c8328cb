#pragma once
// The laser pointer: a bright dot where the pointer is and a trail of its latest positions
// that fades out within a second. It lies over the picture, never in it: nothing is drawn on a
// layer, saved, copied or undone. Positions are the window's (logical) coordinates, times in
// milliseconds of any steady clock.
//
// Only what changes is repainted: a move, the dot's old and new places and the new piece of
// trail; each frame of the fade, the pieces still fading (each piece's box, not the trail's).

#include <QPointF>
#include <QRect>
#include <deque>
#include <optional>
#include <vector>

class QPainter;

class LaserTrail {
public:
    static constexpr int fadeMs = 900;     // a piece of trail is gone this long after it was drawn
    static constexpr double dotRadius = 7; // the dot, bright red with a white core
    static constexpr double glowRadius = 13; // and a soft red glow around it
    static constexpr double trailWidth = 8;  // a fresh piece's width; it thins as it fades

    // The pointer is at `at`: the dot moves there and the trail grows by the piece to it.
    void moveTo(QPointF at, long long now, std::vector<QRect>& dirty);
    // The pointer left the layers or the tool changed: the dot goes; the trail fades out.
    void hideDot(std::vector<QRect>& dirty);
    // Everything goes at once (the end of the mode).
    void clear(std::vector<QRect>& dirty);
    // A frame at `now`: pieces older than fadeMs go; the areas of every piece still fading are
    // to be repainted. False when nothing fades any more (no more frames are needed).
    bool advance(long long now, std::vector<QRect>& dirty);
    bool fading() const { return !pieces_.empty(); }
    std::optional<QPointF> dot() const { return dot_; }

    // Paints the trail as it is at `now` and the dot (antialiased, over what the painter holds).
    void paint(QPainter& painter, long long now) const;

private:
    struct Piece {
        QPointF from, to;
        long long time;
        QRect box() const;
    };
    static QRect dotBox(QPointF at);
    std::deque<Piece> pieces_;
    std::optional<QPointF> dot_;
};

#pragma once
// What fingers on the picture mean, from the first touch until every finger has lifted. One
// finger is the left button: it draws. Two fingers pinch: spread or pinched by a third of their
// distance, one zoom level in or out around their centre; moved together, the zoomed picture
// follows them; they never leave ink. A palm (or the side of a hand, a contact palmAcross
// across or larger) erases under it until it lifts, and new touches wait afterPalmMs after
// that: the rest of the hand coming off the screen is not ink. A second finger or a palm that
// comes while the first finger draws takes that finger's stroke back.
//
// No widget: it hears the contacts of each touch event and the time, and tells its Target
// what they mean.

#include <QPointF>
#include <QtGlobal>
#include <vector>

// A contact on the screen: where (the view's device pixels) and how large (the larger of its
// diameters, in logical pixels).
struct TouchContact {
    QPointF position;
    qreal across = 0;
};

class Gestures {
public:
    // About 25 mm on a usual touch screen: no fingertip is as wide.
    static constexpr qreal palmAcross = 90;
    // Long enough for the rest of a hand to lift after its palm.
    static constexpr int afterPalmMs = 400;

    class Target {
    public:
        virtual ~Target() = default;
        // The first finger as the left button: its press, its moves and its release.
        virtual void fingerDown(QPointF at) = 0;
        virtual void fingerMove(QPointF at) = 0;
        virtual void fingerUp(QPointF at) = 0;
        // The first finger's stroke is not one after all (a second finger, a palm came).
        virtual void strokeCancelled() = 0;
        // A palm at a point, so large across (logical pixels); and its lifting.
        virtual void palmDown(QPointF at, qreal across) = 0;
        virtual void palmMove(QPointF at, qreal across) = 0;
        virtual void palmUp() = 0;
        // Two fingers: steps of zoom around their centre; their centre moved by (device pixels).
        virtual void pinchZoom(QPointF centre, int steps) = 0;
        virtual void pinchPan(QPointF by) = 0;
    };

    enum class State { None, Drawing, Pinching, Palm, Ignored };

    explicit Gestures(Target& target) : target_(target) {}

    // A touch begins, goes on, ends (or is cancelled): the contacts of the event in Qt's order
    // (the first finger first), at nowMs of a steady clock.
    void begin(const std::vector<TouchContact>& contacts, long long nowMs);
    void update(const std::vector<TouchContact>& contacts);
    void end(const std::vector<TouchContact>& contacts, long long nowMs);

    State state() const { return state_; }

private:
    void pinch(const std::vector<TouchContact>& contacts);

    Target& target_;
    State state_ = State::None;
    long long palmLiftedAt_ = -1000000;
    qreal pinchFrom_ = 0; // the fingers' distance at the last zoom step (0: not yet measured)
    QPointF pinchCentre_;
    QPointF lastFinger_; // the drawing finger's latest place, for an end that names no contact
};

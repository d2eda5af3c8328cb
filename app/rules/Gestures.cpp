#include "Gestures.h"

#include <cmath>

namespace {
// The largest contact (the first of equals).
const TouchContact& largestOf(const std::vector<TouchContact>& contacts) {
    const TouchContact* largest = &contacts.front();
    for (const TouchContact& c : contacts)
        if (c.across > largest->across) largest = &c;
    return *largest;
}
} // namespace

// The first finger: a press of the left button, unless it is a palm, or a palm lifted just now.
void Gestures::begin(const std::vector<TouchContact>& contacts, long long nowMs) {
    if (contacts.empty()) return;
    const TouchContact& first = contacts.front();
    if (nowMs - palmLiftedAt_ < afterPalmMs) {
        state_ = State::Ignored;
    } else if (first.across >= palmAcross) {
        state_ = State::Palm;
        target_.palmDown(first.position, first.across);
    } else if (contacts.size() >= 2) {
        state_ = State::Pinching;
        pinch(contacts);
    } else {
        state_ = State::Drawing;
        lastFinger_ = first.position;
        target_.fingerDown(first.position);
    }
}

void Gestures::update(const std::vector<TouchContact>& contacts) {
    if (contacts.empty()) return;
    const TouchContact& largest = largestOf(contacts);
    const bool palm = largest.across >= palmAcross;
    if (state_ == State::Drawing && (palm || contacts.size() >= 2)) {
        // Not a stroke after all: the first finger's start is taken back.
        target_.strokeCancelled();
        state_ = palm ? State::Palm : State::Pinching;
        if (palm)
            target_.palmDown(largest.position, largest.across);
        else
            pinchFrom_ = 0; // the pinch starts from here
    }
    switch (state_) {
    case State::Drawing:
        lastFinger_ = contacts.front().position;
        target_.fingerMove(lastFinger_);
        break;
    case State::Pinching:
        pinch(contacts);
        break;
    case State::Palm:
        target_.palmMove(largest.position, largest.across);
        break;
    case State::None:
    case State::Ignored:
        break;
    }
}

// A cancelled touch may name no contact: the drawing finger lifts where it was last.
void Gestures::end(const std::vector<TouchContact>& contacts, long long nowMs) {
    if (state_ == State::Drawing)
        target_.fingerUp(contacts.empty() ? lastFinger_ : contacts.front().position);
    if (state_ == State::Palm) {
        target_.palmUp();
        palmLiftedAt_ = nowMs;
    }
    state_ = State::None;
    pinchFrom_ = 0;
}

void Gestures::pinch(const std::vector<TouchContact>& contacts) {
    if (contacts.size() < 2) return; // one finger left: the pinch waits for every finger
    const QPointF a = contacts[0].position, b = contacts[1].position;
    const QPointF centre = (a + b) / 2;
    const qreal distance = std::hypot(a.x() - b.x(), a.y() - b.y());
    if (pinchFrom_ <= 0) {
        pinchFrom_ = distance;
        pinchCentre_ = centre;
        return;
    }
    target_.pinchPan(centre - pinchCentre_);
    pinchCentre_ = centre;
    if (distance > pinchFrom_ * 4 / 3) {
        target_.pinchZoom(centre, 1);
        pinchFrom_ = distance;
    } else if (distance < pinchFrom_ * 3 / 4) {
        target_.pinchZoom(centre, -1);
        pinchFrom_ = distance;
    }
}

#pragma once
// One pointer event, whatever made it: the mouse, a tablet's pen (its tip or its eraser end)
// or a finger. Everything after the view's input reads these, never Qt's events.

#include <QPointF>
#include <Qt>

enum class PointerDevice { Mouse, Pen, Eraser, Finger };

struct PointerSample {
    QPointF position;     // in the view's device pixels, with the fraction the window system gave
    double pressure = -1; // a pen's that senses it, 0 to 1; -1: none (the thickness's width)
    PointerDevice device = PointerDevice::Mouse;
    Qt::MouseButton button = Qt::NoButton; // the one pressed or let go (a finger: the left)
    Qt::MouseButtons buttons;              // held after the event
    Qt::KeyboardModifiers modifiers;

    // The press of the first button held: a stroke (or a drag) begins.
    bool firstPress() const { return buttons == button; }
    bool fromTablet() const {
        return device == PointerDevice::Pen || device == PointerDevice::Eraser;
    }
};

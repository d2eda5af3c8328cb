#pragma once
// The ink's filter of the points as they come: the One Euro filter (an adaptive low-pass
// filter, Casiez, Roussel and Vogel, CHI 2012), on the position and, more gently, on the pen's
// pressure.
//
// Why this filter: its cutoff follows the speed, fc = minCutoff + beta * speed. A hand moving
// slowly (where jitter and the points' whole pixels show most) is filtered hard; a hand moving
// fast is filtered little, so a quick turn stays a turn. The lag it leaves is bounded: at any
// speed v the filtered point trails the pen by v / (2 pi fc) < 1 / (2 pi beta), about 4 pixels
// here at 100 % (scaled with the screen), where a pulled-string filter trails by its string's
// whole length at every turn and cuts every corner by it. It uses the time of each point (the
// stroke's record has it) and nothing of the future, so it runs as the points come and gives the
// same result when a recorded stroke is filtered again.

#include "Stroke.h"

#include <QPointF>
#include <cstdint>
#include <vector>

// A filtered point: where, the pen's pressure there (negative: none reported) and when.
struct InkSample {
    QPointF at;
    double pressure = -1;
    std::int64_t timeMs = 0;
};

class InkFilter {
public:
    // scale: the screen's device pixels per logical pixel; the filter's speeds are taken in
    // logical pixels, so that a stroke is filtered alike at any scale.
    explicit InkFilter(double scale = 1);

    // The next point of the stroke, filtered. The first comes back as it is.
    InkSample add(const StrokePoint& point);
    // Forgets the stroke: the next point starts a new one.
    void reset() { started_ = false; }

    // Every point of a recorded stroke, filtered as they came.
    static std::vector<InkSample> filterAll(const std::vector<StrokePoint>& points, double scale);

private:
    double scale_;
    bool started_ = false;
    std::int64_t lastTime_ = 0;
    QPointF position_;     // filtered
    QPointF velocity_;     // filtered, logical pixels per second
    double pressure_ = -1; // filtered
};

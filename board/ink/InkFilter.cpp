#include "InkFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The cutoff at rest: 2.5 Hz takes out a resting hand's tremor and the points' whole pixels
// (at 133 points a second a quarter of each point's jitter is left; at 150 px/s, where the
// cutoff has risen to 8.5 Hz, about half) while a slow line still follows the hand within a
// pixel or two.
constexpr double minCutoffHz = 2.5;
// How fast the cutoff rises with the speed, per logical pixel a second: the lag stays below
// 1 / (2 pi beta) = 4 pixels at any speed, less than a pen's width at thickness 2 and up.
constexpr double beta = 0.04;
// The speed's own filter: fast enough (a time constant of 20 ms) that a quick flick is seen
// as quick within a few points, so that its turn is not smoothed away.
constexpr double speedCutoffHz = 8;
// The pressure's filter: a steady 12 Hz takes out a pen's noise of a few steps without lagging
// a press or a lift visibly.
constexpr double pressureCutoffHz = 12;
// Points that come with the time of the one before (several events in one millisecond, or a
// record made without times) count as this far apart: a pen's usual interval.
constexpr double defaultIntervalS = 0.008;
// A pause longer than this counts as this long: the filter then follows the next point
// almost at once.
constexpr double longestIntervalS = 0.25;

// The smoothing factor of a first-order low-pass filter with the cutoff, over the interval.
double smoothing(double cutoffHz, double intervalS) {
    const double tau = 1.0 / (2 * std::numbers::pi * cutoffHz);
    return 1.0 / (1.0 + tau / intervalS);
}

} // namespace

InkFilter::InkFilter(double scale) : scale_(scale > 0 ? scale : 1) {}

InkSample InkFilter::add(const StrokePoint& point) {
    const QPointF raw(point.at);
    const double pressure =
        point.pressure < 0 ? -1 : std::min(1.0, static_cast<double>(point.pressure));
    if (!started_) {
        started_ = true;
        lastTime_ = point.timeMs;
        position_ = raw;
        velocity_ = QPointF();
        pressure_ = pressure;
        return {position_, pressure_, point.timeMs};
    }
    const std::int64_t dtMs = point.timeMs - lastTime_;
    lastTime_ = point.timeMs;
    const double dt = dtMs > 0 ? std::min(longestIntervalS, static_cast<double>(dtMs) / 1000.0)
                               : defaultIntervalS;

    // The speed, from the raw point against the filtered one before, in logical pixels.
    const QPointF rawVelocity = (raw - position_) / (dt * scale_);
    velocity_ += smoothing(speedCutoffHz, dt) * (rawVelocity - velocity_);
    const double speed = std::hypot(velocity_.x(), velocity_.y());
    // Written as x += a (raw - x), so that a coordinate that does not move stays exactly as it
    // was (a horizontal line stays on its row).
    position_ += smoothing(minCutoffHz + beta * speed, dt) * (raw - position_);

    if (pressure < 0 || pressure_ < 0)
        pressure_ = pressure;
    else
        pressure_ += smoothing(pressureCutoffHz, dt) * (pressure - pressure_);
    return {position_, pressure_, point.timeMs};
}

std::vector<InkSample> InkFilter::filterAll(const std::vector<StrokePoint>& points, double scale) {
    InkFilter filter(scale);
    std::vector<InkSample> out;
    out.reserve(points.size());
    for (const StrokePoint& p : points)
        out.push_back(filter.add(p));
    return out;
}

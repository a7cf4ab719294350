#include "devtools/FrameRateTracker.h"

#include "engine/core/Time.h"

namespace TavikEngine {

FrameRateTracker::FrameRateTracker(float measurePeriod)
    : _measurePeriod(measurePeriod > 0.0f ? measurePeriod : MEASURE_PERIOD_DEFAULT) {}

void FrameRateTracker::Reset() {
    _frameCounter = 0;
    _currentFps = 0.0f;
    _nextMeasureTime = engine::Time::realtimeSinceStartupAsDouble() + _measurePeriod;
}

void FrameRateTracker::Update() {
    ++_frameCounter;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    if (now <= _nextMeasureTime) return;
    // The nominal period on purpose: a long frame shows as few frames, not as a stretched period.
    _currentFps = static_cast<float>(_frameCounter) / _measurePeriod;
    _frameCounter = 0;
    _nextMeasureTime = now + _measurePeriod;
}

}  // namespace TavikEngine

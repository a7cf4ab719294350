#pragma once
// Counts frames over a fixed real-time period and reports frames per second. The rate is the
// frames of one period divided by the nominal period, not by the time that really passed, so
// it moves in steps (of 2 with the usual half second).

namespace TavikEngine {

class FrameRateTracker {
public:
    static constexpr const char* LOG_TAG = "[FrameRateTracker] ";
    static constexpr float MEASURE_PERIOD_DEFAULT = 0.5f;

    FrameRateTracker() = default;
    /// A tracker over `measurePeriod`; 0.5 when it is 0 or less. [Units: s]
    explicit FrameRateTracker(float measurePeriod);

    /// Starts a new period now, with a rate of 0.
    void Reset();
    /// Counts one frame; call once per frame. Ends the period once real time has passed it.
    void Update();
    /// The last period's rate. [Units: frames/s]
    [[nodiscard]] float _pCurrentFps() const { return _currentFps; }

private:
    float _measurePeriod = MEASURE_PERIOD_DEFAULT;
    int _frameCounter = 0;
    double _nextMeasureTime = 0.0;  ///< [Units: s] real time at which the period ends.
    float _currentFps = 0.0f;
};

}  // namespace TavikEngine

#pragma once
// Scores the device's processor count, system memory and graphics memory against a table of
// reference devices, and averages the three.

#include <vector>

namespace TavikEngine {

class DeviceAnalyser {
public:
    /// One reference device.
    class Benchmark {
    public:
        Benchmark(int benchmarkScore, int numProcessors, int systemMemory, int graphicsMemory)
            : _benchmarkScore(benchmarkScore), _numProcessors(numProcessors), _systemMemory(systemMemory),
              _graphicsMemory(graphicsMemory) {}
        int _benchmarkScore;
        int _numProcessors;
        int _systemMemory;    ///< megabytes
        int _graphicsMemory;  ///< megabytes
    };

    /// Reference devices by rising capacity; this build scores against the Android table.
    static const std::vector<Benchmark> ANDROID_BENCHMARKS;
    static const std::vector<Benchmark> IOS_BENCHMARKS;

    /// Computes the four scores from the device's facts.
    void CalculateScores();
    /// Scores a measure `value` against the rows' values `measures` and scores `scores`:
    /// proportional below and above the table, linear between rows.
    [[nodiscard]] static float Score(float value, const std::vector<float>& measures, const std::vector<float>& scores);

    [[nodiscard]] float _pOverallScore() const { return _overallScore; }
    [[nodiscard]] float _pProcessorScore() const { return _processorScore; }
    [[nodiscard]] float _pRAMScore() const { return _ramScore; }
    [[nodiscard]] float _pGraphicsRAMScore() const { return _graphicsRamScore; }

private:
    float _overallScore = 0.0f;
    float _processorScore = 0.0f;
    float _ramScore = 0.0f;
    float _graphicsRamScore = 0.0f;
};

}  // namespace TavikEngine

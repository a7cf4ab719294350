/*
 * Turns the device's processor count and two memory sizes into scores. CalculateScores splits the
 * Android table into columns, then passes each hardware figure to Score with its own column and
 * the shared score column. The results stay in the members that the getters read, and are 0 until
 * it has run.
 */
#include "services/DeviceAnalyser.h"

#include "engine/device/Device.h"

namespace TavikEngine {

// Columns are score, processors, system memory, graphics memory. Each must rise from row to row,
// because Score stops at the first row whose measure is not below the value.
const std::vector<DeviceAnalyser::Benchmark> DeviceAnalyser::ANDROID_BENCHMARKS = {
    {250, 2, 500, 128}, {500, 4, 2000, 512}, {1000, 8, 3000, 1024}};
const std::vector<DeviceAnalyser::Benchmark> DeviceAnalyser::IOS_BENCHMARKS = {{250, 1, 500, 128}, {1000, 2, 1000, 250}};

// With processor measures 2, 4, 8 and scores 250, 500, 1000, a value of 6 lies halfway between the
// last two rows and gives 0.5 * 500 + 500 = 750. `scores` needs an entry for each measure.
float DeviceAnalyser::Score(float value, const std::vector<float>& measures, const std::vector<float>& scores) {
    const std::size_t n = measures.size();
    if (n == 0) return 0.0f;
    if (value < measures[0]) return value / measures[0] * scores[0];
    if (value == measures[0]) return scores[0];
    for (std::size_t i = 1; i < n; ++i) {
        if (value <= measures[i]) {
            const float f = (value - measures[i - 1]) / (measures[i] - measures[i - 1]);
            return f * (scores[i] - scores[i - 1]) + scores[i - 1];
        }
    }
    // There is no upper cap: 16 processors give 16 / 8 * 1000 = 2000.
    return value / measures[n - 1] * scores[n - 1];
}

void DeviceAnalyser::CalculateScores() {
    const auto& table = ANDROID_BENCHMARKS;
    if (table.empty()) return;
    std::vector<float> scores, processors, memory, graphics;
    for (const Benchmark& row : table) {
        scores.push_back(static_cast<float>(row._benchmarkScore));
        processors.push_back(static_cast<float>(row._numProcessors));
        memory.push_back(static_cast<float>(row._systemMemory));
        graphics.push_back(static_cast<float>(row._graphicsMemory));
    }
    _processorScore = Score(static_cast<float>(engine::SystemInfo::processorCount()), processors, scores);
    _ramScore = Score(static_cast<float>(engine::SystemInfo::systemMemorySize()), memory, scores);
    _graphicsRamScore = Score(static_cast<float>(engine::SystemInfo::graphicsMemorySize()), graphics, scores);
    _overallScore = (_processorScore + _ramScore + _graphicsRamScore) / 3.0f;
}

}  // namespace TavikEngine

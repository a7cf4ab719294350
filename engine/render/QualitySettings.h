#pragma once
// Named quality levels, cheapest first, and the render settings of the current one. The
// render pass reads them every frame: the resolution 3D cameras draw the screen at, how many
// point and spot lights shade each object and multisampling of the window. The shadow
// settings are kept for a shadow pass; none draws yet. Reset by engine::Statics.

#include <string>
#include <vector>

namespace engine {

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };

/// The render settings of one level.
struct QualityLevel {
    std::string name;
    ShadowQuality shadows = ShadowQuality::All;
    /// Distance from the camera beyond which no shadows are cast. [Units: wu]
    float shadowDistance = 40.0f;
    /// Multisample count of the window: 0 (off), 2, 4 or 8.
    int antiAliasing = 0;
    /// Share of the screen's pixels that cameras drawing to the screen render at. [Limit: 0.25..1]
    float resolutionScale = 1.0f;
    /// Point and spot lights that shade an object. [Limit: 0..4]
    int pixelLightCount = 4;
};

class QualitySettings {
public:
    static constexpr const char* LOG_TAG = "[QualitySettings] ";

    /// The level names in order, cheapest first.
    [[nodiscard]] static std::vector<std::string> names();
    [[nodiscard]] static int levelCount();
    /// Index of the current level.
    [[nodiscard]] static int GetQualityLevel();
    /// Makes level `index` current from the next frame. An index out of range logs an error
    /// and keeps the level. `applyExpensiveChanges` is accepted for callers that pass it;
    /// every change here is cheap enough to apply at once.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);

    /// The settings of the current level, and of any level.
    [[nodiscard]] static const QualityLevel& current();
    [[nodiscard]] static const QualityLevel& level(int index);

    [[nodiscard]] static ShadowQuality shadows() { return current().shadows; }
    [[nodiscard]] static float shadowDistance() { return current().shadowDistance; }
    [[nodiscard]] static int antiAliasing() { return current().antiAliasing; }
    [[nodiscard]] static float resolutionScale() { return current().resolutionScale; }
    [[nodiscard]] static int pixelLightCount() { return current().pixelLightCount; }

    /// The level a run starts on.
    static constexpr int kDefaultLevel = 2;
};

}  // namespace engine

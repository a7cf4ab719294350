#pragma once
// The loading screen: its slider follows the progress of the active scene loader, starting at
// 0.2, following the square of the progress, never above 0.99 and never moving back while
// the screen shows.

#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "presentation/ScreenBase.h"
#include "presentation/SceneLoader.h"

namespace TavikEngine {

class ScreenLoading : public ScreenBase<ScreenLoading> {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenLoading] ";

    /// The progress bar. Editor setting.
    engine::Ref<engine::Slider> _loadingSlider;

    /// The value of a bar that showed `maxProgress` so far, at loader progress `progress`.
    [[nodiscard]] static float BarValue(float maxProgress, float progress);
    [[nodiscard]] float _pMaxProgress() const { return _maxProgress; }

protected:
    /// Finds the active scene loader; the bar starts again from its floor.
    void OnShowScreen() override;
    void Update() override;

private:
    engine::Ref<SceneLoader> _sceneLoader;
    float _maxProgress = 0.0f;
};

}  // namespace TavikEngine

#include "presentation/ScreenLoading.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(ScreenLoading, "TavikEngine.ScreenLoading") {
    type.Base<ScreenBase<>>().Field("_loadingSlider", &ScreenLoading::_loadingSlider);
}

float ScreenLoading::BarValue(float maxProgress, float progress) {
    return std::max(maxProgress, std::min(0.99f, progress * progress + 0.2f));
}

// Each show is a new load: a bar kept at the last load's 0.99 would never move again.
void ScreenLoading::OnShowScreen() {
    ScreenBase::OnShowScreen();
    _maxProgress = 0.0f;
    _sceneLoader = engine::FindObjectOfType<SceneLoader>();
}

void ScreenLoading::Update() {
    ScreenBase::Update();
    if (!_sceneLoader || !_loadingSlider) return;
    const float value = BarValue(_maxProgress, _sceneLoader->_pLoadingProgress());
    _loadingSlider->value(value);
    _maxProgress = std::max(_maxProgress, value);
}

}  // namespace TavikEngine

#pragma once
// The input source the UI's input module reads touches from, whose touch count and touch
// query code can replace with functions of its own (scripted taps, tests).

#include <functional>

#include "engine/ui/BaseInputSource.h"

namespace TavikEngine {

class OverridableInput : public engine::BaseInputSource {
public:
    using DGetTouchCount = std::function<int()>;
    using DGetTouch = std::function<engine::Touch(int)>;

    /// The first live instance: where overrides go.
    [[nodiscard]] static OverridableInput* _pInstance();

    [[nodiscard]] const DGetTouchCount& _pGetTouchCountOverride() const { return _getTouchCountOverride; }
    void _pGetTouchCountOverride(DGetTouchCount value) { _getTouchCountOverride = std::move(value); }
    [[nodiscard]] const DGetTouch& _pGetTouchOverride() const { return _getTouchOverride; }
    void _pGetTouchOverride(DGetTouch value) { _getTouchOverride = std::move(value); }

    /// The override's count while one is set, else the device's.
    [[nodiscard]] int touchCount() const override;
    /// The override's touch while one is set, else the device's touch `index`.
    [[nodiscard]] engine::Touch GetTouch(int index) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    DGetTouchCount _getTouchCountOverride;
    DGetTouch _getTouchOverride;
};

}  // namespace TavikEngine

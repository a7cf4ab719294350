#pragma once
// A radial dial image: its fill target, show and hide. How the shown fill follows the target
// is each dial's own Update.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace TavikEngine {

class DialFillBase : public engine::Behaviour {
public:
    /// The image whose radial fill amount is shown. Set in the editor.
    engine::Ref<engine::Image> fillImage;
    float fillTarget = 0.0f;
    /// Smoothing velocity.
    float fillVel = 0.0f;

    /// Target and velocity 0, and the dial shows 0.618 until the next frame moves it.
    void Reset();
    void Show();
    void Hide();
    /// The fill amount shown.
    [[nodiscard]] float GetFill() const;
    /// Target = frac clamped to 0..1.
    void SetFill(float frac);

protected:
    void Update() override = 0;
};

}  // namespace TavikEngine

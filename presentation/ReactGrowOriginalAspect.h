#pragma once
// The vertical grow of ReactGrow for UI elements that must keep their authored look: it does
// not start squashed, it also springs its rectangle's size, and its settle runs alongside the
// spring on the height alone.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
}

namespace TavikEngine {

class ReactGrowOriginalAspect : public engine::Behaviour {
public:
    float reactAnimTime = 0.0f;
    engine::Vector3 baseScale;
    engine::Vector2 baseRectSize;
    float animSpeed = 1.0f;
    engine::Vector3 baseLocalPosition;
    engine::Vector3 growVel;
    bool growing = false;
    /// The object's UI rectangle, when it has one.
    engine::Ref<engine::RectTransform> rectTrans;
    engine::Vector2 growRectVel;

    void Grow() {
        reactAnimTime = 1.0f;
        growing = true;
    }
    void SetBaseScale(const engine::Vector3& scale) { baseScale = scale; }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace TavikEngine

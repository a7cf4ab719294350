#pragma once
// The pointer arrow the character carries: stands 3 units out from the character towards its
// target and hides once the target is within 4 units.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

class Arrow : public engine::Behaviour {
public:
    /// Closer than this (horizontally) the arrow hides.
    static constexpr float HIDE_DISTANCE = 4.0f;
    /// How far out from the character the arrow stands.
    static constexpr float OFFSET = 3.0f;

    engine::Ref<engine::Transform> target;
    engine::Vector3 _basePos;

    void SetTarget(engine::Transform* newTarget);
    void Show();
    void Hide();

protected:
    void LateUpdate() override;

private:
    void Place();
};

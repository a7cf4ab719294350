/*
 * Springs an object's height up from a squashed start, then eases it to its recorded scale. Start
 * records scale and position, Update follows the ReactBounce curve while the countdown runs, and
 * the smooth settle takes over on later frames. Until Grow is called the object stays squashed.
 */
#include "presentation/ReactGrow.h"

#include <limits>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "presentation/ReactBounce.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(ReactGrow, "TavikEngine.ReactGrow") {
    type.Base<engine::Behaviour>()
        .Field("reactAnimTime", &ReactGrow::reactAnimTime)
        .Field("baseScale", &ReactGrow::baseScale)
        .Field("animSpeed", &ReactGrow::animSpeed)
        .Field("baseLocalPosition", &ReactGrow::baseLocalPosition)
        .Method("Grow", &ReactGrow::Grow);
}

namespace {
constexpr float kSettleTime = 0.161f;
}

void ReactGrow::Start() {
    engine::Transform& t = transform();
    baseScale = t.localScale();
    engine::Vector3 squashed = baseScale;
    // Applied after baseScale is stored, so the spring and the settle aim at the full height.
    squashed.y *= 0.382f;
    t.localScale(squashed);
    baseLocalPosition = t.localPosition();
}

void ReactGrow::Update() {
    engine::Transform& t = transform();
    const float dt = engine::Time::deltaTime();
    if (reactAnimTime > 0.0f) {
        const float f = ReactBounce::Factor(reactAnimTime);
        engine::Vector3 scale = t.localScale();
        scale.y = f * baseScale.y;
        t.localScale(scale);
        engine::Vector3 position = t.localPosition();
        // Shifts by f - 1 local units whatever the object's height: at f = 0.618 it sits 0.382
        // below its base position.
        position.y = f + baseLocalPosition.y - 1.0f;
        t.localPosition(position);
        reactAnimTime -= dt * animSpeed;
        return;
    }
    reactAnimTime = 0.0f;
    if (growing) {
        // growVel carries the speed from frame to frame, so it has to outlive the call.
        t.localScale(engine::Vector3::SmoothDamp(t.localScale(), baseScale, growVel, kSettleTime,
                                                 std::numeric_limits<float>::infinity(), dt));
    }
}

}  // namespace TavikEngine

/*
 * Springs the height, vertical position and UI rectangle of an object along the ReactBounce curve,
 * while a smooth settle pulls the height to its recorded value. Start records the resting scale,
 * position and rectangle size that both motions aim at. Update applies the spring first, then the
 * settle on top of its result in the same frame.
 */
#include "presentation/ReactGrowOriginalAspect.h"

#include <limits>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "presentation/ReactBounce.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(ReactGrowOriginalAspect, "TavikEngine.ReactGrowOriginalAspect") {
    type.Base<engine::Behaviour>()
        .Field("reactAnimTime", &ReactGrowOriginalAspect::reactAnimTime)
        .Field("baseScale", &ReactGrowOriginalAspect::baseScale)
        .Field("animSpeed", &ReactGrowOriginalAspect::animSpeed)
        .Field("baseLocalPosition", &ReactGrowOriginalAspect::baseLocalPosition)
        .Method("Grow", &ReactGrowOriginalAspect::Grow);
}

namespace {
constexpr float kSettleTime = 0.161f;
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

engine::Vector2 SizeOf(const engine::RectTransform& rect) { return rect.rect().size(); }

void Resize(engine::RectTransform& rect, const engine::Vector2& size) {
    rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
}
}  // namespace

void ReactGrowOriginalAspect::Start() {
    engine::Transform& t = transform();
    baseScale = t.localScale();
    baseLocalPosition = t.localPosition();
    // Null on an object with a plain transform; the rectangle steps are then skipped and only
    // scale and position move.
    rectTrans = dynamic_cast<engine::RectTransform*>(&t);
    if (rectTrans) baseRectSize = SizeOf(*rectTrans);
}

void ReactGrowOriginalAspect::Update() {
    engine::Transform& t = transform();
    const float dt = engine::Time::deltaTime();
    if (reactAnimTime > 0.0f) {
        const float f = ReactBounce::Factor(reactAnimTime);
        engine::Vector3 scale = t.localScale();
        scale.y = f * baseScale.y;
        t.localScale(scale);
        engine::Vector3 position = t.localPosition();
        position.y = f + baseLocalPosition.y - 1.0f;
        t.localPosition(position);
        // Both axes follow the factor: a 200 x 100 rectangle becomes 123.6 x 61.8 at 0.618.
        if (rectTrans) Resize(*rectTrans, baseRectSize * f);
        reactAnimTime -= dt * animSpeed;
    } else {
        reactAnimTime = 0.0f;
    }
    // Nothing here clears the flag, so after the first Grow the settle runs every frame, during
    // the spring too.
    if (!growing) return;
    engine::Vector3 scale = t.localScale();
    // The whole vector is damped, but only y is taken, so x and z stay as they are.
    scale.y = engine::Vector3::SmoothDamp(scale, baseScale, growVel, kSettleTime, kNoLimit, dt).y;
    t.localScale(scale);
    if (rectTrans) {
        const engine::Vector2 size = SizeOf(*rectTrans);
        // The size is read back after the spring's resize, and its width is written back
        // unchanged.
        const float height = engine::Vector2::SmoothDamp(size, baseRectSize, growRectVel, kSettleTime, kNoLimit, dt).y;
        Resize(*rectTrans, {size.x, height});
    }
}

}  // namespace TavikEngine

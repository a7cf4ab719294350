/*
 * Flies short-lived icon images across the HUD and switches the celebration particles. Both
 * ItemCollectEffect overloads start a coroutine that launches one icon, waits, and repeats;
 * LaunchIcon builds the icon, animates it and schedules its destruction, so no list of icons in
 * flight is kept. All end points pass through ScreenToLayerPoint, which turns screen pixels into
 * world points on this layer using the canvas's camera.
 */
#include "game/world/ScreenLayerUIEffects.h"

#include <utility>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

ISLE_REGISTER_TYPE(ScreenLayerUIEffects, "ScreenLayerUIEffects") {
    type.Base<TavikEngine::ScreenBase<>>().Field("celebrationParticles", &ScreenLayerUIEffects::celebrationParticles);
}

namespace {

// Icons outlive their flight by this much before they go.
constexpr float kIconLinger = 0.2f;

// A missing target gives the zero screen point, so the icon still flies instead of the routine
// failing.
engine::Vector2 ScreenPointOf(const engine::Transform* target, const engine::Camera* camera) {
    if (target == nullptr) return {};
    return engine::RectTransformUtility::WorldToScreenPoint(camera, target->position());
}

}  // namespace

// [SECTION] Flying icons ------------------------------------------------------------------

void ScreenLayerUIEffects::ItemCollectEffect(std::shared_ptr<engine::Sprite> sprite, const engine::Vector3& /*size*/,
                                             const engine::Vector2& screenPosStart, const engine::Vector2& screenPosEnd,
                                             float amount, float travelTime, float delay) {
    StartCoroutine(FlyBetweenScreenPoints(std::move(sprite), screenPosStart, screenPosEnd, amount, travelTime, delay));
}

void ScreenLayerUIEffects::ItemCollectEffect(std::shared_ptr<engine::Sprite> sprite, const engine::Vector3& /*size*/,
                                             engine::Transform* t0, engine::Camera* cam0, engine::Transform* t1,
                                             engine::Camera* cam1, float amount, float travelTime, float delay) {
    StartCoroutine(FlyBetweenObjects(std::move(sprite), t0, cam0, t1, cam1, amount, travelTime, delay));
}

// Takes its arguments by value because the routine is still running after the caller's references
// have gone. The shared sprite stays alive for the icons yet to launch.
engine::Routine ScreenLayerUIEffects::FlyBetweenScreenPoints(std::shared_ptr<engine::Sprite> sprite, engine::Vector2 start,
                                                             engine::Vector2 end, float amount, float travelTime,
                                                             float delay) {
    // Both ends are mapped once, before the first icon, so every icon flies the same path. A point
    // that can't be mapped becomes the zero vector.
    const engine::Vector3 from = ScreenToLayerPoint(start).value_or(engine::Vector3{});
    const engine::Vector3 to = ScreenToLayerPoint(end).value_or(engine::Vector3{});
    // An amount of 2.5 launches icons 0, 1 and 2, so three; zero or less launches none.
    for (int i = 0; static_cast<float>(i) < amount; ++i) {
        LaunchIcon(sprite, from, to, travelTime);
        engine::RoutineAwaiter wait = engine::WaitForSeconds(delay);
        co_await wait;
    }
}

// Holds Refs rather than raw pointers because the routine spans many frames and a target may go
// away between two icons; ScreenPointOf accepts the null that results.
engine::Routine ScreenLayerUIEffects::FlyBetweenObjects(std::shared_ptr<engine::Sprite> sprite,
                                                        engine::Ref<engine::Transform> t0, engine::Ref<engine::Camera> cam0,
                                                        engine::Ref<engine::Transform> t1, engine::Ref<engine::Camera> cam1,
                                                        float amount, float travelTime, float delay) {
    for (int i = 0; static_cast<float>(i) < amount; ++i) {
        // Mapped per icon: the target may move between icons.
        const auto from = ScreenToLayerPoint(ScreenPointOf(t0.get(), cam0.get()));
        // Two cameras are involved: the target's own takes its world position to screen pixels,
        // then the canvas's takes those pixels to a point on this layer.
        const auto to = ScreenToLayerPoint(ScreenPointOf(t1.get(), cam1.get()));
        LaunchIcon(sprite, from.value_or(engine::Vector3{}), to.value_or(engine::Vector3{}), travelTime);
        engine::RoutineAwaiter wait = engine::WaitForSeconds(delay);
        co_await wait;
    }
}

void ScreenLayerUIEffects::LaunchIcon(const std::shared_ptr<engine::Sprite>& sprite, const engine::Vector3& start,
                                      const engine::Vector3& end, float travelTime) {
    engine::SceneObject* icon = engine::SceneObject::CreateWith<engine::RectTransform>("ItemCollectEffect");
    // Parented before scale and position are set, so both are applied in the icon's final place
    // under the layer.
    icon->transform().SetParent(&transform(), false);
    auto* image = icon->AddComponent<engine::Image>();
    image->sprite(sprite);
    image->raycastTarget(false);  // an icon crossing a slot must not catch its touches
    engine::Transform& t = icon->transform();
    t.localScale(engine::Vector3::zero());
    t.position(start);
    // Stays outside the sequence so that growing overlaps the start of the flight. The shrink is
    // appended to the sequence and so begins only on arrival.
    engine::DOScale(t, engine::Vector3::one(), ICON_SCALE_SECONDS);
    engine::Tweens::CreateSequence()
        .Append(engine::DOMove(t, end, travelTime))
        .Append(engine::DOScale(t, engine::Vector3::zero(), ICON_SCALE_SECONDS))
        .SetTarget(&t);
    // With a travel time of 0.2 s the icon arrives at 0.2, has shrunk away by 0.3 and is destroyed
    // at 0.4. kIconLinger must stay above ICON_SCALE_SECONDS, or the icon would vanish while still
    // shrinking.
    engine::Destroy(icon, travelTime + kIconLinger);
}

std::optional<engine::Vector3> ScreenLayerUIEffects::ScreenToLayerPoint(const engine::Vector2& screenPoint) const {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform());
    // The mapping needs a rectangle, so a layer with a plain transform yields nothing and the
    // flying routines fall back to the zero vector.
    if (rect == nullptr) return std::nullopt;
    return engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, screenPoint, CanvasCamera());
}

engine::Camera* ScreenLayerUIEffects::CanvasCamera() const {
    // Overlay canvases map screen pixels without a camera; eventCamera says which case this is.
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true);
    // The root canvas decides, so a layer inside a nested canvas uses the outermost one's camera.
    // No canvas at all gives null.
    return canvas != nullptr ? canvas->rootCanvas()->eventCamera() : nullptr;
}

// [SECTION] Celebration -------------------------------------------------------------------

void ScreenLayerUIEffects::SetCelebrationParticles(bool enableEmission) {
    for (const engine::Ref<engine::ParticleSystem>& effect : celebrationParticles) {
        // An empty entry in the scene list is passed over so the remaining effects still switch.
        if (!effect) continue;
        if (enableEmission) {
            effect->Play();
        } else {
            effect->Stop();
        }
    }
}

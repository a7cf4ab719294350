/*
 * Works out how many pickups a reward bursts into, throws them onto a ring in the world, and
 * places icons on a HUD plane. World points and HUD elements both go through screen coordinates to
 * reach that plane, so icons made with MakeIcon can share one parent and one space. The functions
 * keep no state of their own; they look up the HUD layers and the main camera on each call and
 * return an empty result when a needed one is absent.
 */
#include "game/world/RewardBurstMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/Easing.h"
#include "game/world/ScreenLayerCurrency.h"
#include "game/world/ScreenLayerUIEffects.h"

namespace {

// Delay between neighbouring pickups: index 4 starts 4 * 0.025 = 0.1 seconds after index 0.
constexpr float kStaggerSeconds = 0.025f;

// Icons cross the HUD's effects layer; without one, the currency layer's own rectangle.
engine::RectTransform* IconPlane() {
    // Tried in order: the effects layer's rectangle, the currency layer's own, then the currency
    // layer's safe rectangle. The casts yield null when a layer's transform is not a rectangle,
    // which moves on to the next choice.
    if (ScreenLayerUIEffects* effects = ScreenLayerUIEffects::_pInstance()) {
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&effects->transform())) return rect;
    }
    ScreenLayerCurrency* layer = ScreenLayerCurrency::_pInstance();
    if (layer == nullptr) return nullptr;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&layer->transform())) return rect;
    return layer->_pScreenSafeRect();
}

const engine::Camera* IconCamera() {
    ScreenLayerCurrency* layer = ScreenLayerCurrency::_pInstance();
    engine::Canvas* canvas = layer != nullptr ? layer->GetCanvas() : nullptr;
    // An overlay canvas is drawn straight to the screen, so the conversions take a null camera for
    // it; other modes need the canvas's own camera.
    if (canvas == nullptr || canvas->renderMode() == engine::RenderMode::ScreenSpaceOverlay) return nullptr;
    return canvas->worldCamera();
}

}  // namespace

float RewardBurstMotion::RingCount(double value, int share, float maxCount) {
    // A share below 1 counts as 1, which avoids dividing by zero. The result may be fractional: 7
    // at a share of 2 gives 3.5, and 250 at a share of 10 with a maximum of 20 gives 20. maxCount
    // must be at least 1 for the clamp to be valid.
    const float count = static_cast<float>(value / std::max(1, share));
    return std::clamp(count, 1.0f, maxCount);
}

int RewardBurstMotion::PickupCount(double value, int share, float maxCount) {
    // Rounds up so that the remainder gets a pickup too: a ring count of 3.5 makes 4 pickups.
    return static_cast<int>(std::ceil(RingCount(value, share, maxCount)));
}

engine::SceneObject* RewardBurstMotion::ThrowOutPickup(const engine::Template& pickup, const engine::Vector3& centre,
                                                       int index, float ringCount, float landDistance,
                                                       float jumpPower, int jumps, float duration) {
    // Subtracting one centres the sum of the two values, so starts cluster near the centre and
    // large offsets are rare; two values of 0.5 give no offset at all.
    const float r = engine::Random::value() + engine::Random::value() - 1.0f;
    const engine::Vector3 s = engine::Random::insideUnitSphere();
    const engine::Vector3 start = centre + engine::Vector3{r * jumpPower * s.x, 1.5f * r * jumpPower * s.y, r * jumpPower * s.z};
    engine::SceneObject* object = engine::Instantiate(pickup, start, engine::Quaternion::identity());
    if (object == nullptr) return nullptr;
    // Spreads the landing points by angle around the vertical axis. With a ring count of 4,
    // indices 0 to 3 land at 0, 90, 180 and 270 degrees; a fractional count of 3.5 steps by about
    // 103 degrees, so the last gap is narrower.
    const engine::Vector3 direction =
        engine::Quaternion::Euler(0.0f, static_cast<float>(index) * 360.0f / ringCount, 0.0f) * engine::Vector3::forward();
    const engine::Vector3 land = centre + direction * landDistance;
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    sequence.Append(engine::DOJump(object->transform(), land, jumpPower, jumps, duration));
    sequence.SetDelay(static_cast<float>(index) * kStaggerSeconds);
    return object;
}

engine::Transform* RewardBurstMotion::IconParent() { return IconPlane(); }

std::optional<engine::Vector3> RewardBurstMotion::WorldToIconPlane(const engine::Vector3& worldPoint) {
    engine::RectTransform* plane = IconPlane();
    engine::Camera* camera = engine::Camera::main();
    if (plane == nullptr || camera == nullptr) return std::nullopt;
    // The world point is seen through the main camera, but the way back from the screen uses the
    // HUD canvas's camera, since the plane belongs to that canvas.
    const engine::Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    return engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*plane, {screen.x, screen.y}, IconCamera());
}

std::optional<engine::Vector3> RewardBurstMotion::HudToIconPlane(const engine::Transform& hudElement) {
    engine::RectTransform* plane = IconPlane();
    if (plane == nullptr) return std::nullopt;
    // Here both conversions use the canvas camera, because the element and the plane are both on
    // the HUD.
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(IconCamera(), hudElement.position());
    return engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*plane, screen, IconCamera());
}

engine::SceneObject* RewardBurstMotion::MakeIcon(const std::shared_ptr<engine::Sprite>& sprite, float scale,
                                                 const engine::Vector3& point) {
    engine::SceneObject* icon = engine::SceneObject::CreateWith<engine::RectTransform>("ItemCollectEffect");
    if (engine::Transform* parent = IconParent()) icon->transform().SetParent(parent, false);
    auto* image = icon->AddComponent<engine::Image>();
    image->sprite(sprite);
    image->raycastTarget(false);  // a picture only: a finger coming down on it belongs to the joystick below
    icon->transform().localScale(engine::Vector3::one() * scale);
    // Position is set after parenting, so the icon ends up on the given point whatever the
    // parent's own placement.
    icon->transform().position(point);
    return icon;
}

float RewardBurstMotion::FlightWeight(float t) {
    // The squared weight moves the flight from a plain ease-out to an elastic one: at t = 0.5 the
    // elastic curve counts 0.25 and the other 0.75. Capping m at 1 keeps the second weight from
    // going negative when t runs past the end.
    const float m = std::min(t, 1.0f);
    const float elastic = Easing::Ease(Easing::EaseType::EaseOutElastic, t, 1.0f, 0.0f, 1.0f);
    const float quad = Easing::Ease(Easing::EaseType::EaseOut, t, 1.0f, 0.0f, 1.0f);
    return m * m * elastic + (1.0f - m * m) * quad;
}

#pragma once
// What the coin and experience bursts share: the ring throw-out of their pickups and the
// icon flight's points and easing across the HUD.

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
class Sprite;
class Template;
class Transform;
}  // namespace engine

class RewardBurstMotion {
public:
    /// Pickup count for a value in shares: value / share clamped to 1..maxCount, rounded up.
    [[nodiscard]] static int PickupCount(double value, int share, float maxCount);
    /// The count before rounding, which spaces the ring.
    [[nodiscard]] static float RingCount(double value, int share, float maxCount);

    /// Makes pickup `index` of `ringCount` at a random spot around `centre` and jumps it to its
    /// ring point `landDistance` away; null without a template.
    static engine::SceneObject* ThrowOutPickup(const engine::Template& pickup, const engine::Vector3& centre,
                                               int index, float ringCount, float landDistance, float jumpPower,
                                               int jumps, float duration);

    /// The object flying icons are parented to (the HUD's effects layer), or null without a HUD.
    [[nodiscard]] static engine::Transform* IconParent();
    /// A world point seen by the main camera, as a point in the icon parent's plane.
    [[nodiscard]] static std::optional<engine::Vector3> WorldToIconPlane(const engine::Vector3& worldPoint);
    /// A HUD element's position as a point in the icon parent's plane.
    [[nodiscard]] static std::optional<engine::Vector3> HudToIconPlane(const engine::Transform& hudElement);
    /// Makes an icon of `sprite` named "ItemCollectEffect" at `point` under the icon parent.
    static engine::SceneObject* MakeIcon(const std::shared_ptr<engine::Sprite>& sprite, float scale,
                                         const engine::Vector3& point);
    /// The flight's blend from start (1) to end (0) at time left `t`.
    [[nodiscard]] static float FlightWeight(float t);
};

#pragma once
// The HUD layer that flying icons cross (item pickups, quest hand-ins, the reward bursts'
// icons) and that holds the celebration particle effects.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Sprite.h"
#include "presentation/ScreenBase.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class ScreenLayerUIEffects : public TavikEngine::ScreenBase<ScreenLayerUIEffects> {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenLoading] ";

    /// Flies ceil(amount) icons of `sprite` from one screen point to another (pixels), one
    /// every `delay` seconds, each `travelTime` seconds on the way. `size` is not used.
    void ItemCollectEffect(std::shared_ptr<engine::Sprite> sprite, const engine::Vector3& size,
                           const engine::Vector2& screenPosStart, const engine::Vector2& screenPosEnd, float amount,
                           float travelTime = 0.2f, float delay = 0.05f);
    /// As above between two world objects seen through their cameras; each icon takes the
    /// objects' screen points as it starts, so a moving target is followed.
    void ItemCollectEffect(std::shared_ptr<engine::Sprite> sprite, const engine::Vector3& size, engine::Transform* t0,
                           engine::Camera* cam0, engine::Transform* t1, engine::Camera* cam1, float amount,
                           float travelTime = 0.2f, float delay = 0.05f);
    /// Plays (true) or stops (false) every celebration effect.
    void SetCelebrationParticles(bool enableEmission);
    /// The world point in this layer's rectangle under `screenPoint`, through the camera of the
    /// canvas above the layer; nothing when the point can't be mapped.
    [[nodiscard]] std::optional<engine::Vector3> ScreenToLayerPoint(const engine::Vector2& screenPoint) const;

    // --- Scene data ---
    std::vector<engine::Ref<engine::ParticleSystem>> celebrationParticles;

    /// Seconds an icon takes to grow in and to shrink away.
    static constexpr float ICON_SCALE_SECONDS = 0.1f;

private:
    engine::Routine FlyBetweenScreenPoints(std::shared_ptr<engine::Sprite> sprite, engine::Vector2 start, engine::Vector2 end,
                                           float amount, float travelTime, float delay);
    engine::Routine FlyBetweenObjects(std::shared_ptr<engine::Sprite> sprite, engine::Ref<engine::Transform> t0,
                                      engine::Ref<engine::Camera> cam0, engine::Ref<engine::Transform> t1,
                                      engine::Ref<engine::Camera> cam1, float amount, float travelTime, float delay);
    /// One icon from `start` to `end` (layer world points).
    void LaunchIcon(const std::shared_ptr<engine::Sprite>& sprite, const engine::Vector3& start, const engine::Vector3& end,
                    float travelTime);
    [[nodiscard]] engine::Camera* CanvasCamera() const;
};

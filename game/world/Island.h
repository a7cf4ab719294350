#pragma once
// An island the helicopters fly to: its landing points come from the world bounds of its
// landing-area mesh.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class MeshRenderer;
}

class Island : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ParticleManager] ";

    /// A walkable point near the bounds' centre within the diagonal x `radiusFrac` (1 without a mesh).
    [[nodiscard]] engine::Vector3 GetSafeLandingPoint(float radiusFrac = 0.18f) const;
    [[nodiscard]] engine::Vector3 GetIslandTutorialLandingPos() const;
    [[nodiscard]] engine::Vector3 GetIslandTutorialPos() const;
    /// The bounds' size, or (1, 1, 1) without a mesh.
    [[nodiscard]] engine::Vector3 GetSize() const;

    // --- Scene data ---
    engine::Ref<engine::MeshRenderer> meshRenderer;
    int numberOfOpponents = 1;
};

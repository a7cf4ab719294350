#pragma once
// How a collider's surface meets another: friction and bounciness, and how two surfaces'
// values are combined. When both sides name different modes the higher one in the list wins
// (Average < Minimum < Multiply < Maximum).
//
// Colliders left with the default material keep the physics library's own combination (the
// product of 0.6 and 0.6, no bounce), so content made before materials feels the same.

#include "engine/core/Reflection.h"

namespace engine {

enum class PhysicsMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

class PhysicsMaterial {
public:
    /// Resistance to sliding. [Limit: >= 0] [Usual: 0.6]
    float friction = 0.6f;
    /// Share of the speed kept when bouncing off. [Limit: 0..1] [Usual: 0]
    float bounciness = 0.0f;
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

    [[nodiscard]] bool IsDefault() const;
    /// The value for a contact between `a` and `b` under the winning mode of `modeA` and `modeB`.
    [[nodiscard]] static float Combine(float a, PhysicsMaterialCombine modeA, float b, PhysicsMaterialCombine modeB);

    friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;
};

/// Scene data sets a material as {"friction": 0.2, "bounceCombine": 3, ...}.
template <>
struct VariantTraits<PhysicsMaterial> : PlainStructTraits<PhysicsMaterial> {};

}  // namespace engine

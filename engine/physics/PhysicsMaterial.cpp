/*
 * Exposes the material's fields to reflection and merges two surfaces' values into one contact
 * value. The world's contact callback calls Combine separately for friction and bounce, and skips
 * it when both materials are default.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

#include "engine/core/Reflection.h"

namespace engine {

ISLE_REGISTER_TYPE(PhysicsMaterial, "engine.PhysicsMaterial") {
    type.Field("friction", &PhysicsMaterial::friction)
        .Field("bounciness", &PhysicsMaterial::bounciness)
        .Field("frictionCombine", &PhysicsMaterial::frictionCombine)
        .Field("bounceCombine", &PhysicsMaterial::bounceCombine);
}

bool PhysicsMaterial::IsDefault() const { return *this == PhysicsMaterial{}; }

float PhysicsMaterial::Combine(float a, PhysicsMaterialCombine modeA, float b, PhysicsMaterialCombine modeB) {
    // The enumerators' numeric order decides: 0.6 with Average against 0.2 with Minimum uses
    // Minimum and gives 0.2.
    switch (std::max(modeA, modeB)) {
        case PhysicsMaterialCombine::Average: return (a + b) * 0.5f;
        case PhysicsMaterialCombine::Minimum: return std::min(a, b);
        case PhysicsMaterialCombine::Multiply: return a * b;
        case PhysicsMaterialCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

}  // namespace engine

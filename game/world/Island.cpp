/*
 * Turns the world bounds of one mesh into landing and tutorial positions, reading the bounds on
 * each call so that the results follow the mesh. The safe landing point is picked at random by
 * Player's navmesh search, while the two tutorial points are fixed fractions of the box. Without a
 * mesh the queries fall back to the object's own position or a unit size.
 */
#include "game/world/Island.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/Player.h"

ISLE_REGISTER_TYPE(Island, "Island") {
    type.Base<engine::Behaviour>()
        .Field("meshRenderer", &Island::meshRenderer)
        .Field("numberOfOpponents", &Island::numberOfOpponents);
}

engine::Vector3 Island::GetSafeLandingPoint(float radiusFrac) const {
    if (!meshRenderer) return Player::GetRandomNavmeshPosition(transform().position(), 1.0f);
    const engine::Bounds bounds = meshRenderer->bounds();
    return Player::GetRandomNavmeshPosition(bounds.center(), bounds.size().magnitude() * radiusFrac);
}

engine::Vector3 Island::GetIslandTutorialLandingPos() const {
    if (!meshRenderer) return transform().position();
    const engine::Bounds bounds = meshRenderer->bounds();
    // The weights add up to 1: x bounds of 0 and 100 give x = 61.8, on the box's min z side.
    return {bounds.min().x * 0.382f + bounds.max().x * 0.618f, bounds.size().y * 0.5f, bounds.min().z};
}

engine::Vector3 Island::GetIslandTutorialPos() const {
    if (!meshRenderer) return transform().position();
    const engine::Bounds bounds = meshRenderer->bounds();
    return {bounds.min().x * 0.82f + bounds.max().x * 0.18f, bounds.size().y * 0.5f, bounds.max().z};
}

engine::Vector3 Island::GetSize() const {
    if (!meshRenderer) return {1.0f, 1.0f, 1.0f};
    return meshRenderer->bounds().size();
}

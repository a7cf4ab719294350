/*
 * Holds the global physics settings in one struct and forwards changes to the world only if it
 * already exists. Gravity set earlier still counts, because the PhysicsWorld constructor reads it.
 * Ignored layer pairs are bits in a symmetric 32 by 32 matrix, which the world's pair filter reads
 * through LayersCollide.
 */
#include "engine/physics/Physics.h"

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
struct Settings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = false;
    std::uint32_t ignore[LayerMask::kLayerCount] = {};  ///< bit b of ignore[a]: a and b pass through
};

Settings& S() {
    static Settings settings;
    return settings;
}
const bool s_registered = Statics::Register([] { S() = Settings{}; });

bool ValidLayer(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }
}  // namespace

bool detail::PhysicsWorld::LayersCollide(int a, int b) {
    // An invalid layer counts as colliding; the check also keeps the array index and the shift in
    // range.
    if (!ValidLayer(a) || !ValidLayer(b)) return true;
    return (S().ignore[a] & (1u << b)) == 0;
}

Vector3 Physics::gravity() { return S().gravity; }

void Physics::gravity(const Vector3& value) {
    S().gravity = value;
    if (auto* world = detail::PhysicsWorld::Peek()) world->ApplyGravity(value);
}

bool Physics::queriesHitTriggers() { return S().queriesHitTriggers; }
void Physics::queriesHitTriggers(bool value) { S().queriesHitTriggers = value; }
bool Physics::autoSyncTransforms() { return S().autoSyncTransforms; }
void Physics::autoSyncTransforms(bool value) { S().autoSyncTransforms = value; }

void Physics::SyncTransforms() {
    if (auto* world = detail::PhysicsWorld::Peek()) world->SyncTransforms();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("IgnoreLayerCollision: layers must be in 0..31 (got " + std::to_string(layer1) + ", " +
                   std::to_string(layer2) + ")");
        return;
    }
    Settings& s = S();
    const bool was = (s.ignore[layer1] & (1u << layer2)) != 0;
    // Refiltering takes every object out of the world and adds it again, so an unchanged setting
    // stops here.
    if (was == ignore) return;
    if (ignore) {
        // Both rows are written so that the order of the layers does not matter. Ignoring 2 and 5
        // sets bit 5 of ignore[2] and bit 2 of ignore[5].
        s.ignore[layer1] |= 1u << layer2;
        s.ignore[layer2] |= 1u << layer1;
    } else {
        s.ignore[layer1] &= ~(1u << layer2);
        s.ignore[layer2] &= ~(1u << layer1);
    }
    // Bullet consults the filter when a pair forms, so pairs that already overlap would keep the
    // old rule without this.
    if (auto* world = detail::PhysicsWorld::Peek()) world->RefilterAll();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return (S().ignore[layer1] & (1u << layer2)) != 0;
}

}  // namespace engine

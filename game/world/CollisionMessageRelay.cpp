/*
 * Turns six physics callbacks into three configurable messages. Each callback picks the method
 * name for its phase and the other object, and Relay sends them up the hierarchy.
 */
#include "game/world/CollisionMessageRelay.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

ISLE_REGISTER_TYPE(CollisionMessageRelay, "CollisionMessageRelay") {
    type.Base<engine::Behaviour>()
        .Field("onEnter", &CollisionMessageRelay::onEnter)
        .Field("onStay", &CollisionMessageRelay::onStay)
        .Field("onExit", &CollisionMessageRelay::onExit);
}

void CollisionMessageRelay::Relay(const std::string& methodName, engine::SceneObject* other) {
    // An empty name has no receiver; sending it would only look for one.
    if (methodName.empty()) return;
    // Passes the other object as its engine::Object base, which is what a receiving method gets as
    // its argument. Having no receiver is allowed, so a name can be set before anything above
    // listens to it.
    sceneObject().SendMessageUpwards(methodName, engine::Variant(static_cast<const engine::Object*>(other)),
                                     engine::SendMessageOptions::DontRequireReceiver);
}

// Solid contacts and triggers share the same three names, so a receiver can't tell from the call
// which kind of contact it was.
void CollisionMessageRelay::OnCollisionEnter(const engine::Collision& collision) { Relay(onEnter, collision.gameObject); }
void CollisionMessageRelay::OnCollisionStay(const engine::Collision& collision) { Relay(onStay, collision.gameObject); }
void CollisionMessageRelay::OnCollisionExit(const engine::Collision& collision) { Relay(onExit, collision.gameObject); }
void CollisionMessageRelay::OnTriggerEnter(engine::Collider& other) { Relay(onEnter, &other.sceneObject()); }
void CollisionMessageRelay::OnTriggerStay(engine::Collider& other) { Relay(onStay, &other.sceneObject()); }
void CollisionMessageRelay::OnTriggerExit(engine::Collider& other) { Relay(onExit, &other.sceneObject()); }

#pragma once
// Passes this object's contacts on by method name to the object and its ancestors, with the
// other object as the argument: a trigger volume tells its owner who came, stayed and left.

#include <string>

#include "engine/core/Behaviour.h"

namespace engine { class SceneObject; }

class CollisionMessageRelay : public engine::Behaviour {
public:
    std::string onEnter;  ///< Method called on enter; empty sends nothing.
    std::string onStay;
    std::string onExit;

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Relay(const std::string& methodName, engine::SceneObject* other);
};

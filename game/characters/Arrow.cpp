/*
 * Keeps a pointer at a fixed offset from its parent, turned towards a target, and hides it once
 * the target is near. SetTarget, Show and LateUpdate all go through Place, which decides position
 * and visibility together.
 */
#include "game/characters/Arrow.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

ISLE_REGISTER_TYPE(Arrow, "Arrow") {
    type.Base<engine::Behaviour>()
        .Field("target", &Arrow::target)
        .Method("Show", &Arrow::Show)
        .Method("Hide", &Arrow::Hide);
}

void Arrow::SetTarget(engine::Transform* newTarget) {
    target = newTarget;
    Place();
}

// Place runs after activation and so has the last word: a target within HIDE_DISTANCE hides the
// arrow again at once.
void Arrow::Show() {
    sceneObject().SetActive(true);
    Place();
}

void Arrow::Hide() { sceneObject().SetActive(false); }

void Arrow::LateUpdate() { Place(); }

void Arrow::Place() {
    if (!target) return;
    engine::Transform& t = transform();
    // Taking the arrow's own height keeps the measured distance horizontal.
    const engine::Vector3 aim{target->position().x, t.position().y, target->position().z};
    const engine::Vector3 d = aim - t.position();
    if (d.magnitude() > HIDE_DISTANCE) {
        const engine::Vector3 origin = t.parent() != nullptr ? t.parent()->position() : t.position();
        t.position(origin + d.normalized() * OFFSET);
        sceneObject().SetActive(true);
    } else {
        Hide();
    }
    t.LookAt(aim, engine::Vector3::up());
}

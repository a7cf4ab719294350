/*
 * Both trigger callbacks look up the guest behind the collider and write its area type directly. A
 * guest holds a single value, so entering a second volume overwrites the first.
 */
#include "game/characters/AreaPerimiter.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/characters/DatingAI.h"

ISLE_REGISTER_TYPE(AreaPerimiter, "AreaPerimiter") {
    type.Base<engine::Behaviour>().Field("_areaType", &AreaPerimiter::_areaType);
}

namespace {
// The object itself is tried before its children; null means the collider belongs to no guest, and
// both callbacks must allow for that.
DatingAI* GuestOf(const engine::Collider& other) {
    engine::SceneObject& object = other.sceneObject();
    if (DatingAI* guest = object.GetComponent<DatingAI>()) return guest;
    return object.GetComponentInChildren<DatingAI>();
}
}  // namespace

void AreaPerimiter::OnTriggerEnter(engine::Collider& other) {
    engine::Log::Info("AreaPerimiter DatingAI OnTriggerEnter:" + other.sceneObject().tag() + "_areaType:" +
                      std::string(DatingAI::AreaTypeName(_areaType)));
    DatingAI* guest = GuestOf(other);
    if (guest == nullptr) {
        engine::Log::Info("AreaPerimiter DatingAI NULL");
        return;
    }
    guest->_areaType = _areaType;
}

// A guest who steps from volume A into an overlapping B of another type already carries B's type
// when A's exit arrives, so it is kept.
void AreaPerimiter::OnTriggerExit(engine::Collider& other) {
    DatingAI* guest = GuestOf(other);
    // Overlapping perimeters: only the one the guest last entered may clear it.
    if (guest != nullptr && guest->_areaType == _areaType) guest->_areaType = DatingAI::AreaType::Default;
}

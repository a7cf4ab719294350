#pragma once
// Small clubs built in code for the guest tests: a walkable floor, couple points and guests
// made from the shipped guest body and models.

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/Couple.h"
#include "game/characters/DatingAI.h"
#include "game/characters/GuestManager.h"
#include "game/characters/Seat.h"

namespace club_test {

inline void UseShippedContent() { engine::Application::dataPath(ISLE_ASSETS_DIR); }

/// A floor slab with its top at y = 0.08 (the floor height) and a navigation mesh over it.
inline engine::SceneObject* AddFloor(float size = 40.0f) {
    engine::SceneObject* level = engine::SceneObject::Create("Level");
    level->AddComponent<engine::NavMeshSurface>()->collectObjects(engine::NavMeshSurface::CollectObjects::Children);
    engine::SceneObject* slab = engine::SceneObject::Create("Floor");
    slab->SetParent(level);
    slab->transform().position({0.0f, -0.42f, 0.0f});
    slab->AddComponent<engine::BoxCollider>()->size({size, 1.0f, size});
    return level;
}

inline Seat* AddSeat(engine::SceneObject* parent, const std::string& name, const engine::Vector3& local, float yaw) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    object->SetParent(parent);
    object->tag("SeatEmpty");
    object->transform().localPosition(local);
    object->transform().localEulerAngles({0.0f, yaw, 0.0f});
    return object->AddComponent<Seat>();
}

/// A couple point at `position` with seats 0.85 to either side, facing each other.
inline Couple* AddCouple(const engine::Vector3& position, bool active = true) {
    engine::SceneObject* object = engine::SceneObject::Create("Couple");
    object->transform().position(position);
    auto* couple = object->AddComponent<Couple>();
    couple->_seatA = AddSeat(object, "SeatA", {-0.85f, 0.0f, 0.0f}, 90.0f);
    couple->_seatB = AddSeat(object, "SeatB", {0.85f, 0.0f, 0.0f}, -90.0f);
    couple->_seatA->_parentCoupleArea = couple;
    couple->_seatB->_parentCoupleArea = couple;
    object->SetActive(active);
    return couple;
}

/// A guest body with a model, initialised as the pool does it and left inactive.
inline DatingAI* MakeGuest(bool male = true, const std::string& modelPath = "") {
    engine::SceneObject* body = engine::Instantiate(*engine::Resources::LoadTemplate("Templates/Guest"));
    const std::string path = !modelPath.empty() ? modelPath : (male ? "Guests/Male/Surfer" : "Guests/Female/Sundress");
    engine::SceneObject* model = engine::Instantiate(*engine::Resources::LoadTemplate(path), &body->transform());
    model->transform().localScale(model->transform().localScale() * 4.0f);
    auto* guest = body->GetComponent<DatingAI>();
    guest->Init(model, male, model->CompareTag("DemonGuest"));
    return guest;
}

inline GuestManager* AddManager(const engine::Vector3& position = {}) {
    engine::SceneObject* object = engine::SceneObject::Create("GuestManager");
    object->transform().position(position);
    auto* manager = object->AddComponent<GuestManager>();
    manager->_genericBaseGuest = engine::Resources::LoadTemplate("Templates/Guest");
    return manager;
}

}  // namespace club_test

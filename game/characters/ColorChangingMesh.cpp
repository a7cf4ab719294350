/*
 * Recolours the renderers found on an object by writing their materials' _Color, and remembers who
 * painted it. A contact in the trigger starts ApplyTint, which checks the state of the match, sets
 * the colour, plays the feedback, reports the object to OpponentManager and then holds
 * _changingColor for the length of the tint. Start has to gather the renderers and give them their
 * own materials before a tint can show.
 */
#include "game/characters/ColorChangingMesh.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/ReactBounce.h"
#include "services/HapticManager.h"
#include "game/characters/Opponent.h"
#include "game/characters/OpponentManager.h"
#include "game/characters/Player.h"
#include "game/world/LevelChunk.h"
#include "game/world/ParticleManager.h"

ISLE_REGISTER_TYPE(ColorChangingMesh, "ColorChangingMesh") {
    type.Base<engine::Behaviour>().Field("reactBounce", &ColorChangingMesh::reactBounce);
}

namespace {
constexpr engine::Color kPaintRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kContactTintTime = 1.0f;
constexpr float kClearTime = 0.125f;
constexpr float kEffectLife = 3.0f;
}  // namespace

void ColorChangingMesh::Start() {
    _meshRends.clear();
    for (engine::MeshRenderer* rend : sceneObject().GetComponentsInChildren<engine::MeshRenderer>()) _meshRends.emplace_back(rend);
    if (_meshRends.empty()) {
        for (engine::MeshRenderer* rend : sceneObject().GetComponents<engine::MeshRenderer>()) _meshRends.emplace_back(rend);
    }
    // Own material instances, so one object's tint never reaches another sharing the material.
    for (const engine::Ref<engine::MeshRenderer>& rend : _meshRends) {
        if (rend) rend->sharedMaterials(rend->materials());
    }
    ClearColor(true);
}

// Only the hue of the input survives: pure red comes out as (0.618, 0, 0) with alpha 1.
engine::Color ColorChangingMesh::GetAdjustedColorForObjTinting(const engine::Color& chunkCol) {
    float h = 0.0f, s = 0.0f, v = 0.0f;
    engine::Color::RGBToHSV(chunkCol, h, s, v);
    engine::Color adjusted = engine::Color::HSVToRGB(h, 1.0f, 0.618f);
    adjusted.a = 1.0f;
    return adjusted;
}

void ColorChangingMesh::ClearColor(bool force) {
    // The owner is dropped here because a forced ApplyTint returns before it touches _colorID.
    _colorID = -1;
    StartCoroutine(ApplyTint(GREY, kClearTime, force));
}

// Works on staying rather than entering, so a painter already inside when the match opens or a
// tint ends is still picked up.
void ColorChangingMesh::OnTriggerStay(engine::Collider& other) {
    engine::Log::Info("ColorChangingMesh OnTriggerStay: " + other.sceneObject().name());
    if (_changingColor || !other.sceneObject().CompareTag("Player")) return;
    const Player* painter = other.sceneObject().GetComponent<Player>();
    if (painter == nullptr) painter = other.sceneObject().GetComponent<Opponent>();
    if (painter == nullptr) {
        engine::Log::Error("ColorChangingMesh: " + other.sceneObject().name() +
                               " is tagged Player but has no Player or Opponent; skipped",
                           this);
        return;
    }
    // Stored before the routine starts, since ApplyTint copies it into _colorID. A painter who
    // already owns the object starts no new tint.
    _lastPlayerIndex = painter->_playerIndex;
    if (_lastPlayerIndex != _colorID) StartCoroutine(ApplyTint(GetAdjustedColorForObjTinting(kPaintRed), kContactTintTime, false));
}

engine::Routine ColorChangingMesh::ApplyTint(engine::Color destCol, float changeTime, bool force) {
    // Painting is open only from the start of the match to its result.
    if (!force && (!OpponentManager::OPPONENTS_ADDED || OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS ||
                   OpponentManager::PLAYERS_RETURN_TO_HUB)) {
        // A refused tint leaves colour, owner and _changingColor as they were, so a later contact
        // can try again.
        co_return;
    }
    engine::Log::Info("ApplyTint");
    _changingColor = !_meshRends.empty();
    // A forced colour is used as given, which makes the reset exactly GREY; other colours go
    // through LevelChunk first.
    const engine::Color applied = force ? destCol : LevelChunk::GetChunkColorForObjTinting(destCol);
    bool coloured = false;
    for (const engine::Ref<engine::MeshRenderer>& rend : _meshRends) {
        if (!rend) continue;
        for (const std::shared_ptr<engine::Material>& material : rend->sharedMaterials()) {
            if (material == nullptr || !material->HasProperty("_Color")) continue;
            material->SetColor("_Color", applied);
            coloured = true;
        }
    }
    // Ends here when no material took the colour or the tint was forced, so neither plays feedback
    // or is reported as painted.
    if (!coloured || force) {
        _changingColor = false;
        co_return;
    }
    TavikEngine::HapticManager::DoHaptic(TavikEngine::eHapticType::MEDIUM_IMPACT);
    if (engine::Template* effect = ParticleManager::Get_ColorChangeFX()) {
        if (engine::SceneObject* fx = engine::Instantiate(*effect, transform().position() + engine::Vector3::up(), engine::Quaternion::identity())) {
            engine::Destroy(fx, kEffectLife);
        }
    }
    if (reactBounce) reactBounce->Bounce();
    OpponentManager::AddObjChangedColor(this);
    // Set only after a material was coloured, so a tint that could not show gives the object no
    // owner.
    _colorID = _lastPlayerIndex;
    engine::RoutineAwaiter wait = engine::WaitForSeconds(changeTime);
    // The colour is already on; the wait only keeps contacts out, for 1 s after a painter's touch.
    co_await wait;
    _changingColor = false;
}

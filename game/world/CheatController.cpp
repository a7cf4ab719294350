/*
 * Keeps a set of tuning values on a scene object and lets other code read them through static
 * getters. Plain getters go through Values(), which picks the live object or a default one; the
 * two curve getters need the live object, because their curves are built in Awake. Update flips
 * the two switches on key presses, and LateUpdate pushes the zoom override to the camera while it
 * is on.
 */
#include "game/world/CheatController.h"

#include <limits>

#include "engine/core/Reflection.h"
#include "engine/base/Statics.h"
#include "engine/input/Input.h"
#include "game/characters/CameraManager.h"

ISLE_REGISTER_TYPE(CheatController, "CheatController") {
    type.Base<engine::Behaviour>()
        .Field("_MATCH_OVERRIDE", &CheatController::_MATCH_OVERRIDE)
        .Field("ZOOM_OVERRIDE", &CheatController::ZOOM_OVERRIDE)
        .Field("ZOOM_AMOUNT", &CheatController::ZOOM_AMOUNT)
        .Field("HORIZONTAL_BIAS", &CheatController::HORIZONTAL_BIAS)
        .Field("VERTICAL_BIAS", &CheatController::VERTICAL_BIAS)
        .Field("ZOOM_TOGGLE_KEY", &CheatController::ZOOM_TOGGLE_KEY)
        .Field("FIXED_CAMERA", &CheatController::FIXED_CAMERA)
        .Field("FIXED_CAMERA_KEY", &CheatController::FIXED_CAMERA_KEY)
        .Field("enableExperimentalChunkRevealModifier", &CheatController::enableExperimentalChunkRevealModifier)
        .Field("startHeightOffset", &CheatController::startHeightOffset)
        .Field("riseAndFallAmount", &CheatController::riseAndFallAmount)
        .Field("bounceAmount", &CheatController::bounceAmount)
        .Field("tightness", &CheatController::tightness)
        .Field("delay", &CheatController::delay)
        .Field("chunkUnlockTime", &CheatController::chunkUnlockTime)
        .Field("chunkUnlockParticleTime", &CheatController::chunkUnlockParticleTime)
        .Field("bypassSaveChunkUnlocked", &CheatController::bypassSaveChunkUnlocked)
        .Field("overshootCurve", &CheatController::overshootCurve)
        .Field("bounceCurve", &CheatController::bounceCurve)
        .Method("UpdateState", &CheatController::UpdateState);
}

namespace {
// Gives the engine's statics registry a callback that empties the instance reference. The constant
// exists so that the registration runs during static initialisation.
const bool s_registered = engine::Statics::Register([] { CheatController::_instance = nullptr; });
}  // namespace

// The fallback is built on the first call and shared afterwards, so the member initialisers in the
// header are the defaults seen without a live object. It never goes through Awake.
const CheatController& CheatController::Values() {
    static const CheatController defaults;
    return _instance ? *_instance : defaults;
}

// Keeps the keys in list order; an empty list gives a curve without keys.
engine::AnimationCurve CheatController::MakeCurve(const std::vector<engine::Vector4>& keys) {
    std::vector<engine::Keyframe> frames;
    frames.reserve(keys.size());
    for (const engine::Vector4& k : keys) frames.emplace_back(k.x, k.y, k.z, k.w);
    return engine::AnimationCurve(std::move(frames));
}

bool CheatController::IsFixedCamera() { return Values().FIXED_CAMERA; }
CheatController::MATCH_FORCE_TYPE CheatController::GetMatchOverride() { return Values()._MATCH_OVERRIDE; }
bool CheatController::DoExperimentalChunkUnlock() { return Values().enableExperimentalChunkRevealModifier; }
bool CheatController::DoBypassSaveChunkUnlocked() { return Values().bypassSaveChunkUnlocked; }
float CheatController::GetChunkUnlockDelay() { return Values().delay; }
float CheatController::GetChunkUnlockRiseAndFall() { return Values().riseAndFallAmount; }
float CheatController::GetChunkUnlockBounceAmount() { return Values().bounceAmount; }
float CheatController::GetChunkUnlockTightness() { return Values().tightness; }
float CheatController::GetChunkParticleUnlockTime() { return Values().chunkUnlockParticleTime; }
float CheatController::GetStartHeightOffset() { return Values().startHeightOffset; }

float CheatController::GetChunkUnlockTimeSpeed() {
    const float time = Values().chunkUnlockTime;
    // Turns a duration into progress per second: 2 seconds give 0.5, a quarter of a second gives
    // 4. Zero is caught before the division.
    return time == 0.0f ? std::numeric_limits<float>::infinity() : 1.0f / time;
}

// Doesn't use Values(), since the default object has no built curves; without a live object the
// answer is a flat 0.
float CheatController::GetBounceCurve(float time) { return _instance ? _instance->_bounce.Evaluate(time) : 0.0f; }

float CheatController::GetOvershootCurve(float time) { return _instance ? _instance->_overshoot.Evaluate(time) : 0.0f; }

void CheatController::Awake() {
    // The first object wins. A later one still builds its curves and reacts to the keys, but the
    // getters go on reading the first.
    if (!_instance) _instance = this;
    // The curves are copies of the key lists made here, so a list edited afterwards changes
    // nothing until Awake runs on a new object.
    _overshoot = MakeCurve(overshootCurve);
    _bounce = MakeCurve(bounceCurve);
}

void CheatController::Update() { UpdateInput(); }

void CheatController::UpdateInput() {
    // The key is read from its field on each frame, so a changed binding works at once.
    if (engine::Input::GetKeyDown(static_cast<engine::KeyCode>(FIXED_CAMERA_KEY))) FIXED_CAMERA = !FIXED_CAMERA;
    if (engine::Input::GetKeyDown(static_cast<engine::KeyCode>(ZOOM_TOGGLE_KEY))) {
        const bool wasOn = ZOOM_OVERRIDE;
        ZOOM_OVERRIDE = !ZOOM_OVERRIDE;
        // Only switching off needs work here. LateUpdate stops sending values but doesn't undo the
        // last ones, so the default zoom and the centred biases of 0.5 are put back by hand.
        if (wasOn && !ZOOM_OVERRIDE) {
            CameraManager::ResetZoomToDefault(true);
            CameraManager::AdjustScreenHorizontalBias(0.5f, true);
            CameraManager::AdjustScreenVerticalBias(0.5f, true);
        }
    }
}

void CheatController::LateUpdate() {
    // After every frame, so the override wins over the game's own bias requests of the frame.
    if (!ZOOM_OVERRIDE) return;
    CameraManager::AdjustZoomByOverride(ZOOM_AMOUNT);
    // The horizontal value is mirrored and the vertical one is not: 0.3 is sent as 0.7, while 0.5
    // stays in the centre.
    CameraManager::AdjustScreenHorizontalBias(1.0f - HORIZONTAL_BIAS, true);
    CameraManager::AdjustScreenVerticalBias(VERTICAL_BIAS, true);
}

/*
 * Chooses the virtual camera that drives this object and eases the picture across when the choice
 * changes. On each ManualUpdate, PickLive names the camera, BlendFor supplies the blend if it
 * differs from the last one, and the resulting state goes to Output, which moves the transform and
 * sets up the Camera. Output also stores the state, and that copy is the starting point when one
 * blend interrupts another. CameraSystem holds the brain from enable until disable or destruction.
 */
#include "engine/camera/CameraBrain.h"

#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace engine {

ISLE_REGISTER_TYPE(CameraBrain, "engine.CameraBrain") {
    type.Base<Behaviour>()
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale)
        .Property<CameraBlendDefinition::Style>(
            "defaultBlendStyle", [](const CameraBrain& b) { return b.defaultBlend.style; },
            [](CameraBrain& b, const CameraBlendDefinition::Style& v) { b.defaultBlend.style = v; })
        .Property<float>("defaultBlendTime", [](const CameraBrain& b) { return b.defaultBlend.time; },
                         [](CameraBrain& b, const float& v) { b.defaultBlend.time = v; });
}

// Clamping keeps late progress at 1. At t = 0.25, EaseInOut gives 0.0625 * 2.5 = 0.156 and HardOut
// gives 1 - 0.5625 = 0.4375.
float CameraBlendDefinition::Weight(float t) const {
    t = Mathf::Clamp01(t);
    switch (style) {
        case Style::Cut: return 1.0f;
        case Style::EaseInOut: return t * t * (3.0f - 2.0f * t);
        case Style::EaseIn: return 1.0f - std::cos(t * Mathf::PI * 0.5f);
        case Style::EaseOut: return std::sin(t * Mathf::PI * 0.5f);
        case Style::HardIn: return t * t;
        case Style::HardOut: return 1.0f - (1.0f - t) * (1.0f - t);
        case Style::Linear: return t;
    }
    return t;
}

CameraBrain::CameraBrain() = default;
CameraBrain::~CameraBrain() { CameraSystem::Remove(*this); }
void CameraBrain::OnEnable() { CameraSystem::Add(*this); }
void CameraBrain::OnDisable() { CameraSystem::Remove(*this); }

CameraBlend CameraBrain::ActiveBlend() const {
    if (!_blending) return {};
    CameraBlend blend;
    blend.camA = _blendFrom.get();
    blend.camB = _active.get();
    blend.timeInBlend = _blendElapsed;
    blend.duration = _blend.time;
    // A blend without a positive time counts as finished, which avoids dividing by zero.
    blend.BlendWeight = _blend.Weight(_blend.time > 0.0f ? _blendElapsed / _blend.time : 1.0f);
    return blend;
}

VirtualCamera* CameraBrain::PickLive() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : CameraSystem::cameras()) {
        if (camera == nullptr || !camera->isActiveAndEnabled()) continue;
        if (best == nullptr || camera->Priority > best->Priority ||
            (camera->Priority == best->Priority && camera->activationStamp() > best->activationStamp())) {
            best = camera;
        }
    }
    return best;
}

// An exact pair returns at once, even when listed after a wildcard, while wildcards are only
// remembered, the first of each kind. With any-to-B, A-to-any and A-to-B listed in that order, A
// to B takes the third; without the third it takes the first.
CameraBlendDefinition CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera& to) const {
    const std::string fromName = from != nullptr ? from->name() : std::string();
    const CustomBlend* anyToThis = nullptr;
    const CustomBlend* thisToAny = nullptr;
    for (const CustomBlend& custom : customBlends) {
        const bool fromMatches = custom.from == fromName;
        const bool toMatches = custom.to == to.name();
        if (fromMatches && toMatches) return custom.blend;
        if (anyToThis == nullptr && custom.from == kAnyCamera && toMatches) anyToThis = &custom;
        if (thisToAny == nullptr && fromMatches && custom.to == kAnyCamera) thisToAny = &custom;
    }
    if (anyToThis != nullptr) return anyToThis->blend;
    if (thisToAny != nullptr) return thisToAny->blend;
    return defaultBlend;
}

void CameraBrain::ManualUpdate(float deltaTime) {
    VirtualCamera* live = PickLive();
    VirtualCamera* previous = _active.get();
    bool blendStarted = false;
    if (live != previous) {
        const CameraBlendDefinition blend = live != nullptr && previous != nullptr ? BlendFor(previous, *live) : CameraBlendDefinition{};
        // Blending needs a camera at both ends, so the first camera to go live, or one that
        // follows none, cuts straight in.
        if (live != nullptr && previous != nullptr && blend.style != CameraBlendDefinition::Style::Cut && blend.time > 0.0f) {
            // A blend cut short starts the next one from wherever the picture is now.
            _blendFrom = _blending ? nullptr : previous;
            _blendFromState = _output;
            _blend = blend;
            _blendElapsed = 0.0f;
            _blending = true;
            blendStarted = true;  // the switch frame still shows the outgoing picture
        } else {
            _blending = false;
        }
        _active = live;
        // A handler may destroy this brain, so no member is touched after the event until this
        // reference is checked. The live camera is then read again, since a handler may have
        // changed that too.
        Ref<CameraBrain> self(this);
        if (live != nullptr) cameraActivatedEvent.Invoke(live, previous);
        if (!self) return;
        live = _active.get();
    }
    // With no live camera the transform and lens keep their last values.
    if (live == nullptr) return;
    CameraState state = live->State();
    if (_blending) {
        if (!blendStarted) _blendElapsed += deltaTime;
        // On the finishing frame the state stays exactly the live camera's. Otherwise elapsed is
        // below the time, so the division gives less than 1: 0.5 s into a 2 s EaseInOut is t =
        // 0.25, or 0.156 of the way.
        if (_blendElapsed >= _blend.time) {
            _blending = false;
            _blendFrom = nullptr;
        } else {
            // A live source is asked again each frame, so the outgoing camera can keep moving
            // during the blend; without one, the picture saved at the start stands in.
            const CameraState from = _blendFrom ? _blendFrom->State() : _blendFromState;
            state = CameraState::Lerp(from, state, _blend.Weight(_blendElapsed / _blend.time));
        }
    }
    Output(state);
}

void CameraBrain::Output(const CameraState& state) {
    _output = state;
    transform().SetPositionAndRotation(state.position, state.rotation);
    Camera* camera = GetComponent<Camera>();
    if (camera == nullptr) return;
    camera->fieldOfView(state.lens.fieldOfView);
    camera->orthographicSize(state.lens.orthographicSize);
    camera->nearClipPlane(state.lens.nearClipPlane);
    camera->farClipPlane(state.lens.farClipPlane);
    camera->orthographic(state.lens.orthographic);
    // The cameras frame for the picture's shape, so they take the real camera's.
    const float aspect = camera->aspect();
    // Goes to the cameras that are not live as well, so they already have the right shape when
    // chosen. An aspect of 0 or less is not copied.
    if (aspect > 0.0f) {
        for (VirtualCamera* vcam : CameraSystem::cameras()) {
            if (vcam != nullptr) vcam->lens.aspect = aspect;
        }
    }
}

}  // namespace engine

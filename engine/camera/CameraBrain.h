#pragma once
// Sits on the real camera: each frame in the Cameras phase it picks the live virtual camera
// (highest priority among the enabled ones, ties to the most recently enabled), blends into it
// when it changes, and moves its own transform to the result. When the object also has a
// Camera, its field of view, orthographic size and clip planes follow the lens and its aspect
// is handed to the virtual cameras; without one the brain drives the transform alone.

#include <string>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class VirtualCamera;

/// How a blend moves between two cameras over `time` seconds.
struct CameraBlendDefinition {
    enum class Style {
        Cut = 0,        ///< at once
        EaseInOut = 1,  ///< 3t^2 - 2t^3
        EaseIn = 2,     ///< 1 - cos(t pi / 2)
        EaseOut = 3,    ///< sin(t pi / 2)
        HardIn = 4,     ///< t^2
        HardOut = 5,    ///< 1 - (1 - t)^2
        Linear = 6,
    };
    Style style = Style::EaseInOut;
    float time = 2.0f;

    /// The blend's progress at `t` (0..1).
    [[nodiscard]] float Weight(float t) const;
};

/// A blend for a pair of cameras by name; kAnyCamera matches every camera.
struct CustomBlend {
    std::string from;
    std::string to;
    CameraBlendDefinition blend;
};

/// A blend in progress.
struct CameraBlend {
    VirtualCamera* camA = nullptr;  ///< the outgoing camera; null when blending from a frozen state
    VirtualCamera* camB = nullptr;
    float timeInBlend = 0.0f;
    float duration = 0.0f;
    float BlendWeight = 0.0f;  ///< shaped progress, 0..1
};

class CameraBrain : public Behaviour {
public:
    CameraBrain();
    ~CameraBrain() override;

    static constexpr const char* kAnyCamera = "**ANY CAMERA**";

    CameraBlendDefinition defaultBlend;
    /// Checked first to last: an exact pair, then to the camera from any, then from it to any.
    std::vector<CustomBlend> customBlends;
    /// Blend on unscaled time. [Usual: false]
    bool ignoreTimeScale = false;

    /// The live camera, or null.
    [[nodiscard]] VirtualCamera* ActiveVirtualCamera() const { return _active.get(); }
    [[nodiscard]] bool IsBlending() const { return _blending; }
    /// The blend in progress (all empty when not blending).
    [[nodiscard]] CameraBlend ActiveBlend() const;
    /// What the brain last gave its camera.
    [[nodiscard]] const CameraState& CurrentCameraState() const { return _output; }

    /// Raised with (incoming, outgoing) when a camera goes live; outgoing may be null.
    Event<VirtualCamera*, VirtualCamera*> cameraActivatedEvent;

    /// Picks, blends and moves the camera; the engine calls it after the cameras updated.
    void ManualUpdate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] VirtualCamera* PickLive() const;
    [[nodiscard]] CameraBlendDefinition BlendFor(const VirtualCamera* from, const VirtualCamera& to) const;
    void Output(const CameraState& state);

    Ref<VirtualCamera> _active;
    Ref<VirtualCamera> _blendFrom;   // live source of a blend, or null for a frozen one
    CameraState _blendFromState;     // the frozen source
    CameraBlendDefinition _blend;
    float _blendElapsed = 0.0f;
    bool _blending = false;
    CameraState _output;
};

}  // namespace engine

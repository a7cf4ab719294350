#pragma once
// The live-tuning object: editor values read through static getters by the camera director,
// the stage and the tiles, plus two keys that toggle the zoom override (C) and the fixed
// camera (F). Without one in the scene the getters answer the defaults below.

#include <cstdint>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector4.h"

class CheatController : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[CheatController] ";

    enum class MATCH_FORCE_TYPE : std::int32_t { NONE = 0, FAIL = 1, SUCCESS = 2 };

    /// The first live-tuning object created; never cleared.
    static inline engine::Ref<CheatController> _instance;

    MATCH_FORCE_TYPE _MATCH_OVERRIDE = MATCH_FORCE_TYPE::NONE;
    bool ZOOM_OVERRIDE = false;
    int ZOOM_AMOUNT = 154;
    float HORIZONTAL_BIAS = 0.5f;  ///< Applied as 1 - value.
    float VERTICAL_BIAS = 0.5f;
    int ZOOM_TOGGLE_KEY = 'c';     ///< Engine key code; letters are their lower-case character codes.
    bool FIXED_CAMERA = false;
    int FIXED_CAMERA_KEY = 'f';
    bool enableExperimentalChunkRevealModifier = false;
    float startHeightOffset = 0.0f;
    float riseAndFallAmount = 0.0f;
    float bounceAmount = 1.0f;
    float tightness = 0.0f;
    float delay = 0.0f;
    float chunkUnlockTime = 1.0f;          ///< Reveal duration, seconds.
    float chunkUnlockParticleTime = 1.0f;  ///< Reveal progress 0..1 at which the dust comes.
    bool bypassSaveChunkUnlocked = false;
    /// Curve keys as (time, value, in tangent, out tangent).
    std::vector<engine::Vector4> overshootCurve;
    std::vector<engine::Vector4> bounceCurve;

    [[nodiscard]] static bool IsFixedCamera();
    [[nodiscard]] static MATCH_FORCE_TYPE GetMatchOverride();
    [[nodiscard]] static bool DoExperimentalChunkUnlock();
    [[nodiscard]] static bool DoBypassSaveChunkUnlocked();
    [[nodiscard]] static float GetChunkUnlockDelay();
    [[nodiscard]] static float GetChunkUnlockRiseAndFall();
    [[nodiscard]] static float GetChunkUnlockBounceAmount();
    [[nodiscard]] static float GetChunkUnlockTightness();
    /// 1 / chunkUnlockTime; infinite for 0, so the reveal ends in its first frame.
    [[nodiscard]] static float GetChunkUnlockTimeSpeed();
    [[nodiscard]] static float GetChunkParticleUnlockTime();
    [[nodiscard]] static float GetBounceCurve(float time);
    [[nodiscard]] static float GetOvershootCurve(float time);
    [[nodiscard]] static float GetStartHeightOffset();

    void UpdateState() {}

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void UpdateInput();
    static const CheatController& Values();
    static engine::AnimationCurve MakeCurve(const std::vector<engine::Vector4>& keys);

    engine::AnimationCurve _overshoot, _bounce;  // built from the key lists when created
};

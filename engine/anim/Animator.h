#pragma once
// Plays a RuntimeAnimatorController on its object: parameters by name or hash, one state per
// layer (two while a transition blends them), clips posing the object and its children, and
// animation events calling methods by name. Animators advance in the Animation phase.
//
// Each update, per layer: a pending Play or CrossFade takes effect; the playing states advance
// by the frame time x speed; a running transition advances (and at its end the source state
// exits); otherwise the any-state transitions and then the current state's are checked in order
// and the first that holds starts (its triggers are consumed). Then every layer's pose is blended
// over the ones below by its weight and written to the targets. Properties no playing state
// animates return to the values they had when the controller was bound.
//
// Enabling the animator starts it afresh: parameters at their defaults, every layer entering
// its default state at the next update.

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/core/Behaviour.h"

namespace engine {

class StateMachineBehaviour;

namespace detail {
struct AnimatorRuntime;
struct AnimatorParameter;
}  // namespace detail

/// A layer's state as the animator plays it.
struct AnimatorStateInfo {
    /// Seconds played divided by the length; the whole part counts completed loops.
    float normalizedTime = 0.0f;
    float length = 0.0f;           ///< seconds of the state's motion (1 without one)
    float speed = 1.0f;            ///< the state's own speed
    float speedMultiplier = 1.0f;  ///< the speed parameter's value, else 1
    int shortNameHash = 0;         ///< StringToHash(state name)
    int fullPathHash = 0;          ///< StringToHash(layer name + "." + state name)
    int tagHash = 0;
    bool loop = false;

    /// True for the state's name or its "Layer.State" path.
    [[nodiscard]] bool IsName(std::string_view name) const;
    [[nodiscard]] bool IsTag(std::string_view tag) const;
};

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;

    /// The id of a parameter or state name (CRC-32 of its UTF-8 text).
    [[nodiscard]] static int StringToHash(std::string_view name);

    [[nodiscard]] const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return _controller; }
    /// Replaces the controller; the animator starts afresh.
    void runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

    /// Multiplies every state's playback. [Usual: 1]
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Parameters. A name or hash the controller lacks, or of another type, logs a warning and
    // changes nothing (getters return 0 / false).
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] int GetInteger(int id) const;
    /// Sets a trigger: it stays set until a transition consumes it or ResetTrigger.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    [[nodiscard]] const std::vector<AnimatorControllerParameter>& parameters() const;
    [[nodiscard]] int parameterCount() const { return static_cast<int>(parameters().size()); }

    /// Switches to `stateName` (a name or "Layer.State") at the next update; layer -1 finds it.
    /// Without a time it starts at 0, or keeps playing when it is already the current state.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    /// Blends to `stateName` over `normalizedTransitionDuration` lengths of the current state.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);

    [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    /// The state a transition blends into; all zero when there is none.
    [[nodiscard]] AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
    [[nodiscard]] bool IsInTransition(int layerIndex) const;
    [[nodiscard]] bool HasState(int layerIndex, int stateHash) const;

    [[nodiscard]] int layerCount() const;
    [[nodiscard]] std::string GetLayerName(int layerIndex) const;
    [[nodiscard]] int GetLayerIndex(std::string_view layerName) const;
    [[nodiscard]] float GetLayerWeight(int layerIndex) const;
    /// Weights of layers above the first. [Limit: 0..1]
    void SetLayerWeight(int layerIndex, float weight);

    /// Advances by `deltaTime` seconds now (the engine does this every frame).
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    static constexpr const char* LOG_TAG = "[Animator] ";

private:
    detail::AnimatorParameter* FindParameter(int hash, AnimatorControllerParameterType type, const char* operation,
                                             std::string_view name);
    const detail::AnimatorParameter* FindParameter(int hash, AnimatorControllerParameterType type, const char* operation,
                                   std::string_view name) const;
    void Request(std::string_view stateName, int layer, float time, float fade, const char* operation);

    std::shared_ptr<RuntimeAnimatorController> _controller;
    std::unique_ptr<detail::AnimatorRuntime> _run;
    std::size_t _listIndex = static_cast<std::size_t>(-1);
    friend class AnimatorSystem;
};

}  // namespace engine

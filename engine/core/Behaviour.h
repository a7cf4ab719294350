#pragma once
// A component with an enabled flag and the engine's lifecycle callbacks, resumable routines
// and timed calls by method name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

/// Which per-frame passes a behaviour type takes part in; worked out from its overrides.
enum CallbackMask : std::uint8_t {
    kCallsUpdate = 1 << 0,
    kCallsLateUpdate = 1 << 1,
    kCallsFixedUpdate = 1 << 2,
    kCallsOnGUI = 1 << 3,
};

/// Which trigger and collision callbacks a behaviour type overrides.
enum ContactCallbackMask : std::uint8_t {
    kHearsTriggerEnter = 1 << 0,
    kHearsTriggerStay = 1 << 1,
    kHearsTriggerExit = 1 << 2,
    kHearsCollisionEnter = 1 << 3,
    kHearsCollisionStay = 1 << 4,
    kHearsCollisionExit = 1 << 5,
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    [[nodiscard]] bool enabled() const { return _enabled; }
    /// Enabling calls OnEnable and disabling OnDisable when the object is active; disabling
    /// also stops the behaviour's routines.
    void enabled(bool value);
    /// Enabled, awake and on an object that is active in hierarchy.
    [[nodiscard]] inline bool isActiveAndEnabled() const;

    // Lifecycle, in the order the engine calls them. All are optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    /// Starts `routine`, owned by this behaviour: it runs at once up to its first wait.
    /// Starting on an inactive or disabled behaviour logs an error and returns an empty handle.
    Coroutine StartCoroutine(Routine routine);
    /// Stops one routine of this behaviour; an empty or finished handle is ignored.
    void StopCoroutine(Coroutine coroutine);
    void StopAllCoroutines();

    /// Calls the registered method `methodName` after `seconds` of scaled time.
    void Invoke(std::string_view methodName, float seconds);
    /// Calls `methodName` after `seconds`, then every `repeatRate` seconds.
    void InvokeRepeating(std::string_view methodName, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    [[nodiscard]] bool IsInvoking() const;
    [[nodiscard]] bool IsInvoking(std::string_view methodName) const;

    /// Used by the engine: which per-frame passes this behaviour's type overrides.
    [[nodiscard]] std::uint8_t callbackMask() const { return _callbackMask; }
    /// Used by the engine: which OnTrigger*/OnCollision* callbacks this behaviour's type
    /// overrides (ContactCallbackMask bits).
    [[nodiscard]] std::uint8_t contactCallbacks() const { return _contactCallbacks; }

protected:
    Behaviour() = default;

private:
    friend class SceneObject;
    friend class ObjectLifecycle;
    friend class FrameLists;
    friend class RoutineScheduler;

    bool _enabled = true;
    bool _started = false;
    bool _startQueued = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    std::uint8_t _callbackMask = 0;
    std::uint8_t _contactCallbacks = 0;
    std::int32_t _listSlots[4] = {-1, -1, -1, -1};
    std::int32_t _leftSlot = -1;   // slot it left in the pass numbered _leftPass
    std::uint32_t _leftPass = 0;
    std::vector<std::uint32_t> _routines;  // ids of live routines owned by this behaviour
};

}  // namespace engine

// isActiveAndEnabled reads the scene object, so it is defined with SceneObject.
#include "engine/core/SceneObject.h"

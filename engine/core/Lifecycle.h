#pragma once
// Engine-internal: the lifecycle of components (awake, enable, start, destroy) and the lists
// the per-frame passes walk. Game and framework code uses SceneObject and Behaviour instead.

#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class Object;
class SceneObject;

/// The per-frame receiver lists: contiguous, compacted after each pass.
class FrameLists {
public:
    enum List : int { Update = 0, LateUpdate = 1, FixedUpdate = 2, OnGUI = 3, Count = 4 };

    static void Join(Behaviour& behaviour);
    static void Leave(Behaviour& behaviour);
    /// Calls the pass's callback on every receiver, in join order.
    static void Run(List list);
    [[nodiscard]] static std::size_t Size(List list);
    static void Reset();
};

class ObjectLifecycle {
public:
    /// While suspended (scene loading, instantiation), Awake/OnEnable wait until Resume so
    /// every object of the batch exists and references resolve first.
    static void SuspendAwake();
    static void ResumeAwake();

    /// Runs Awake/OnEnable for a component just attached to an active object.
    static void OnAttached(Component& component);
    /// Runs the activation callbacks for `object` and its subtree after activeInHierarchy changed.
    static void OnHierarchyActiveChanged(SceneObject& object, bool active);
    /// Enable/disable of one behaviour on an active object.
    static void Enable(Behaviour& behaviour);
    static void Disable(Behaviour& behaviour);

    /// Calls Start on every behaviour waiting for its first frame.
    static void RunPendingStarts();

    static void QueueDestroy(Object& object, double atScaledTime);
    /// Carries out every destroy that is due.
    static void RunPendingDestroys();
    static void DestroyNow(Object& object);

    /// Sends the application callbacks to every behaviour of the loaded scenes.
    static void BroadcastPause(bool paused);
    static void BroadcastFocus(bool focused);
    static void BroadcastQuit();

    static void Reset();

private:
    static void AwakeComponent(Component& component);
    static void AwakeAndEnable(Component& component);
    static void TearDownComponent(Component& component);
    static void TearDownChildren(SceneObject& object);
    static void TearDownObject(SceneObject& object);
    static bool IsBeingDestroyed(const Object& object);
};

}  // namespace engine

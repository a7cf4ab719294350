#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <exception>
#include <queue>

#include "engine/core/ComponentsByClass.h"
#include "engine/core/Invoker.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"

namespace engine {

// [SECTION] Guarded calls ----------------------------------------------------------------

namespace {
// A throwing callback is logged and skipped: one faulty component must not stop the frame.
template <typename Fn>
void Guarded(const Object& object, const char* callback, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(callback) + " of '" + object.name() + "' threw: " + e.what(), &object);
    }
}
}  // namespace

// [SECTION] Frame lists ------------------------------------------------------------------

namespace {
struct Lists {
    std::vector<Behaviour*> list[FrameLists::Count];
    bool dirty[FrameLists::Count] = {};
    int running = -1;          // the list whose pass is under way, -1 for none
    std::uint32_t pass = 0;    // numbers passes, so a slot left in one is recognised
};
Lists& TheLists() {
    // Never destroyed: behaviours freed during static destruction at exit still leave the lists.
    static Lists& lists = *new Lists;
    return lists;
}
constexpr std::uint8_t kMaskOf[FrameLists::Count] = {kCallsUpdate, kCallsLateUpdate, kCallsFixedUpdate, kCallsOnGUI};

}  // namespace

void FrameLists::Join(Behaviour& behaviour) {
    Lists& lists = TheLists();
    for (int i = 0; i < Count; ++i) {
        if ((behaviour._callbackMask & kMaskOf[i]) == 0 || behaviour._listSlots[i] >= 0) continue;
        auto& v = lists.list[i];
        // Back in the pass it left: it takes its old slot again, so it runs in this pass once,
        // whether or not its turn had come (switching an object off and on mid-pass is common).
        const std::int32_t left = behaviour._leftSlot;
        if (i == lists.running && behaviour._leftPass == lists.pass && left >= 0 &&
            static_cast<std::size_t>(left) < v.size() && v[static_cast<std::size_t>(left)] == nullptr) {
            behaviour._listSlots[i] = left;
            v[static_cast<std::size_t>(left)] = &behaviour;
            continue;
        }
        behaviour._listSlots[i] = static_cast<std::int32_t>(v.size());
        v.push_back(&behaviour);
    }
}

void FrameLists::Leave(Behaviour& behaviour) {
    Lists& lists = TheLists();
    for (int i = 0; i < Count; ++i) {
        const std::int32_t slot = behaviour._listSlots[i];
        if (slot < 0) continue;
        lists.list[i][static_cast<std::size_t>(slot)] = nullptr;
        behaviour._listSlots[i] = -1;
        lists.dirty[i] = true;
        if (i == lists.running) {
            behaviour._leftSlot = slot;
            behaviour._leftPass = lists.pass;
        }
    }
}

namespace {
// One loop per pass, so the callback is a plain virtual call with no per-object branching.
//
// With many behaviours the pass is bound by memory, not by the calls: each receiver costs a miss
// on its header (the virtual table) and one on its own fields, which start right after the
// Behaviour part. Asking for both a few receivers ahead overlaps those misses.
constexpr std::size_t kPrefetchAhead = 16;

inline void PrefetchReceiver(const Behaviour* b) {
    if (b == nullptr) return;
    const char* bytes = reinterpret_cast<const char*>(b);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + sizeof(Behaviour));
}

template <void (Behaviour::*Callback)()>
void RunReceivers(std::vector<Behaviour*>& v) {
    // Index loop: receivers joining during the pass are appended and run in it.
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i + kPrefetchAhead < v.size()) PrefetchReceiver(v[i + kPrefetchAhead]);
        Behaviour* b = v[i];
        if (b == nullptr) continue;
        try {
            (b->*Callback)();
        } catch (const std::exception& e) {
            Log::Error(std::string("A per-frame callback of '") + b->name() + "' threw: " + e.what(), b);
        }
    }
}
}  // namespace

void FrameLists::Run(List which) {
    Lists& lists = TheLists();
    auto& v = lists.list[which];
    lists.running = which;
    ++lists.pass;
    switch (which) {
        case Update: RunReceivers<&Behaviour::Update>(v); break;
        case LateUpdate: RunReceivers<&Behaviour::LateUpdate>(v); break;
        case FixedUpdate: RunReceivers<&Behaviour::FixedUpdate>(v); break;
        case OnGUI: RunReceivers<&Behaviour::OnGUI>(v); break;
        case Count: break;
    }
    lists.running = -1;
    if (!lists.dirty[which]) return;
    // Compact and renumber the slots.
    std::size_t out = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == nullptr) continue;
        v[i]->_listSlots[which] = static_cast<std::int32_t>(out);
        v[out++] = v[i];
    }
    v.resize(out);
    lists.dirty[which] = false;
}

std::size_t FrameLists::Size(List which) {
    std::size_t n = 0;
    for (Behaviour* b : TheLists().list[which]) n += b != nullptr ? 1 : 0;
    return n;
}

void FrameLists::Reset() { TheLists() = Lists{}; }

// [SECTION] Awake, enable, start ---------------------------------------------------------

namespace {
struct LifecycleState {
    int awakeSuspended = 0;
    std::vector<Ref<Component>> pendingAwake;
    std::vector<Ref<Behaviour>> pendingStart;
    struct PendingDestroy {
        double at;
        std::uint64_t order;
        Ref<Object> object;
        bool operator>(const PendingDestroy& o) const { return at != o.at ? at > o.at : order > o.order; }
    };
    std::priority_queue<PendingDestroy, std::vector<PendingDestroy>, std::greater<>> pendingDestroy;
    std::uint64_t destroyOrder = 0;
    std::vector<const Object*> destroying;  // objects whose DestroyNow is running, innermost last
};
LifecycleState& State() {
    static LifecycleState state;
    return state;
}

}  // namespace

void ObjectLifecycle::AwakeComponent(Component& component) {
    if (component._awoken) return;
    component._awoken = true;
    if (auto* behaviour = ObjectCast<Behaviour>(&component)) {
        Guarded(component, "Awake", [&] { behaviour->Awake(); });
    }
}

void ObjectLifecycle::AwakeAndEnable(Component& component) {
    Ref<Component> ref(&component);
    AwakeComponent(component);
    if (!ref || !component.sceneObject().activeInHierarchy()) return;
    if (auto* behaviour = ObjectCast<Behaviour>(&component); behaviour != nullptr && behaviour->enabled()) {
        ObjectLifecycle::Enable(*behaviour);
    }
}

void ObjectLifecycle::SuspendAwake() { ++State().awakeSuspended; }

void ObjectLifecycle::ResumeAwake() {
    LifecycleState& s = State();
    if (s.awakeSuspended == 0 || --s.awakeSuspended > 0) return;
    std::vector<Ref<Component>> pending = std::move(s.pendingAwake);
    s.pendingAwake.clear();
    for (auto& ref : pending) {
        Component* component = ref.get();
        if (component == nullptr || component->_awoken || !component->sceneObject().activeInHierarchy()) continue;
        AwakeAndEnable(*component);
    }
}

void ObjectLifecycle::OnAttached(Component& component) {
    if (!component.sceneObject().activeInHierarchy()) return;  // Awake waits for activation
    if (State().awakeSuspended > 0) {
        State().pendingAwake.emplace_back(&component);
        return;
    }
    AwakeAndEnable(component);
}

void ObjectLifecycle::OnHierarchyActiveChanged(SceneObject& object, bool active) {
    object._activeInHierarchy = active;
    Ref<SceneObject> self(&object);
    // A callback may destroy the object or switch it back; the inner call has then settled
    // the whole subtree, so this one stops.
    auto settled = [&] { return !self || object._activeInHierarchy != active; };
    std::vector<Ref<Component>> components;
    for (auto& entry : object._components) components.emplace_back(entry.component.get());
    for (auto& ref : components) {
        if (settled()) return;
        Component* component = ref.get();
        if (component == nullptr) continue;
        if (active) {
            if (State().awakeSuspended > 0 && !component->_awoken) {
                State().pendingAwake.push_back(ref);
                continue;
            }
            AwakeAndEnable(*component);
        } else if (auto* behaviour = ObjectCast<Behaviour>(component)) {
            Disable(*behaviour);
        }
    }
    if (settled()) return;
    std::vector<Ref<SceneObject>> children;
    for (auto& child : object._children) children.emplace_back(child.get());
    for (auto& ref : children) {
        if (settled()) return;
        SceneObject* child = ref.get();
        if (child == nullptr || !child->_activeSelf) continue;
        if (child->_activeInHierarchy != active) OnHierarchyActiveChanged(*child, active);
    }
}

void ObjectLifecycle::Enable(Behaviour& behaviour) {
    if (behaviour._enableCalled || !behaviour._enabled) return;
    behaviour._enableCalled = true;
    Ref<Behaviour> ref(&behaviour);
    Guarded(behaviour, "OnEnable", [&] { behaviour.OnEnable(); });
    if (!ref || !behaviour._enableCalled) return;  // OnEnable destroyed or disabled it again
    if (behaviour._started) {
        FrameLists::Join(behaviour);
    } else if (!behaviour._startQueued) {
        behaviour._startQueued = true;
        State().pendingStart.emplace_back(&behaviour);
    }
}

void ObjectLifecycle::Disable(Behaviour& behaviour) {
    if (!behaviour._enableCalled) return;
    behaviour._enableCalled = false;
    FrameLists::Leave(behaviour);
    Ref<Behaviour> ref(&behaviour);
    Guarded(behaviour, "OnDisable", [&] { behaviour.OnDisable(); });
    if (ref) RoutineScheduler::StopAll(behaviour);
}

void ObjectLifecycle::RunPendingStarts() {
    LifecycleState& s = State();
    // Starts queued by a Start run in the next frame's pass.
    std::vector<Ref<Behaviour>> pending = std::move(s.pendingStart);
    s.pendingStart.clear();
    for (auto& ref : pending) {
        Behaviour* behaviour = ref.get();
        if (behaviour == nullptr) continue;
        behaviour->_startQueued = false;
        if (behaviour->_started || !behaviour->_enableCalled) continue;
        behaviour->_started = true;
        Guarded(*behaviour, "Start", [&] { behaviour->Start(); });
        if (ref && behaviour->_enableCalled) FrameLists::Join(*behaviour);
    }
}

// [SECTION] Destruction ------------------------------------------------------------------

void ObjectLifecycle::TearDownComponent(Component& component) {
    if (auto* behaviour = ObjectCast<Behaviour>(&component)) {
        ObjectLifecycle::Disable(*behaviour);
        RoutineScheduler::StopAll(*behaviour);
        if (component._awoken) Guarded(component, "OnDestroy", [&] { behaviour->OnDestroy(); });
        // After the callbacks: OnDisable or OnDestroy may have started a routine or a timed call.
        RoutineScheduler::StopAll(*behaviour);
        Invoker::Cancel(*behaviour, {});
    }
}

void ObjectLifecycle::TearDownChildren(SceneObject& object) {
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (SceneObject* child = object.child(i); child->IsAlive()) TearDownObject(*child);
    }
}

void ObjectLifecycle::TearDownObject(SceneObject& object) {
    object.MarkDestroyPending();
    // Index loops: children and components that the callbacks add while the object goes are
    // torn down with it (nothing is removed meanwhile: DestroyNow ignores a dying subtree).
    TearDownChildren(object);
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component* component = object._components[i].component.get();
        if (!component->IsAlive()) continue;
        TearDownComponent(*component);
        component->MarkDestroyed();
        ++object._componentsVersion;
    }
    TearDownChildren(object);  // children an OnDestroy made
    object.MarkDestroyed();
}

bool ObjectLifecycle::IsBeingDestroyed(const Object& object) {
    const std::vector<const Object*>& destroying = State().destroying;
    if (destroying.empty()) return false;
    auto listed = [&](const Object* o) { return std::find(destroying.begin(), destroying.end(), o) != destroying.end(); };
    if (listed(&object)) return true;
    const SceneObject* owner = ObjectCast<const SceneObject>(&object);
    if (auto* component = ObjectCast<const Component>(&object)) owner = &component->sceneObject();
    for (; owner != nullptr; owner = owner->parent()) {
        if (listed(owner)) return true;
    }
    return false;
}

void ObjectLifecycle::QueueDestroy(Object& object, double delaySeconds) {
    LifecycleState& s = State();
    if (delaySeconds <= 0.0) object._destroyPending = true;
    s.pendingDestroy.push({Time::timeAsDouble() + delaySeconds, s.destroyOrder++, Ref<Object>(&object)});
}

void ObjectLifecycle::RunPendingDestroys() {
    LifecycleState& s = State();
    const double now = Time::timeAsDouble();
    while (!s.pendingDestroy.empty() && s.pendingDestroy.top().at <= now) {
        Ref<Object> ref = s.pendingDestroy.top().object;
        s.pendingDestroy.pop();
        if (Object* object = ref.get()) DestroyNow(*object);
    }
}

void ObjectLifecycle::DestroyNow(Object& object) {
    // Destroying what is already going (its own OnDestroy destroying it again) is a no-op.
    if (!object.IsAlive() || IsBeingDestroyed(object)) return;
    struct Mark {
        explicit Mark(const Object& o) { State().destroying.push_back(&o); }
        ~Mark() { State().destroying.pop_back(); }
    } mark(object);
    if (auto* sceneObject = ObjectCast<SceneObject>(&object)) {
        TearDownObject(*sceneObject);
        std::unique_ptr<SceneObject> owned;
        auto& siblings = sceneObject->_parent != nullptr ? sceneObject->_parent->_children : sceneObject->_scene->_roots;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == sceneObject; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
        return;  // `owned` deletes the object and its subtree here
    }
    if (auto* component = ObjectCast<Component>(&object)) {
        SceneObject& owner = component->sceneObject();
        if (component == &owner.transform()) {
            Log::Error("Can't destroy the transform of '" + owner.name() + "'; destroy the scene object instead");
            return;
        }
        TearDownComponent(*component);
        component->MarkDestroyed();
        ++owner._componentsVersion;
        auto& list = owner._components;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.component.get() == component; });
        if (it != list.end()) {
            // Out of the list (and ComponentsByClass) before it is freed, so neither holds a component
            // being freed.
            detail::ComponentsByClass::Remove(*component, it->vtable);
            std::unique_ptr<Component> owned = std::move(it->component);
            list.erase(it);
        }
        return;
    }
    // Other engine objects (data assets) are owned elsewhere; they only stop counting as alive.
    object.MarkDestroyed();
}

// [SECTION] Application callbacks --------------------------------------------------------

namespace {
template <typename Fn>
void ForEachBehaviour(Fn&& fn) {
    std::vector<Ref<Behaviour>> targets;
    for (Behaviour* b : FindObjectsOfType<Behaviour>(false)) {
        if (b->isActiveAndEnabled()) targets.emplace_back(b);
    }
    for (auto& ref : targets) {
        if (Behaviour* b = ref.get()) fn(*b);
    }
}
}  // namespace

void ObjectLifecycle::BroadcastPause(bool paused) {
    ForEachBehaviour([&](Behaviour& b) { Guarded(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); }); });
}

void ObjectLifecycle::BroadcastFocus(bool focused) {
    ForEachBehaviour([&](Behaviour& b) { Guarded(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(focused); }); });
}

void ObjectLifecycle::BroadcastQuit() {
    ForEachBehaviour([&](Behaviour& b) { Guarded(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); }); });
}

void ObjectLifecycle::Reset() {
    LifecycleState& s = State();
    s = LifecycleState{};
}

}  // namespace engine

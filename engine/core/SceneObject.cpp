/*
 * Keeps the tree of scene objects with their components, and searches it. Ownership runs downwards
 * through unique_ptrs: a scene's _roots hold the root objects, _children the objects below them,
 * and _components the components, with the transform in slot 0. The component list is mirrored in
 * ComponentsByClass, which lets SceneWalk::FromClasses answer type searches without walking the
 * tree, so the two must change together. Activation changes, attachments and destruction are
 * passed to ObjectLifecycle once the tree is up to date. Message delivery works from Ref
 * snapshots, because receivers may change the tree.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/ComponentsByClass.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

ISLE_REGISTER_TYPE(Component, "engine.Component") {}
// With Component registered as its base, a Transform also matches a lookup for Component, and
// being in slot 0 it is the first match.
ISLE_REGISTER_TYPE(Transform, "engine.Transform") {
    type.Base<Component>();
}

SceneObject::~SceneObject() {
    // Children first, then components in reverse attachment order; the lifecycle has
    // already run their callbacks.
    _children.clear();
    while (!_components.empty()) {
        // Out of the list (and ComponentsByClass) before it is freed, so neither holds a component
        // being freed.
        detail::ComponentsByClass::Remove(*_components.back().component, _components.back().vtable);
        std::unique_ptr<Component> last = std::move(_components.back().component);
        _components.pop_back();
    }
}

// Makes an active-scene root that holds just a transform. There must be an active scene, as its
// root list takes ownership of the object; the returned pointer does not own it.
SceneObject* SceneObject::Create(std::string_view name) {
    Scene* scene = SceneRegistry::active();
    auto object = std::unique_ptr<SceneObject>(new SceneObject());
    SceneObject* raw = object.get();
    raw->Object::name(name);
    raw->_scene = scene;
    auto transform = std::make_unique<Transform>();
    transform->_owner = raw;
    raw->_transform = transform.get();
    // Listed directly rather than through Attach, so the lifecycle gets no OnAttached call for
    // this transform and _componentsVersion stays as it is.
    raw->_components.push_back(Entry(std::move(transform)));
    detail::ComponentsByClass::Add(*raw->_transform, raw->_components.back().vtable);
    scene->_roots.push_back(std::move(object));
    return raw;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    Component* component = type.AddTo(*this);
    // AddTo gives null for a type that can't be attached, and that null is passed on to the caller
    // after the error.
    if (component == nullptr) Log::Error("AddComponent: '" + type.fullName() + "' is not a component type that can be added");
    return component;
}

// Returns the first live match in attachment order. Is also accepts derived types, so asking for a
// base class can find a subclass.
Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& entry : _components) {
        const TypeInfo* info = entry.component->GetTypeInfo();
        if (info != nullptr && info->Is(&type) && entry.component->IsAlive()) return entry.component.get();
    }
    return nullptr;
}

// Counts slots in the full list, including components no longer alive, so the place can differ
// from the index in components(). SceneWalk uses it to order components on one object.
std::int32_t SceneObject::PlaceOf(const Component& component) const {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        if (_components[i].component.get() == &component) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::vector<Component*> SceneObject::components() const {
    std::vector<Component*> result;
    result.reserve(_components.size());
    for (const auto& entry : _components) {
        if (entry.component->IsAlive()) result.push_back(entry.component.get());
    }
    return result;
}

// Takes ownership of the component. The owner and masks are set and the component is listed before
// OnAttached, so the lifecycle sees it complete.
void SceneObject::Attach(std::unique_ptr<Component> component, std::uint8_t callbackMask, std::uint8_t contactCallbacks) {
    // Kept because `component` is empty once it has been moved into the list below.
    Component* raw = component.get();
    raw->_owner = this;
    if (auto* behaviour = ObjectCast<Behaviour>(raw)) {
        behaviour->_callbackMask = callbackMask;
        behaviour->_contactCallbacks = contactCallbacks;
    }
    _components.push_back(Entry(std::move(component)));
    detail::ComponentsByClass::Add(*raw, _components.back().vtable);
    ++_componentsVersion;
    ObjectLifecycle::OnAttached(*raw);
}

// Swaps slot 0 for another Transform while keeping the local position, rotation and scale.
// Pointers to the old transform dangle afterwards.
void SceneObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    Transform* old = _transform;
    transform->_owner = this;
    transform->_localPosition = old->_localPosition;
    transform->_localRotation = old->_localRotation;
    transform->_localScale = old->_localScale;
    _transform = transform.get();
    {
        // The transform is always the first component. The old one is freed once it is out
        // of the list.
        detail::ComponentsByClass::Remove(*_components[0].component, _components[0].vtable);
        // Holds the old transform until the end of this block, when slot 0 and ComponentsByClass
        // already refer to the new one.
        std::unique_ptr<Component> replaced = std::move(_components[0].component);
        _components[0] = Entry(std::move(transform));
        detail::ComponentsByClass::Add(*_transform, _components[0].vtable);
    }
    ++_componentsVersion;
    _transform->ForceInvalidateWorld();      // children cached their world through the old one
    ObjectLifecycle::OnAttached(*_transform);
}

// Tells the lifecycle just when the effective state changes. Under an inactive parent,
// SetActive(true) sets _activeSelf, but nowActive stays false like _activeInHierarchy, so no
// callback is triggered; the object becomes active later, with its parent.
void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    const bool parentActive = _parent == nullptr || _parent->_activeInHierarchy;
    const bool nowActive = active && parentActive;
    if (nowActive != _activeInHierarchy) ObjectLifecycle::OnHierarchyActiveChanged(*this, nowActive);
}

void SceneObject::layer(int value) {
    // A value out of range is logged and the old layer stays.
    if (value < 0 || value > 31) {
        Log::Error("A scene object's layer must be in 0..31, not " + std::to_string(value));
        return;
    }
    _layer = value;
}

// Asks the root, because DontDestroyOnLoad moves whole trees by their root object.
bool SceneObject::isKeptAcrossLoads() const {
    const SceneObject* root = this;
    while (root->_parent != nullptr) root = root->_parent;
    return root->_scene == SceneRegistry::keptScene();
}

void SceneObject::SetParent(SceneObject* newParent) {
    // Setting the same parent again moves the object to the end of its siblings; a root given null
    // again keeps its place.
    if (newParent == _parent) {
        if (newParent == nullptr) return;
        siblingIndex(static_cast<int>(newParent->_children.size()) - 1);
        return;
    }
    // Climbs from the new parent to its root. Meeting this object, at once if it was given itself
    // as parent, means the move would make a cycle and cut the subtree off from its scene.
    for (SceneObject* p = newParent; p != nullptr; p = p->_parent) {
        if (p == this) {
            Log::Error("SetParent: '" + name() + "' can't become a child of its own descendant");
            return;
        }
    }
    // Picked before _parent changes, since it decides which list owns the object now. The
    // unique_ptr is moved out before the erase; otherwise the erase would free the object.
    std::vector<std::unique_ptr<SceneObject>>& from = _parent != nullptr ? _parent->_children : _scene->_roots;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    _parent = newParent;
    if (newParent != nullptr) {
        newParent->_children.push_back(std::move(self));
        // The whole subtree follows the new parent's scene.
        std::function<void(SceneObject&)> setScene = [&](SceneObject& o) {
            o._scene = newParent->_scene;
            for (auto& c : o._children) setScene(*c);
        };
        setScene(*this);
    } else {
        // A detached object becomes a root of the scene it is already in.
        _scene->_roots.push_back(std::move(self));
    }
    // The local pose is left alone, so under a different parent the object's world pose can
    // change.
    _transform->InvalidateWorld();  // the world pose now hangs from another parent
    // Moving under an inactive parent can switch the object off, and moving out can switch it on,
    // with _activeSelf unchanged.
    const bool parentActive = _parent == nullptr || _parent->_activeInHierarchy;
    const bool nowActive = _activeSelf && parentActive;
    if (nowActive != _activeInHierarchy) ObjectLifecycle::OnHierarchyActiveChanged(*this, nowActive);
}

int SceneObject::siblingIndex() const {
    const auto& list = _parent != nullptr ? _parent->_children : _scene->_roots;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

// `index` is the final position, counted after the object has been taken out: moving A to 2 in [A,
// B, C, D] gives [B, C, A, D]. Values out of range are clamped, so -5 becomes 0 and 99 becomes 3
// here.
void SceneObject::siblingIndex(int index) {
    auto& list = _parent != nullptr ? _parent->_children : _scene->_roots;
    const int current = siblingIndex();
    if (current < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) return;
    std::unique_ptr<SceneObject> self = std::move(list[static_cast<std::size_t>(current)]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
}

// Gives "World/Enemy" for Enemy under World, with no leading slash. Names need not be unique, so
// two objects can share a path.
std::string SceneObject::HierarchyPath() const {
    std::string path = name();
    for (const SceneObject* p = _parent; p != nullptr; p = p->_parent) path = p->name() + "/" + path;
    return path;
}

// Calls the method on the object's behaviours in attachment order and returns true if at least one
// call was delivered. Other components, the transform among them, are passed over.
bool SceneObject::DeliverMessage(std::string_view methodName, const Variant& argument) {
    bool delivered = false;
    // Snapshot: a receiver may add or destroy components. Objects rarely hold more than a few
    // behaviours, so the snapshot lives on the stack unless this one holds many.
    constexpr std::size_t kInline = 16;
    Ref<Component> inlineReceivers[kInline];
    std::vector<Ref<Component>> moreReceivers;
    std::size_t count = 0;
    for (const auto& entry : _components) {
        if (detail::CastByTable<Behaviour>(entry.component.get(), entry.vtable) == nullptr) continue;
        if (count < kInline) {
            // The first 16 behaviours go here and the 17th becomes moreReceivers[0], which is why
            // the delivery loop subtracts kInline.
            inlineReceivers[count] = Ref<Component>(entry.component.get());
        } else {
            moreReceivers.emplace_back(entry.component.get());
        }
        ++count;
    }
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = (i < kInline ? inlineReceivers[i] : moreReceivers[i - kInline]).get();
        // An earlier receiver destroyed this one. The loop reads local data and not _components,
        // as a receiver may also destroy the object itself.
        if (component == nullptr) continue;
        if (TypeRegistry::CallMethod(*component, methodName, argument)) delivered = true;
    }
    return delivered;
}

void SceneObject::MissingReceiver(std::string_view methodName) const {
    Log::Error("SendMessage " + std::string(methodName) + " has no receiver!", this);
}

void SceneObject::SendMessage(std::string_view methodName, const Variant& argument, SendMessageOptions options) {
    // An inactive object ignores the message without an error, even when a receiver is required.
    if (!_activeInHierarchy) return;
    if (!DeliverMessage(methodName, argument) && options == SendMessageOptions::RequireReceiver) MissingReceiver(methodName);
}

// Offers the message to this object and then to its ancestors up to the root. Inactive ones are
// passed over but the climb goes on, and one delivery anywhere is enough to avoid the error.
void SceneObject::SendMessageUpwards(std::string_view methodName, const Variant& argument, SendMessageOptions options) {
    bool delivered = false;
    for (Ref<SceneObject> object(this); object; object = object->_parent) {
        if (object->_activeInHierarchy) delivered |= object->DeliverMessage(methodName, argument);
        // A receiver may have destroyed the object, and the loop step would then read _parent
        // through an empty Ref.
        if (!object) break;
    }
    if (!delivered && options == SendMessageOptions::RequireReceiver) MissingReceiver(methodName);
}

void SceneObject::BroadcastMessage(std::string_view methodName, const Variant& argument, SendMessageOptions options) {
    bool delivered = false;
    // Targets are gathered before the first delivery, parents before children. Objects that
    // receivers add get no message, and destroyed ones turn into empty Refs and are skipped.
    std::vector<Ref<SceneObject>> targets;
    std::function<void(SceneObject&)> gather = [&](SceneObject& o) {
        // An inactive object cuts off its whole subtree, whose objects are inactive in the
        // hierarchy too.
        if (!o._activeInHierarchy) return;
        targets.emplace_back(&o);
        for (auto& c : o._children) gather(*c);
    };
    gather(*this);
    for (auto& target : targets) {
        if (target) delivered |= target->DeliverMessage(methodName, argument);
    }
    if (!delivered && options == SendMessageOptions::RequireReceiver) MissingReceiver(methodName);
}

namespace {
// Walks every object of the loaded scenes and the kept scene, depth first, in order.
bool VisitObjects(const std::function<bool(SceneObject&)>& visit) {
    // False means stop the whole search and is passed up through each level. A dying object
    // returns true, which skips its subtree but goes on with its siblings.
    std::function<bool(SceneObject&)> walk = [&](SceneObject& object) {
        if (!object.IsAlive() || object.IsDestroyPending()) return true;
        if (!visit(object)) return false;
        for (std::size_t i = 0; i < object.childCount(); ++i) {
            if (!walk(*object.child(i))) return false;
        }
        return true;
    };
    auto walkScene = [&](Scene* scene) {
        for (SceneObject* root : scene->GetRootGameObjects()) {
            if (!walk(*root)) return false;
        }
        return true;
    };
    for (const auto& scene : SceneRegistry::loaded()) {
        if (!walkScene(scene.get())) return false;
    }
    return walkScene(SceneRegistry::keptScene());
}
}  // namespace

// A plain name matches the first active object at any depth, in walk order. With a slash,
// "World/Enemy/Gun" looks for an object named World and then for "Enemy/Gun" below it; a leading
// slash limits World to root objects. If one World has no such child, the search goes on to the
// next.
SceneObject* SceneObject::Find(std::string_view name) {
    if (name.find('/') != std::string_view::npos) {
        // The name contains a slash, so it is not empty and front() is valid.
        const bool rooted = name.front() == '/';
        std::string_view path = rooted ? name.substr(1) : name;
        const std::string_view first = path.substr(0, path.find('/'));
        // "/Root" names a root alone: nothing follows its name.
        const std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view();
        SceneObject* found = nullptr;
        VisitObjects([&](SceneObject& object) {
            if (!object.activeInHierarchy() || object.name() != first) return true;
            if (rooted && object.parent() != nullptr) return true;
            Transform* child = object.transform().Find(rest);
            // The end object is checked too, since an active World may have an inactive Enemy.
            if (child != nullptr && child->sceneObject().activeInHierarchy()) found = &child->sceneObject();
            return found == nullptr;
        });
        return found;
    }
    SceneObject* found = nullptr;
    VisitObjects([&](SceneObject& object) {
        if (object.activeInHierarchy() && object.name() == name) found = &object;
        return found == nullptr;
    });
    return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    SceneObject* found = nullptr;
    VisitObjects([&](SceneObject& object) {
        if (object.activeInHierarchy() && object.CompareTag(tag)) found = &object;
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> found;
    VisitObjects([&](SceneObject& object) {
        if (object.activeInHierarchy() && object.CompareTag(tag)) found.push_back(&object);
        return true;
    });
    return found;
}

namespace detail {
// Visits roots in the same scene order as VisitObjects, until visit returns false. Dying roots are
// not filtered out, which is left to visit, and the live root lists are walked without a copy, so
// visit must not add, remove or reorder roots.
void SceneWalk::Roots(bool (*visit)(void* context, const SceneObject& root), void* context) {
    auto walkScene = [&](const Scene& scene) {
        for (const auto& root : scene._roots) {
            if (!visit(context, *root)) return false;
        }
        return true;
    };
    for (const auto& scene : SceneRegistry::loaded()) {
        if (!walkScene(*scene)) return;
    }
    walkScene(*SceneRegistry::keptScene());
}

namespace {
// The class lists answer when at most one component in this many may match; above that, sorting
// the matches into hierarchy order costs more than walking past everything.
constexpr std::size_t kListedShare = 16;

// A linear search, so the cost of a place grows with the number of siblings at each level.
std::int32_t PlaceIn(const std::vector<std::unique_ptr<SceneObject>>& list, const SceneObject* object) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == object) return static_cast<std::int32_t>(i);
    }
    return -1;
}

// A component's place in the walk's order: the scene's rank, the root's place among the
// scene's roots, each child's place among its siblings, then -1 and the component's place on
// its object. Comparing places word by word gives the walk's order: an object's components
// (the -1) come before its children (places from 0), and no place is the start of another.
struct Placed {
    Component* component;
    // Offsets into the shared words buffer and not iterators, because the buffer grows while
    // places are being written. The range includes begin and excludes end.
    std::uint32_t begin;
    std::uint32_t end;
};
}  // namespace

// Fills `out` with matches in hierarchy order, or with just the earliest one when `first` is set.
// False means there are too many candidates: `out` is left untouched and the caller has to walk
// the tree instead. True with an empty `out` means nothing matched.
bool SceneWalk::FromClasses(bool includeInactive, bool first, bool (*accepts)(const void* vtable, Component& sample),
                          std::vector<Component*>& out) {
    // Scratch kept between searches; nothing here calls out to code that could search again.
    static std::vector<Component*>& candidates = *new std::vector<Component*>;
    static std::vector<std::int32_t>& words = *new std::vector<std::int32_t>;
    static std::vector<Placed>& placed = *new std::vector<Placed>;
    candidates.clear();
    // With 1600 components the limit is 100, so matching groups of 60 and 50 give up at the
    // second. Below 16 components it is 0, and a single match already returns false.
    const std::size_t limit = ComponentsByClass::size() / kListedShare;
    for (const ComponentsByClass::Group& group : ComponentsByClass::groups()) {
        // The members of a group share one vtable, so testing one sample decides for the whole
        // group.
        if (group.members.empty() || !accepts(group.vtable, *group.members.front())) continue;
        if (candidates.size() + group.members.size() > limit) return false;
        candidates.insert(candidates.end(), group.members.begin(), group.members.end());
    }

    const auto& loaded = SceneRegistry::loaded();
    const Scene* kept = SceneRegistry::keptScene();
    // Loaded scenes rank by load order and the kept scene comes after them, as in the walk.
    // Another scene gets -1, which drops the component.
    auto rankOf = [&](const Scene* scene) -> std::int32_t {
        for (std::size_t i = 0; i < loaded.size(); ++i) {
            if (loaded[i].get() == scene) return static_cast<std::int32_t>(i);
        }
        return scene == kept ? static_cast<std::int32_t>(loaded.size()) : -1;
    };
    words.clear();
    placed.clear();
    for (Component* component : candidates) {
        // What the walk passes over: components and objects that are going or gone (with an
        // object, its subtree), components of inactive objects unless asked for, and objects
        // outside the loaded and kept scenes.
        if (!component->IsAlive() || component->IsDestroyPending()) continue;
        const SceneObject& owner = component->sceneObject();
        if (!includeInactive && !owner._activeInHierarchy) continue;
        const auto begin = static_cast<std::uint32_t>(words.size());
        // The place is written from the component upwards and reversed at the end. For the second
        // component on the first child of root 2 in scene 0, the words 1, -1, 0, 2, 0 become 0, 2,
        // 0, -1, 1.
        words.push_back(owner.PlaceOf(*component));
        words.push_back(-1);
        const SceneObject* object = &owner;
        bool reached = true;
        // Climbs to the root, noting the place at each level. An ancestor on its way out drops the
        // component, just as the walk skips that ancestor's subtree. On a normal exit `object` is
        // the root.
        for (;; object = object->_parent) {
            if (!object->IsAlive() || object->IsDestroyPending()) {
                reached = false;
                break;
            }
            if (object->_parent == nullptr) break;
            words.push_back(PlaceIn(object->_parent->_children, object));
        }
        const std::int32_t rank = reached ? rankOf(object->_scene) : -1;
        const std::int32_t root = rank >= 0 ? PlaceIn(object->_scene->_roots, object) : -1;
        // Covers a dying ancestor, a scene that is not ranked and a root missing from its scene's
        // list. The words already written are cut off, so the buffer holds complete places.
        if (root < 0) {
            words.resize(begin);
            continue;
        }
        words.push_back(root);
        words.push_back(rank);
        std::reverse(words.begin() + begin, words.end());
        placed.push_back({component, begin, static_cast<std::uint32_t>(words.size())});
    }

    auto before = [](const Placed& a, const Placed& b) {
        return std::lexicographical_compare(words.begin() + a.begin, words.begin() + a.end, words.begin() + b.begin,
                                            words.begin() + b.end);
    };
    out.clear();
    if (first) {
        // The earliest match needs one pass and no sort.
        if (!placed.empty()) out.push_back(std::min_element(placed.begin(), placed.end(), before)->component);
        return true;
    }
    std::sort(placed.begin(), placed.end(), before);
    out.reserve(placed.size());
    for (const Placed& p : placed) out.push_back(p.component);
    return true;
}
}  // namespace detail

// Hands the object to the lifecycle's queue and does not free it here. A negative delay counts as
// 0, and an object no longer alive is ignored.
void Destroy(Object* object, float delaySeconds) {
    if (!IsAlive(object)) return;
    ObjectLifecycle::QueueDestroy(*object, static_cast<double>(std::max(0.0f, delaySeconds)));
}

// Destroys during the call, so callers walking a list of objects should hold Refs, as
// SceneManager's UnloadNow does.
void DestroyImmediate(Object* object) {
    if (!IsAlive(object)) return;
    ObjectLifecycle::DestroyNow(*object);
}

void DontDestroyOnLoad(SceneObject* object) {
    if (!IsAlive(object)) return;
    if (object->parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root objects ('" + object->name() + "')");
        return;
    }
    // A single load unloads the scenes in the loaded list. The kept scene is not in that list, so
    // the object and its children stay.
    SceneRegistry::MoveToScene(object, SceneRegistry::keptScene());
}

}  // namespace engine

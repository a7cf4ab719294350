#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

ISLE_REGISTER_TYPE(Component, "engine.Component") {}
ISLE_REGISTER_TYPE(Transform, "engine.Transform") {
    type.Base<Component>();
}

SceneObject::~SceneObject() {
    // Children first, then components in reverse attachment order; the lifecycle has
    // already run their callbacks.
    _children.clear();
    while (!_components.empty()) _components.pop_back();
}

SceneObject* SceneObject::Create(std::string_view name) {
    Scene* scene = SceneRegistry::active();
    auto object = std::unique_ptr<SceneObject>(new SceneObject());
    SceneObject* raw = object.get();
    raw->Object::name(name);
    raw->_scene = scene;
    auto transform = std::make_unique<Transform>();
    transform->_owner = raw;
    raw->_transform = transform.get();
    raw->_components.push_back(std::move(transform));
    scene->_roots.push_back(std::move(object));
    return raw;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    Component* component = type.AddTo(*this);
    if (component == nullptr) Log::Error("AddComponent: '" + type.fullName() + "' is not a component type that can be added");
    return component;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& component : _components) {
        const TypeInfo* info = component->GetTypeInfo();
        if (info != nullptr && info->Is(&type) && component->IsAlive()) return component.get();
    }
    return nullptr;
}

std::vector<Component*> SceneObject::components() const {
    std::vector<Component*> result;
    result.reserve(_components.size());
    for (const auto& component : _components) {
        if (component->IsAlive()) result.push_back(component.get());
    }
    return result;
}

void SceneObject::Attach(std::unique_ptr<Component> component, std::uint8_t callbackMask) {
    Component* raw = component.get();
    raw->_owner = this;
    if (auto* behaviour = dynamic_cast<Behaviour*>(raw)) behaviour->_callbackMask = callbackMask;
    _components.push_back(std::move(component));
    ++_componentsVersion;
    ObjectLifecycle::OnAttached(*raw);
}

void SceneObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    Transform* old = _transform;
    transform->_owner = this;
    transform->_localPosition = old->_localPosition;
    transform->_localRotation = old->_localRotation;
    transform->_localScale = old->_localScale;
    _transform = transform.get();
    _components[0] = std::move(transform);  // the transform is always the first component
    ++_componentsVersion;
    _transform->ForceInvalidateWorld();      // children cached their world through the old one
    ObjectLifecycle::OnAttached(*_transform);
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    const bool parentActive = _parent == nullptr || _parent->_activeInHierarchy;
    const bool nowActive = active && parentActive;
    if (nowActive != _activeInHierarchy) ObjectLifecycle::OnHierarchyActiveChanged(*this, nowActive);
}

void SceneObject::layer(int value) {
    if (value < 0 || value > 31) {
        Log::Error("A scene object's layer must be in 0..31, not " + std::to_string(value));
        return;
    }
    _layer = value;
}

bool SceneObject::isKeptAcrossLoads() const {
    const SceneObject* root = this;
    while (root->_parent != nullptr) root = root->_parent;
    return root->_scene == SceneRegistry::keptScene();
}

void SceneObject::SetParent(SceneObject* newParent) {
    if (newParent == _parent) {
        if (newParent == nullptr) return;
        siblingIndex(static_cast<int>(newParent->_children.size()) - 1);
        return;
    }
    for (SceneObject* p = newParent; p != nullptr; p = p->_parent) {
        if (p == this) {
            Log::Error("SetParent: '" + name() + "' can't become a child of its own descendant");
            return;
        }
    }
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
        _scene->_roots.push_back(std::move(self));
    }
    _transform->InvalidateWorld();  // the world pose now hangs from another parent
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

std::string SceneObject::HierarchyPath() const {
    std::string path = name();
    for (const SceneObject* p = _parent; p != nullptr; p = p->_parent) path = p->name() + "/" + path;
    return path;
}

bool SceneObject::DeliverMessage(std::string_view methodName, const Variant& argument) {
    bool delivered = false;
    // Snapshot: a receiver may add or destroy components.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : _components) {
        if (dynamic_cast<Behaviour*>(component.get()) != nullptr) receivers.emplace_back(component.get());
    }
    for (const auto& ref : receivers) {
        Component* component = ref.get();
        if (component == nullptr) continue;
        if (TypeRegistry::CallMethod(*component, methodName, argument)) delivered = true;
    }
    return delivered;
}

void SceneObject::MissingReceiver(std::string_view methodName) const {
    Log::Error("SendMessage " + std::string(methodName) + " has no receiver!", this);
}

void SceneObject::SendMessage(std::string_view methodName, const Variant& argument, SendMessageOptions options) {
    if (!_activeInHierarchy) return;
    if (!DeliverMessage(methodName, argument) && options == SendMessageOptions::RequireReceiver) MissingReceiver(methodName);
}

void SceneObject::SendMessageUpwards(std::string_view methodName, const Variant& argument, SendMessageOptions options) {
    bool delivered = false;
    for (Ref<SceneObject> object(this); object; object = object->_parent) {
        if (object->_activeInHierarchy) delivered |= object->DeliverMessage(methodName, argument);
        if (!object) break;
    }
    if (!delivered && options == SendMessageOptions::RequireReceiver) MissingReceiver(methodName);
}

void SceneObject::BroadcastMessage(std::string_view methodName, const Variant& argument, SendMessageOptions options) {
    bool delivered = false;
    std::vector<Ref<SceneObject>> targets;
    std::function<void(SceneObject&)> gather = [&](SceneObject& o) {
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

SceneObject* SceneObject::Find(std::string_view name) {
    if (name.find('/') != std::string_view::npos) {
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
void CollectComponents(const SceneObject& root, bool includeInactive, const std::function<bool(Component*)>& visit) {
    std::function<bool(const SceneObject&)> walk = [&](const SceneObject& object) {
        if (!includeInactive && !object.activeInHierarchy()) return true;
        for (Component* component : object.components()) {
            if (!visit(component)) return false;
        }
        for (std::size_t i = 0; i < object.childCount(); ++i) {
            if (!walk(*object.child(i))) return false;
        }
        return true;
    };
    walk(root);
}

namespace {
// The searches by type walk every object, often every frame: plain recursion, and the
// component list read in place (the only visitors are the searches, which change nothing).
bool VisitComponents(SceneObject& object, bool includeInactive, const std::function<bool(Component*)>& visit,
                     const std::vector<std::unique_ptr<Component>>& (*list)(const SceneObject&)) {
    if (!object.IsAlive() || object.IsDestroyPending()) return true;
    if (includeInactive || object.activeInHierarchy()) {
        for (const auto& component : list(object)) {
            if (!component->IsAlive() || component->IsDestroyPending()) continue;
            if (!visit(component.get())) return false;
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (!VisitComponents(*object.child(i), includeInactive, visit, list)) return false;
    }
    return true;
}
}  // namespace

void CollectAllComponents(bool includeInactive, const std::function<bool(Component*)>& visit) {
    auto list = [](const SceneObject& object) -> const std::vector<std::unique_ptr<Component>>& { return object._components; };
    auto walkScene = [&](Scene* scene) {
        for (SceneObject* root : scene->GetRootGameObjects()) {
            if (!VisitComponents(*root, includeInactive, visit, list)) return false;
        }
        return true;
    };
    for (const auto& scene : SceneRegistry::loaded()) {
        if (!walkScene(scene.get())) return;
    }
    walkScene(SceneRegistry::keptScene());
}
}  // namespace detail

void Destroy(Object* object, float delaySeconds) {
    if (!IsAlive(object)) return;
    ObjectLifecycle::QueueDestroy(*object, static_cast<double>(std::max(0.0f, delaySeconds)));
}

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
    SceneRegistry::MoveToScene(object, SceneRegistry::keptScene());
}

}  // namespace engine

/*
 * Builds new scene objects from a template or from a live object, holding back Awake until the
 * result is complete. Templates go through SceneBuilder, while live objects are copied in two
 * passes: CopyTree creates the objects and components and records each original with its copy,
 * then CopyFields transfers field values and redirects references through that record. Both routes
 * finish with the name suffix and Place before Awake resumes. CloneComponent uses the same map to
 * find the counterpart of the component it was given.
 */
#include "engine/core/Instantiate.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace engine {

namespace {
constexpr const char* kCloneSuffix = "(Clone)";

// Optional world pose. Both pointers are set or both are null, since Place tests only the position
// before it reads the rotation. They point at the caller's values and are used only during the
// call.
struct Pose {
    const Vector3* position = nullptr;
    const Quaternion* rotation = nullptr;
};

// Parents first and poses second: SetParent with false keeps the local pose, and a given world
// pose then replaces it under the new parent.
void Place(SceneObject& clone, Transform* parent, Pose pose) {
    if (parent != nullptr) clone.transform().SetParent(parent, false);
    if (pose.position != nullptr) clone.transform().SetPositionAndRotation(*pose.position, *pose.rotation);
}

SceneObject* InstantiateTemplate(const Template& original, Transform* parent, Pose pose) {
    // Leaves before SuspendAwake, so this exit needs no matching resume.
    if (original.root() == nullptr) {
        Log::Error("Instantiate: template '" + original.path() + "' is still being read");
        return nullptr;
    }
    ObjectLifecycle::SuspendAwake();
    SceneObject* clone = SceneBuilder::BuildTemplate(original);
    if (clone != nullptr) {
        clone->name(original.rootName() + kCloneSuffix);
        Place(*clone, parent, pose);
    }
    // Reached whether or not the build succeeded, which keeps suspend and resume paired.
    ObjectLifecycle::ResumeAwake();
    if (clone == nullptr) Log::Error("Instantiate: template '" + original.path() + "' could not be built");
    return clone;
}

// [SECTION] Copying existing objects -----------------------------------------------------

// Originals (objects and components) to their copies, for remapping references.
using CloneMap = std::unordered_map<const Object*, Object*>;
using ComponentPairs = std::vector<std::pair<const Component*, Component*>>;

Component* CopyComponent(const Component& component, SceneObject& copy) {
    const bool isTransform = &component == &component.sceneObject().transform();
    // Every new object already has a plain Transform, so that one is reused. The exact typeid test
    // lets subclasses go on to AddComponent.
    if (isTransform && typeid(component) == typeid(Transform)) return &copy.transform();
    const TypeInfo* type = component.GetTypeInfo();
    // Type info inherited from a registered base would describe the wrong class, so the exact C++
    // type must match; otherwise the copy would be created as the base.
    if (type == nullptr || type->cppType() != std::type_index(typeid(component))) {
        Log::Error("Instantiate: a component of '" + component.name() + "' is of an unregistered type and was not copied");
        return nullptr;
    }
    Component* added = copy.AddComponent(*type);  // a transform subclass replaces the copy's transform
    auto* from = ObjectCast<const Behaviour>(&component);
    auto* to = ObjectCast<Behaviour>(added);
    if (from != nullptr && to != nullptr) to->enabled(from->enabled());
    return added;
}

// Copies one object, then recurses into its living children. Field values wait for CopyFields,
// because a reference may point to an object later in the tree that has no copy yet.
SceneObject* CopyTree(const SceneObject& original, SceneObject* parent, CloneMap& map, ComponentPairs& pairs) {
    SceneObject* copy = SceneObject::Create(original.name());
    if (parent != nullptr) copy->SetParent(parent);
    copy->SetActive(original.activeSelf());  // first, so an inactive copy stays dormant
    copy->tag(original.tag());
    copy->layer(original.layer());
    map[&original] = copy;
    for (Component* component : original.components()) {
        Component* added = CopyComponent(*component, *copy);
        if (added == nullptr) continue;
        map[component] = added;
        pairs.emplace_back(component, added);
    }
    // Set after the component loop, because a transform subclass added there replaces the copy's
    // first transform.
    const Transform& from = original.transform();
    copy->transform().localPosition(from.localPosition());
    copy->transform().localRotation(from.localRotation());
    copy->transform().localScale(from.localScale());
    for (std::size_t i = 0; i < original.childCount(); ++i) {
        const SceneObject* child = original.child(i);
        if (child->IsAlive()) CopyTree(*child, copy, map, pairs);
    }
    return copy;
}

// Lists are remapped item by item, nested ones too. With A mapped to A2 and X outside the tree,
// the list [A, X] becomes [A2, X].
Variant Remap(const Variant& value, const CloneMap& map) {
    if (value.kind() == VariantKind::Object) {
        auto it = map.find(value.AsObject());
        return it != map.end() ? Variant(static_cast<const Object*>(it->second)) : value;
    }
    if (value.kind() != VariantKind::List) return value;
    VariantList items;
    items.reserve(value.AsList().size());
    for (const Variant& item : value.AsList()) items.push_back(Remap(item, map));
    return Variant(std::move(items));
}

void CopyFields(const ComponentPairs& pairs, const CloneMap& map) {
    for (const auto& [from, to] : pairs) {
        const TypeInfo* type = to->GetTypeInfo();
        for (const FieldInfo* field : type->AllFields()) {
            // A pointer into the original's member can't be copied as a value.
            if (field->type.kind == VariantKind::Pointer || field->type.kind == VariantKind::None) continue;
            // Cast gives the address of the part that declares the field, which for an inherited
            // field may be a base class. The original is only read through this pointer.
            void* source = field->owner->Cast(const_cast<Component*>(from));
            void* target = field->owner->Cast(to);
            if (source == nullptr || target == nullptr) continue;
            field->set(target, Remap(field->get(source), map));
        }
    }
}

SceneObject* CopyObject(const SceneObject& original, Transform* parent, Pose pose, CloneMap& map) {
    if (!original.IsAlive()) {
        Log::Error("Instantiate: the object to copy has been destroyed");
        return nullptr;
    }
    ObjectLifecycle::SuspendAwake();
    ComponentPairs pairs;
    SceneObject* copy = CopyTree(original, nullptr, map, pairs);
    CopyFields(pairs, map);
    // Only the root gets the suffix: "Coin" with a child "Glow" becomes "Coin(Clone)" with a child
    // "Glow".
    copy->name(original.name() + kCloneSuffix);
    // The copy was built without a parent, so its local pose now acts as its world pose. An
    // original at local x 1 under an unrotated, unscaled parent at x 10 would land at 1; this
    // moves the copy to 11. Scale stays the local one.
    if (parent == nullptr && original.parent() != nullptr) {
        copy->transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
    }
    Place(*copy, parent, pose);
    ObjectLifecycle::ResumeAwake();
    return copy;
}
}  // namespace

SceneObject* Instantiate(const Template& original, Transform* parent) { return InstantiateTemplate(original, parent, {}); }

SceneObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return InstantiateTemplate(original, parent, {&position, &rotation});
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
    CloneMap map;
    return CopyObject(original, parent, {}, map);
}

SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    CloneMap map;
    return CopyObject(original, parent, {&position, &rotation}, map);
}

namespace detail {
// Copies the whole object and its children, not just the component. The result is null if the
// object can't be copied or if this component was skipped as unregistered; in the second case the
// object's copy still exists.
Component* CloneComponent(const Component& original, Transform* parent, const Vector3* position,
                          const Quaternion* rotation) {
    if (!original.IsAlive()) {
        Log::Error("Instantiate: the component to copy has been destroyed");
        return nullptr;
    }
    CloneMap map;
    if (CopyObject(original.sceneObject(), parent, {position, rotation}, map) == nullptr) return nullptr;
    auto it = map.find(&original);
    return it != map.end() ? static_cast<Component*>(it->second) : nullptr;
}
}  // namespace detail

}  // namespace engine

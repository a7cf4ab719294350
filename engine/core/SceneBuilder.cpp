/*
 * Turns parsed scene and template descriptions into live objects in two passes. Build() creates
 * the objects and components and queues their field values in a Scope; Resolve() then sets the
 * fields, when every object a reference may name exists. Each template instance gets a Scope of
 * its own, resolved before control returns to the enclosing file, whose overrides are therefore
 * applied later. A problem clears the builder's _ok flag, and building carries on so that further
 * problems are found too.
 */
#include "engine/core/SceneBuilder.h"

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneValue.h"
#include "engine/core/Template.h"

namespace engine {

namespace {
// A field to set once every object of its file exists.
struct Assignment {
    // A Ref and not a plain pointer, so Resolve() can tell when the component has gone in the
    // meantime.
    Ref<Component> target;
    // Points into the parsed description, which must outlive the Resolve() call that reads it.
    const FieldDesc* field = nullptr;
};

// The objects of one file (a scene, or one template instance): references in the file
// resolve against them.
struct Scope {
    explicit Scope(ContentErrors& fileErrors, bool templateScope = false)
        : errors(fileErrors), isTemplate(templateScope) {}
    ContentErrors& errors;
    bool isTemplate = false;
    std::vector<Ref<SceneObject>> roots;
    // Applied in queue order, so when two entries set the same field the later one wins.
    std::vector<Assignment> pending;
};

// Builds the place shown in an error: "objects" and "template" give "objects.template", and an
// empty place gives just "template".
std::string Join(const std::string& place, std::string_view key) {
    return place.empty() ? std::string(key) : place + "." + std::string(key);
}

SceneObject* FindBelow(SceneObject& root, const std::string& path) {
    Transform* found = root.transform().Find(path);
    return found != nullptr ? &found->sceneObject() : nullptr;
}

class Builder {
public:
    explicit Builder(Scene* scene) : _scene(scene) {}

    [[nodiscard]] bool ok() const { return _ok; }

    SceneObject* Build(const ObjectDesc& description, SceneObject* parent, Scope& scope) {
        // The handle is tested, not the template itself: a description whose template has been
        // unloaded still goes to BuildInstance(), which reports it. For an instance, the
        // description supplies only a name, settings and overrides; its own components and
        // children are not built.
        if (description.instanceOf.handle().index != 0) return BuildInstance(description, parent, scope);
        SceneObject* object = NewObject(description.name.value_or("New Game Object"), parent);
        ApplySettings(*object, description);
        AddComponents(*object, description, scope);
        // The parent exists before its children, which attach to it as they are created. A child
        // that fails returns null and its siblings are still built.
        for (const ObjectDesc& child : description.children) Build(child, object, scope);
        return object;
    }

    // A template's objects form a scope of their own: its references point inside it.
    SceneObject* BuildTemplateRoot(const Template& original, SceneObject* parent) {
        // Problems inside the template are recorded against the template's own file, not the file
        // that uses it.
        ContentErrors errors(original.file());
        Scope inner(errors, true);
        SceneObject* root = Build(*original.root(), parent, inner);
        root->name(original.rootName());
        // The root must be in the scope before Resolve(), because FindInScope() starts every
        // template path from it.
        inner.roots.emplace_back(root);
        Resolve(inner);
        return root;
    }

    void Resolve(Scope& scope) {
        const RefResolver resolver = [&](const std::string& path, const TypeInfo* component, const VariantType& type,
                                         const std::string& place) { return ResolveRef(path, component, type, place, scope); };
        for (const Assignment& assignment : scope.pending) {
            const FieldDesc& field = *assignment.field;
            Component* target = assignment.target.get();
            if (target == nullptr) {
                Fail(scope.errors, field.place, "the component was replaced before its fields were set");
                continue;
            }
            Variant value = field.value;
            // A reference could not be turned into an object when the file was parsed, so its JSON
            // is converted only now, with ResolveRef() looking up the paths. Other fields use the
            // value already parsed.
            if (field.namesObjects) {
                ValueContext context{scope.errors};
                context.resolveRefs = &resolver;
                std::optional<Variant> resolved = SceneValue::Convert(field.json, field.field->type, field.place, context);
                if (!resolved) {
                    _ok = false;
                    continue;
                }
                value = std::move(*resolved);
            }
            if (!SceneValue::Assign(*target, *field.field, value, field.place, scope.errors)) _ok = false;
        }
        scope.pending.clear();
    }

private:
    void Fail(ContentErrors& errors, const std::string& place, const std::string& problem) {
        errors.Add(place, problem);
        _ok = false;
    }

    SceneObject* NewObject(const std::string& name, SceneObject* parent) {
        SceneObject* object = SceneObject::Create(name);
        if (parent != nullptr) {
            // A child is placed through its parent; only roots are moved to the target scene.
            // Without a scene, as in BuildTemplate(), a root stays where Create() put it.
            object->SetParent(parent);
        } else if (_scene != nullptr) {
            SceneRegistry::MoveToScene(object, _scene);
        }
        return object;
    }

    SceneObject* BuildInstance(const ObjectDesc& description, SceneObject* parent, Scope& outer) {
        const Template* original = description.instanceOf.get();
        if (original == nullptr || original->root() == nullptr) {
            Fail(outer.errors, Join(description.place, "template"), "the template is no longer loaded");
            return nullptr;
        }
        // The template's own fields are fully set when this returns. If the template sets a field
        // to 3 and an override says 5, the 3 is written here and the 5 when the outer scope
        // resolves.
        SceneObject* root = BuildTemplateRoot(*original, parent);
        if (description.name) root->name(*description.name);
        ApplySettings(*root, description);
        QueueOverrides(*root, description, outer);
        return root;
    }

    // The active flag comes first so the components of an inactive object stay dormant.
    static void ApplySettings(SceneObject& object, const ObjectDesc& description) {
        if (description.active) object.SetActive(*description.active);
        if (description.tag) object.tag(*description.tag);
        if (description.layer) object.layer(*description.layer);
        Transform& transform = object.transform();
        if (description.transform.position) transform.localPosition(*description.transform.position);
        if (description.transform.rotation) transform.localRotation(*description.transform.rotation);
        if (description.transform.scale) transform.localScale(*description.transform.scale);
    }

    void AddComponents(SceneObject& object, const ObjectDesc& description, Scope& scope) {
        for (const ComponentDesc& entry : description.components) {
            // The transform always exists; naming it only sets its fields.
            Component* component =
                entry.type == TypeRegistry::Of<Transform>() ? &object.transform() : object.AddComponent(*entry.type);
            if (component == nullptr) {
                Fail(scope.errors, Join(entry.place, "type"), "'" + entry.type->fullName() + "' could not be added");
                continue;
            }
            if (!entry.enabled) static_cast<Behaviour*>(component)->enabled(false);  // checked when parsed
            // Only queued here, since a field may refer to an object further down the file.
            for (const FieldDesc& field : entry.fields) scope.pending.push_back({Ref<Component>(component), &field});
        }
    }

    // Overrides are set after the template's own values, and resolve in the outer file.
    void QueueOverrides(SceneObject& root, const ObjectDesc& description, Scope& outer) {
        for (const OverrideDesc& entry : description.overrides) {
            const std::string& place = entry.value.place;
            // An empty path means the instance's root; other paths start below it and do not
            // include its name.
            SceneObject* target = entry.objectPath.empty() ? &root : FindBelow(root, entry.objectPath);
            if (target == nullptr) {
                Fail(outer.errors, place, "the template has no object '" + entry.objectPath + "'");
                continue;
            }
            Component* component = target->GetComponent(*entry.type);
            if (component == nullptr) {
                Fail(outer.errors, place, "'" + target->name() + "' has no component '" + entry.type->fullName() + "'");
                continue;
            }
            outer.pending.push_back({Ref<Component>(component), &entry.value});
        }
    }

    // In a template, paths start below the root and an empty path is the root itself. In a scene,
    // the first part names a root: "Canvas/Panel/Title" looks for a root "Canvas", then for
    // "Panel/Title" below it. Only roots built from this file are searched, not others already in
    // the scene.
    SceneObject* FindInScope(const std::string& path, const Scope& scope) const {
        if (scope.isTemplate) {
            SceneObject* root = scope.roots.empty() ? nullptr : scope.roots.front().get();
            if (root == nullptr || path.empty()) return root;
            return FindBelow(*root, path);
        }
        const auto slash = path.find('/');
        const std::string first = path.substr(0, slash);
        const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
        for (const auto& ref : scope.roots) {
            SceneObject* root = ref.get();
            // Null entries are roots that could not be built or are gone. Root names may repeat:
            // if the rest of the path is not below the first match, the next root with that name
            // is tried.
            if (root == nullptr || root->name() != first) continue;
            if (rest.empty()) return root;
            if (SceneObject* found = FindBelow(*root, rest)) return found;
        }
        return nullptr;
    }

    Object* ResolveRef(const std::string& path, const TypeInfo* component, const VariantType& type,
                       const std::string& place, Scope& scope) {
        SceneObject* object = FindInScope(path, scope);
        if (object == nullptr) {
            Fail(scope.errors, place, "no object at '" + path + "'");
            return nullptr;
        }
        const TypeInfo* wanted = component;
        if (wanted == nullptr) {
            // Without a component named, a component field takes the first of its type.
            const TypeInfo* fieldType = TypeRegistry::Find(type.objectType);
            // A field whose type is not a component type, or is not registered, gets the object
            // itself.
            if (fieldType == nullptr || !fieldType->IsComponent()) return object;
            wanted = fieldType;
        }
        Component* found = object->GetComponent(*wanted);
        if (found == nullptr) Fail(scope.errors, place, "'" + path + "' has no component '" + wanted->name() + "'");
        return found;
    }

    Scene* _scene;
    bool _ok = true;
};
}  // namespace

bool SceneBuilder::BuildScene(const SceneDesc& description, Scene& scene, ContentErrors& errors) {
    Builder builder(&scene);
    Scope scope(errors);
    // Roots are collected across the whole file before Resolve(), so the first object can refer to
    // the last. On failure the objects built so far stay in the scene, and the caller decides what
    // to do with them.
    for (const ObjectDesc& object : description.objects) scope.roots.emplace_back(builder.Build(object, nullptr, scope));
    builder.Resolve(scope);
    return builder.ok();
}

SceneObject* SceneBuilder::BuildTemplate(const Template& original) {
    if (original.root() == nullptr) return nullptr;
    Builder builder(nullptr);
    SceneObject* root = builder.BuildTemplateRoot(original, nullptr);
    if (builder.ok()) return root;
    // Unlike BuildScene(), a failed template leaves nothing half built: the root is destroyed and
    // the caller gets null.
    DestroyImmediate(root);
    return nullptr;
}

}  // namespace engine

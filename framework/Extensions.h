#pragma once
// The framework's extension operations on scene objects, components and transforms
// (ExtensionsSceneGraph.cpp, ExtensionsMesh.cpp) and on reflected members, timed calls,
// rectangles, cameras, vectors, lists and small texts (ExtensionsReflection.cpp,
// ExtensionsInvoke.cpp, ExtensionsCamera.cpp, ExtensionsMisc.cpp).
// The JSON family lives in ExtensionsJson.h.
//
// Members by name go through the engine's reflection registry: only registered types and
// their registered fields and properties can be reached. A member target is a Variant that
// refers to an engine object (kind Object) or to a value of a registered plain type (kind
// Pointer); lists are Variant lists, copied as values.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Format.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Variant.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/net/WebRequest.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class Extensions {
public:
    // ==== Scene graph =========================================================================

    /// "/Root/Mid/Leaf": the object's path from its scene root, each name after `separator`.
    static std::string GetFullName(const engine::SceneObject& gob, char separator = '/');
    static std::string GetFullName(const engine::Component& bhv, char separator = '/');
    /// The first descendant named `name` (or at the "/" path `name`); direct children are tried
    /// before deeper objects, and the first child subtree wins. Inactive objects count.
    static engine::Transform* FindChildDeep(const engine::Transform& targ, std::string_view name);
    /// Gives `layer` to the object and all below it, inactive ones included (deepest last-first).
    /// A layer outside 0..31 logs "Layer: " + layer first.
    static void SetLayerRecursively(engine::SceneObject& targ, int layer);
    static void SetTagRecursively(engine::SceneObject& targ, std::string_view tag);

    /// The object's component of type T; when it has none, adds one and calls `onNewComponent`.
    template <typename T>
    static T* EnsureComponent(engine::SceneObject& obj, const std::function<void(T&)>& onNewComponent = nullptr);
    template <typename T>
    static T* EnsureComponent(const engine::Component& bhv, const std::function<void(T&)>& onNewComponent = nullptr) {
        return EnsureComponent<T>(bhv.sceneObject(), onNewComponent);
    }
    /// A copy of `prefab` (a scene object or a template) and the copy's component of type T.
    /// When the copy has none, logs "Object \"Name(Clone)\" does not have component \"T\"
    /// attached" and returns null; the copy stays in the scene.
    template <typename T>
    static T* Instantiate(const engine::SceneObject& prefab);
    template <typename T>
    static T* Instantiate(const engine::Template& prefab);
    /// The same for the template `prefabName` of the packaged resources; logs "Couldn't load
    /// prefab \"name\" from resources" and returns null when there is none.
    template <typename T>
    static T* Instantiate(std::string_view prefabName);
    /// Destroys the object (at the end of the frame while playing, at once otherwise) and clears
    /// the caller's pointer.
    static void hardDestroyGameObject(engine::SceneObject*& obj);

    /// localRotation * (localPosition + Scale(p, localScale)): the position is added before rotating.
    static engine::Vector3 LocalTransformPoint(const engine::Transform& t, const engine::Vector3& p);
    /// localRotation * Scale(v, localScale).
    static engine::Vector3 LocalTransformVector(const engine::Transform& t, const engine::Vector3& v);
    /// localRotation * d.
    static engine::Vector3 LocalTransformDirection(const engine::Transform& t, const engine::Vector3& d);
    /// True when `targ` lies more than `distanceOffset` ahead of `other` along other's forward.
    static bool IsInfrontOf(const engine::Component& targ, const engine::Component& other, float distanceOffset = 0.0f);

    /// Half-sizes of a box with half-sizes `e` under `m` (absolute row sums of its 3 x 3 part).
    static engine::Vector3 TransformExtents(const engine::Matrix4x4& m, const engine::Vector3& e);
    /// A box under `m`: centre mapped as a point, extents as above.
    static engine::Bounds TransformBounds(const engine::Matrix4x4& m, const engine::Bounds& bounds);

    /// The box in `targ`'s local space around the meshes of the mesh filters on it and on its
    /// active descendants; it always holds the local origin. Filters without a mesh add nothing.
    static engine::Bounds GetLocalMeshBounds(const engine::SceneObject& targ);
    /// Draws the object's meshes once this frame as if the object stood at `matrix`: mesh
    /// renderers on `layer` (their own layer for -1) for `camera` (every camera when null);
    /// skinned mesh renderers always on their own layer for every camera. Renderers without
    /// a mesh, and submeshes without a material, are skipped.
    static void Draw(const engine::SceneObject& targ, const engine::Matrix4x4& matrix, engine::Camera* camera = nullptr,
                     int layer = -1);
    /// Draw at the world placement of `transform`.
    static void Draw(const engine::SceneObject& targ, const engine::Transform& transform, engine::Camera* camera = nullptr,
                     int layer = -1);
    /// Draw at translation * rotation * scale.
    static void Draw(const engine::SceneObject& targ, const engine::Vector3& position, const engine::Quaternion& rotation,
                     const engine::Vector3& scale, engine::Camera* camera = nullptr, int layer = -1);

    /// (triangle index, a, b, c) for each whole triangle of an index list.
    using TriangleAction = std::function<void(int triangle, int a, int b, int c)>;
    using TriangleMatch = std::function<bool(int triangle, int a, int b, int c)>;
    /// Calls `action` per whole triangle in order; a trailing partial triangle is ignored.
    static void ForEachTriangle(const std::vector<int>* triangles, const TriangleAction& action);
    /// The index of the first triangle `match` accepts, or -1.
    static int FindTriangle(const std::vector<int>* triangles, const TriangleMatch& match);

    // ==== Members by name =====================================================================

    using FieldMatch = std::function<bool(const engine::FieldInfo&)>;

    /// The field `fieldName` declared on `classType` or an ancestor, searching from the most
    /// basic ancestor down (so a base class's member hides a derived one of the same name).
    static const engine::FieldInfo* GetFieldInfo(const engine::TypeInfo* classType, std::string_view fieldName);
    /// The same for properties (registered through a getter and setter).
    static const engine::FieldInfo* GetPropertyInfo(const engine::TypeInfo* classType, std::string_view propertyName);
    /// A field `name` accepted by `isMatchField` (null accepts any), else such a property.
    static bool HasFieldOrProperty(const engine::TypeInfo* targetType, std::string_view name, const FieldMatch& isMatchField,
                                   const FieldMatch& isMatchProperty);
    static bool HasFieldOrProperty(const engine::Variant& target, std::string_view name, const FieldMatch& isMatchField,
                                   const FieldMatch& isMatchProperty);
    /// A field or property `name` whose declared type is exactly `type` (any type when absent).
    static bool HasFieldOrProperty(const engine::TypeInfo* targetType, std::string_view name,
                                   std::optional<std::type_index> type = std::nullopt);
    static bool HasFieldOrProperty(const engine::Variant& target, std::string_view name,
                                   std::optional<std::type_index> type = std::nullopt);
    /// The member's value; None when absent (logging "Property \"name\" not found on target!" if asked).
    static engine::Variant GetFieldOrProperty(const engine::Variant& target, std::string_view name,
                                              bool logErrorIfNotFound = false);
    /// The member's declared type; null when absent (logging "... not found on type ...!" if asked).
    static const engine::VariantType* GetFieldOrPropertyType(const engine::TypeInfo* targetType, std::string_view name,
                                                             bool logErrorIfNotFound = false);
    static const engine::VariantType* GetFieldOrPropertyType(const engine::Variant& target, std::string_view name,
                                                             bool logErrorIfNotFound = false);
    /// Writes the member through SetMember; logs when absent and asked to.
    static void SetFieldOrProperty(const engine::Variant& target, std::string_view name, const engine::Variant& value,
                                   bool logErrorIfNotFound = false);
    /// Stores `value` into a member of `memberType`: a list value goes only into a list member
    /// (its items copied first, so a list assigned to itself keeps them), anything else as it
    /// is. A list into a non-list member calls `onError` with "Member is not array/list!".
    static void SetMember(const engine::VariantType& memberType, const engine::Variant& memberCurr,
                          const std::function<void(const engine::Variant&)>& setMember, const engine::Variant& value,
                          const std::function<void(const std::string&)>& onError = nullptr);
    /// True when `type` is a proper ancestor of `target` (or `type` is null).
    static bool Is(const engine::TypeInfo* target, const engine::TypeInfo* type);

    /// Whether a declared type or a value is a list (arrays and lists are both vectors here).
    static bool IsArrayOrList(const engine::VariantType& type) { return type.kind == engine::VariantKind::List; }
    static bool IsArrayOrList(const engine::Variant& value) { return value.kind() == engine::VariantKind::List; }
    /// A list's count; 0 for anything else.
    static int GetArrayOrListSize(const engine::Variant& value);
    /// A list's item; None for anything else. An index out of range throws std::out_of_range.
    static engine::Variant GetArrayOrListElement(const engine::Variant& value, int index);
    /// Stores `element` at `index` of the list `value`; nothing for other kinds. Out of range throws.
    static void SetArrayOrListElement(engine::Variant& value, int index, const engine::Variant& element);
    /// A list type's element type; null for other types.
    static const engine::VariantType* GetArrayOrListElementType(const engine::VariantType& arrayListType);
    /// The registered type a declared type refers to (a plain value type, or a referenced
    /// object's class); null when it is not a registered type.
    static const engine::TypeInfo* GetRegisteredType(const engine::VariantType& type);
    /// The registered type of a target (its run-time type for objects); null for other values.
    static const engine::TypeInfo* GetTargetType(const engine::Variant& target);
    /// "Name (Full.TypeName)" for objects, the type's name for plain values, "" for none.
    static std::string TargetText(const engine::Variant& target);

    // ==== Timed calls on a behaviour ========================================================

    using DInvokedFunction = std::function<void()>;

    /// Calls the registered method `method` of `mb` after `time` seconds of game time.
    static void Invoke(engine::Behaviour& mb, std::string_view method, float time) { mb.Invoke(method, time); }
    static void InvokeRepeating(engine::Behaviour& mb, std::string_view method, float time, float repeatRate) {
        mb.InvokeRepeating(method, time, repeatRate);
    }
    static void InvokeRepeating(engine::Behaviour& mb, std::string_view method, float interval) {
        mb.InvokeRepeating(method, interval, interval);
    }
    static void CancelInvoke(engine::Behaviour& mb, std::string_view method) { mb.CancelInvoke(method); }
    /// Calls `method` once `time` real seconds have passed, whatever the time scale; at once for
    /// time <= 0. Runs as a routine of `mb`.
    static void Invoke_TimeScaleIndependent(engine::Behaviour& mb, DInvokedFunction method, float time);
    /// Calls `method` `frames` frames from now (1: next frame); at once for frames <= 0.
    static void Invoke_AfterFrames(engine::Behaviour& mb, DInvokedFunction method, int frames);

    // ==== Rectangles and cameras ==============================================================

    /// The UI rectangle on screen in pixels (x, y the bottom-left corner): projected through
    /// the camera of a camera-space canvas, else its world x and y as they are (an overlay
    /// canvas's units are pixels). `isZeroBottom` changes nothing.
    static engine::Rect GetScreenSpaceRect(const engine::RectTransform& rt, bool isZeroBottom = false);
    /// True when the point lies in front of the camera and strictly inside its viewport
    /// shrunk by `normBorder` (a fraction of the view) on every side.
    static bool IsPointInFrustrum(const engine::Camera& camera, const engine::Vector3& point, float normBorder = 0.0f);
    /// True when the point lies in front of the camera and strictly inside its viewport
    /// grown by `normPadding` on every side.
    static bool IsInView(const engine::Camera& camera, const engine::Vector3& worldPoint, float normPadding = 0.0f);
    /// True when the point projects inside the screen, edges included; depth is not tested,
    /// so a point behind the camera can count. False without a camera.
    static bool IsOnScreen(const engine::Vector3& worldPos, const engine::Camera* camera);
    /// True when the box is inside or crosses the camera's view volume (all six planes).
    static bool AreBoundsInView(const engine::Camera& camera, const engine::Bounds& bounds);
    /// The box around the screen points of the box's centre and corners (x, y pixels, z depth).
    static engine::Bounds WorldToScreenBounds(const engine::Camera& camera, const engine::Bounds& bounds);

    // ==== Rectangles and vectors ==============================================================

    static engine::Rect Translate(const engine::Rect& rect, float x, float y);
    static engine::Rect Translate(const engine::Rect& rect, const engine::Vector2& offset) {
        return Translate(rect, offset.x, offset.y);
    }
    /// The smallest rectangle holding both.
    static engine::Rect Combine(const engine::Rect& thisRect, const engine::Rect& otherRect);
    /// The eight corners of a box, in a fixed order (top four at +z first).
    static void ForEachCorner(const engine::Bounds& bounds, const std::function<void(const engine::Vector3&)>& action);
    static engine::Vector2 Divide(const engine::Vector2& targ, const engine::Vector2& other);
    static engine::Vector2 Multiply(const engine::Vector2& targ, const engine::Vector2& other);
    /// x^2 + z^2: the squared length on the ground plane.
    static float SqrMagnitudeXZ(const engine::Vector3& targ) { return targ.x * targ.x + targ.z * targ.z; }
    static float MagnitudeXZ(const engine::Vector3& targ);
    /// Each angle in degrees wrapped into [-180, 180).
    static engine::Vector3 WrapAngles(const engine::Vector3& v);

    // ==== Lists, dictionaries and text ========================================================

    /// Reorders in place so every element leaves its position (a random cycle).
    template <typename T>
    static void Shuffle(std::vector<T>& list);
    template <typename T>
    static void Add(std::vector<T>& list, std::span<const T> elements) {
        list.insert(list.end(), elements.begin(), elements.end());
    }
    template <typename Map, typename Action>
    static void EnumerateDictionary(const Map& dictionary, Action&& action) {
        for (const auto& [key, value] : dictionary) action(key, value);
    }
    /// "NULL" for no array; else the items' texts joined by `separator`.
    template <typename T>
    static std::string StringJoin(const std::vector<T>* array, std::string_view separator);
    template <typename T>
    static std::string StringJoin(const std::vector<T>& list, std::string_view separator) {
        return StringJoin(&list, separator);
    }
    /// "#RRGGBB" from channels times 255, truncated; alpha ignored. Out-of-range channels may
    /// give more digits.
    static std::string ToRGBHash(const engine::Color& colour);
    /// `xml` with "<" and ">" escaped for display.
    static std::string PrintFormatXML(std::string_view xml);
    /// A form post of `post`'s pairs to `url`, not yet sent.
    static std::shared_ptr<engine::WebRequest> HttpPost(const std::string& url,
                                                        const std::map<std::string, std::string>& post);

private:
    template <typename T>
    static std::string ItemText(const T& item);
    template <typename T>
    static T* ComponentOfCopy(engine::SceneObject* copy);
};

// ---- Template definitions --------------------------------------------------------------------

template <typename T>
T* Extensions::EnsureComponent(engine::SceneObject& obj, const std::function<void(T&)>& onNewComponent) {
    if (T* existing = obj.GetComponent<T>()) return existing;
    T* added = obj.AddComponent<T>();
    if (added != nullptr && onNewComponent) onNewComponent(*added);
    return added;
}

template <typename T>
T* Extensions::ComponentOfCopy(engine::SceneObject* copy) {
    if (copy == nullptr) return nullptr;  // the engine has logged why the copy failed
    if (T* component = copy->GetComponent<T>()) return component;
    const engine::TypeInfo* type = engine::TypeRegistry::Of<T>();
    engine::Log::Error("Object \"" + copy->name() + "\" does not have component \"" +
                       (type != nullptr ? type->name() : std::string(typeid(T).name())) + "\" attached");
    return nullptr;
}

template <typename T>
T* Extensions::Instantiate(const engine::SceneObject& prefab) {
    return ComponentOfCopy<T>(engine::Instantiate(prefab));
}

template <typename T>
T* Extensions::Instantiate(const engine::Template& prefab) {
    return ComponentOfCopy<T>(engine::Instantiate(prefab));
}

template <typename T>
T* Extensions::Instantiate(std::string_view prefabName) {
    const engine::Template* prefab = engine::Resources::LoadTemplate(prefabName);
    if (prefab == nullptr) {
        engine::Log::Error("Couldn't load prefab \"" + std::string(prefabName) + "\" from resources");
        return nullptr;
    }
    return Instantiate<T>(*prefab);
}

template <typename T>
void Extensions::Shuffle(std::vector<T>& list) {
    // j < i, never i itself: Sattolo's variant, so nothing stays where it was.
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
        int j = engine::Random::Range(0, i);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

template <typename T>
std::string Extensions::ItemText(const T& item) {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, const char*>) {
        return std::string(item);
    } else if constexpr (std::is_same_v<T, bool>) {
        return item ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(item);
    } else if constexpr (std::is_floating_point_v<T>) {
        return engine::Format::ToString(item);
    } else if constexpr (requires { item.ToString(); }) {
        return item.ToString();
    } else if constexpr (requires { item->ToString(); }) {
        return item->ToString();  // an absent element is outside the contract, as for a null item
    } else {
        std::ostringstream text;
        text << item;
        return text.str();
    }
}

template <typename T>
std::string Extensions::StringJoin(const std::vector<T>* array, std::string_view separator) {
    if (array == nullptr) return "NULL";
    std::string text;
    for (std::size_t i = 0; i < array->size(); ++i) {
        if (i > 0) text += separator;
        text += ItemText((*array)[i]);
    }
    return text;
}

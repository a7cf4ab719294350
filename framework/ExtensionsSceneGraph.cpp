// Extensions: names and lookup in the hierarchy, layers and tags, components, destruction,
// local transforms, boxes and triangle lists.

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/Extensions.h"
#include "framework/MathHelper.h"

using engine::Bounds;
using engine::Matrix4x4;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Every object under `root` (itself included) in depth-first order, inactive ones too.
void CollectDepthFirst(SceneObject& root, std::vector<SceneObject*>& out) {
    // The parent goes in before its children, and VisitDeepestFirst relies on this when it
    // reverses the list.
    out.push_back(&root);
    for (std::size_t i = 0; i < root.childCount(); ++i) CollectDepthFirst(*root.child(i), out);
}

template <typename Visit>
void VisitDeepestFirst(SceneObject& root, Visit&& visit) {
    std::vector<SceneObject*> objects;
    CollectDepthFirst(root, objects);
    // Reversed, the list puts each object after all of its descendants, with `root` last. For R
    // with children A (holding A1) and B, the collected order R, A, A1, B is visited as B, A1, A,
    // R.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) visit(**it);
}

}  // namespace

std::string Extensions::GetFullName(const SceneObject& gob, char separator) {
    // Recursion ends at the object without a parent, whose prefix is empty. The separator is still
    // added there, so names start with it: "/Root/Arm/Hand".
    std::string prefix = gob.parent() != nullptr ? GetFullName(*gob.parent(), separator) : std::string();
    return prefix + separator + gob.name();
}

std::string Extensions::GetFullName(const engine::Component& bhv, char separator) {
    return GetFullName(bhv.sceneObject(), separator);
}

Transform* Extensions::FindChildDeep(const Transform& targ, std::string_view name) {
    // `Find` on this transform has the first say. After that the subtree of each child is searched
    // completely in index order, so a deep match below child 0 is returned before child 1 is
    // tried.
    if (Transform* found = targ.Find(name)) return found;
    for (int i = 0; i < targ.childCount(); ++i) {
        if (Transform* found = FindChildDeep(*targ.GetChild(i), name)) return found;
    }
    return nullptr;
}

void Extensions::SetLayerRecursively(SceneObject& targ, int layer) {
    // The message is only diagnostic; the assignment below runs for any value.
    if (layer < 0 || layer > 31) engine::Log::Info("Layer: " + std::to_string(layer));
    VisitDeepestFirst(targ, [layer](SceneObject& object) { object.layer(layer); });
}

void Extensions::SetTagRecursively(SceneObject& targ, std::string_view tag) {
    VisitDeepestFirst(targ, [tag](SceneObject& object) { object.tag(tag); });
}

// Takes the pointer by reference to clear the caller's variable after the destroy call. Other
// copies of the pointer are not cleared.
void Extensions::hardDestroyGameObject(SceneObject*& obj) {
    if (engine::Application::isPlaying()) engine::Destroy(obj);
    else engine::DestroyImmediate(obj);
    obj = nullptr;
}

Vector3 Extensions::LocalTransformPoint(const Transform& t, const Vector3& p) {
    return t.localRotation() * (t.localPosition() + Vector3::Scale(p, t.localScale()));
}

Vector3 Extensions::LocalTransformVector(const Transform& t, const Vector3& v) {
    // Scaling comes before rotation, so the factors act along the transform's own axes. The
    // position is left out because a vector describes an offset, not a place.
    return t.localRotation() * Vector3::Scale(v, t.localScale());
}

Vector3 Extensions::LocalTransformDirection(const Transform& t, const Vector3& d) { return t.localRotation() * d; }

bool Extensions::IsInfrontOf(const engine::Component& targ, const engine::Component& other, float distanceOffset) {
    Vector3 offset = targ.transform().position() - other.transform().position();
    // The dot product measures distance along the forward axis and ignores sideways offset. With
    // `other` at the origin facing (0, 0, 1) and `targ` at (5, 0, 3) it is 3: true for an offset
    // of 2, false for 3, since the test is strict.
    return Vector3::Dot(other.transform().forward(), offset) > distanceOffset;
}

Vector3 Extensions::TransformExtents(const Matrix4x4& m, const Vector3& e) { return MathHelper::TransformExtents(m, e); }

Bounds Extensions::TransformBounds(const Matrix4x4& m, const Bounds& bounds) { return MathHelper::TransformBounds(m, bounds); }

void Extensions::ForEachTriangle(const std::vector<int>* triangles, const TriangleAction& action) {
    if (triangles == nullptr || !action) return;
    const auto& list = *triangles;
    // Writing `i + 2 < size` avoids the unsigned wraparound that `size - 2` would cause on a list
    // of fewer than two entries. Leftover indices are ignored: 7 entries give triangles 0 and 1,
    // and entry 6 is not used.
    for (std::size_t i = 0; i + 2 < list.size(); i += 3)
        action(static_cast<int>(i / 3), list[i], list[i + 1], list[i + 2]);
}

int Extensions::FindTriangle(const std::vector<int>* triangles, const TriangleMatch& match) {
    if (triangles == nullptr || !match) return -1;
    const auto& list = *triangles;
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
        // Returns the triangle number, not the list position: a match at i = 6 gives 2, whose
        // indices start at 3 * 2. The first match ends the search.
        if (match(static_cast<int>(i / 3), list[i], list[i + 1], list[i + 2])) return static_cast<int>(i / 3);
    }
    return -1;
}

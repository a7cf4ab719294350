/*
 * Stores a local pose per object and derives the world matrix and rotation from it on demand. The
 * local setters end in LocalPoseChanged, which marks this node and its descendants stale; a later
 * read rebuilds the caches, parents first. World-space setters convert their value through the
 * parent and then use the local setters, so there is one path for invalidation and notification.
 * The hierarchy itself lives in the scene objects, which are asked for parents and children each
 * time.
 */
#include "engine/core/Transform.h"

#include <cstring>
#include <type_traits>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// Most pose writes in a frame store what is already there (animation channels of bones that
// hold still, scripts that place an object every frame). Bit for bit the same local pose gives
// the same world pose, so the cached world poses below stay valid.
template <typename T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0, "floats only, no padding");
    // Stricter than ==: 0.0 and -0.0 count as different, which costs only a needless invalidation,
    // while a NaN with the same bits counts as unchanged.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// An unchanged write skips only the invalidation; hasChanged is still set and OnPoseChanged still
// runs.
void Transform::LocalPoseChanged(bool unchanged) {
    hasChanged = true;
    if (!unchanged) InvalidateWorld();
    OnPoseChanged();
}

void Transform::localPosition(const Vector3& value) {
    // Must be compared before the store, after which the two would always match.
    const bool unchanged = SameBits(value, _localPosition);
    _localPosition = value;
    LocalPoseChanged(unchanged);
}

void Transform::localRotation(const Quaternion& value) {
    const bool unchanged = SameBits(value, _localRotation);
    _localRotation = value;
    LocalPoseChanged(unchanged);
}

void Transform::localScale(const Vector3& value) {
    const bool unchanged = SameBits(value, _localScale);
    _localScale = value;
    LocalPoseChanged(unchanged);
}

void Transform::InvalidateWorld() {
    // A stale node already has a stale subtree, so repeated writes between reads cost one walk.
    // This holds because RebuildWorld refreshes the ancestors before clearing a node's own flag.
    if (_worldStale) return;
    ForceInvalidateWorld();
}

// Skips the early return for this node only; the children go through InvalidateWorld and may stop
// there. The version rises on each pass, so a holder of an older number can tell that the world
// pose may have moved.
void Transform::ForceInvalidateWorld() {
    _worldStale = true;
    ++_worldVersion;
    const SceneObject& object = sceneObject();
    const std::size_t children = object.childCount();
#if defined(__GNUC__)
    // The walk mostly waits for memory: each child's object, then its transform. Asking for all
    // the children's transforms first lets those misses overlap instead of queueing.
    if (children > 1) {
        for (std::size_t i = 0; i < children; ++i) __builtin_prefetch(&object.child(i)->transform());
    }
#endif
    for (std::size_t i = 0; i < children; ++i) object.child(i)->transform().InvalidateWorld();
}

void Transform::RebuildWorld() const {
    const Transform* p = parent();
    if (p != nullptr) {
        // Has to come first: multiplying by a stale parent matrix would store a wrong pose and
        // mark it valid.
        p->EnsureWorld();
        _world = p->_world * Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    } else {
        _world = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    }
    _worldStale = false;
    // The rotation is rebuilt separately, so reading only positions doesn't pay for it.
    _rotationStale = true;
}

void Transform::RebuildRotation() const {
    // The parent's world is up to date whenever this one is (a stale parent has stale children).
    const Transform* p = parent();
    // Composed from the quaternions, not extracted from the matrix, where scale and shear would
    // distort it.
    _worldRotation = p != nullptr ? p->rotation() * _localRotation : _localRotation;
    _rotationStale = false;
}

Transform* Transform::parent() const {
    SceneObject* p = sceneObject().parent();
    return p != nullptr ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    // A root's local position is its world position, so no matrix is needed.
    if (parent() == nullptr) return _localPosition;
    EnsureWorld();
    return _world.GetPosition();
}

void Transform::position(const Vector3& value) {
    const Transform* p = parent();
    localPosition(p != nullptr ? p->InverseTransformPoint(value) : value);
}

void Transform::rotation(const Quaternion& value) {
    const Transform* p = parent();
    localRotation(p != nullptr ? Quaternion::Inverse(p->rotation()) * value : value);
}

// Multiplies scales axis by axis up the chain and ignores rotation, so it is approximate under a
// rotated child: a parent scale of (2, 1, 1) gives (2, 1, 1) even for a unit-scale child turned 90
// degrees about z.
Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p != nullptr ? Vector3::Scale(p->lossyScale(), _localScale) : _localScale;
}

void Transform::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation) {
    position(worldPosition);
    rotation(worldRotation);
}

void Transform::forward(const Vector3& direction) { rotation(Quaternion::LookRotation(direction)); }
void Transform::right(const Vector3& direction) { rotation(Quaternion::FromToRotation(Vector3::right(), direction)); }
void Transform::up(const Vector3& direction) { rotation(Quaternion::FromToRotation(Vector3::up(), direction)); }

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

namespace {
// An axis with zero scale yields 0 instead of infinity or NaN: (6, 4, 5) by (2, 0, 1) gives (3, 0,
// 5).
Vector3 SafeDivide(const Vector3& v, const Vector3& by) {
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(v.x, by.x), div(v.y, by.y), div(v.z, by.z)};
}
}  // namespace

// Recurses to the root, then undoes translation, rotation and scale at each level on the way back.
// It works from the local poses, so it needs no cached matrix and tolerates zero scale. With local
// position (1, 0, 0), scale 2 and no rotation, the point (5, 0, 0) becomes (2, 0, 0).
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    const Transform* p = parent();
    Vector3 inParent = p != nullptr ? p->InverseTransformPoint(point) : point;
    return SafeDivide(Quaternion::Inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

// Applies rotation only, so the length is kept whatever the scale; InverseTransformVector below
// does undo scale, but not position.
Vector3 Transform::TransformDirection(const Vector3& direction) const { return rotation() * direction; }
Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    const Transform* p = parent();
    Vector3 inParent = p != nullptr ? p->InverseTransformVector(vector) : vector;
    return SafeDivide(Quaternion::Inverse(_localRotation) * inParent, _localScale);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    position(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion delta = Quaternion::Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
    if (relativeTo == Space::Self) {
        localRotation(_localRotation * delta);
    } else {
        const Quaternion world = rotation();
        // The bracket expresses the world-space turn in the object's own axes; the whole product
        // equals delta * world. Multiplying on the left turns about world axes, on the right about
        // local ones.
        rotation(world * (Quaternion::Inverse(world) * delta * world));
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        localRotation(_localRotation * Quaternion::AngleAxis(degrees, axis));
    } else {
        rotation(Quaternion::AngleAxis(degrees, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // The position swings around the point and the object turns by the same angle, so it keeps the
    // same side towards the point. Turning (1, 0, 0) by 180 degrees about the up axis through the
    // origin gives (-1, 0, 0).
    position(point + q * (position() - point));
    rotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    // Closer than 1e-5 units there is no usable direction, so the rotation is left alone.
    if (direction.sqrMagnitude() < 1e-10f) return;
    rotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // The world pose must be read before relinking, because afterwards the same local values are
    // measured from the new parent. Without worldPositionStays those local values are simply kept.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    sceneObject().SetParent(newParent != nullptr ? &newParent->sceneObject() : nullptr);
    if (!worldPositionStays) return;
    position(worldPosition);
    rotation(worldRotation);
    const Transform* p = parent();
    // A world scale of 3 under a parent of scale 2 becomes a local 1.5; a zero parent axis gives
    // 0.
    localScale(p != nullptr ? SafeDivide(worldScale, p->lossyScale()) : worldScale);
}

Transform& Transform::root() const {
    SceneObject* object = &sceneObject();
    while (object->parent() != nullptr) object = object->parent();
    return object->transform();
}

int Transform::childCount() const { return static_cast<int>(sceneObject().childCount()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &sceneObject().child(static_cast<std::size_t>(index))->transform();
}

// Walks one name per segment, so "Body/Hand" finds Body and then its child Hand. An empty path
// returns this transform. Among children of the same name the first one not pending destruction is
// taken, with no return to the others if the rest of the path fails below it.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (int i = 0; i < current->childCount(); ++i) {
            Transform* child = current->GetChild(i);
            if (child->name() == part && !child->IsDestroyPending()) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// Starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent()) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const { return sceneObject().siblingIndex(); }
void Transform::SetSiblingIndex(int index) { sceneObject().siblingIndex(index); }
void Transform::SetAsLastSibling() { sceneObject().siblingIndex(1 << 30); }

// Each detach shortens the child list, so the first child is taken until none remain; the children
// keep their world poses.
void Transform::DetachChildren() {
    while (childCount() > 0) GetChild(0)->SetParent(nullptr, true);
}

}  // namespace engine

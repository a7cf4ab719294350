#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override = default;

    [[nodiscard]] Vector3 localPosition() const { return _localPosition; }
    void localPosition(const Vector3& value);
    [[nodiscard]] Quaternion localRotation() const { return _localRotation; }
    void localRotation(const Quaternion& value);
    [[nodiscard]] Vector3 localScale() const { return _localScale; }
    void localScale(const Vector3& value);
    [[nodiscard]] Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void localEulerAngles(const Vector3& degrees) { localRotation(Quaternion::Euler(degrees.x, degrees.y, degrees.z)); }

    [[nodiscard]] Vector3 position() const;
    void position(const Vector3& value);
    [[nodiscard]] Quaternion rotation() const {
        EnsureWorld();
        if (_rotationStale) RebuildRotation();
        return _worldRotation;
    }
    void rotation(const Quaternion& value);
    [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void eulerAngles(const Vector3& degrees) { rotation(Quaternion::Euler(degrees.x, degrees.y, degrees.z)); }
    /// World scale, ignoring skew.
    [[nodiscard]] Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }
    void forward(const Vector3& direction);
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
    void right(const Vector3& direction);
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }
    void up(const Vector3& direction);

    [[nodiscard]] Matrix4x4 localToWorldMatrix() const {
        EnsureWorld();
        return _world;
    }
    [[nodiscard]] Matrix4x4 worldToLocalMatrix() const;
    /// Local point to world point (scale, rotation and position).
    [[nodiscard]] Vector3 TransformPoint(const Vector3& point) const {
        EnsureWorld();
        return _world.MultiplyPoint3x4(point);
    }
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& point) const;
    /// Local direction to world direction (rotation only).
    [[nodiscard]] Vector3 TransformDirection(const Vector3& direction) const;
    [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& direction) const;
    /// Local vector to world vector (rotation and scale).
    [[nodiscard]] Vector3 TransformVector(const Vector3& vector) const {
        EnsureWorld();
        return _world.MultiplyVector(vector);
    }
    [[nodiscard]] Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    // Hierarchy.
    [[nodiscard]] Transform* parent() const;
    /// Re-parents; with `worldPositionStays` the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void parent(Transform* value) { SetParent(value, true); }
    [[nodiscard]] Transform& root() const;
    [[nodiscard]] int childCount() const;
    /// The child at `index`. [Limit: 0 <= index < childCount()]
    [[nodiscard]] Transform* GetChild(int index) const;
    /// A direct child by name, or a path of names separated by "/"; null when absent.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    /// Set whenever the pose changes; user code clears it.
    bool hasChanged = true;

private:
    // Read for every transform an invalidation walk passes, with the component's owner just
    // before it: first among the fields, so the two mostly share a cache line.
    mutable bool _worldStale = true;
    // The world rotation is derived apart from the matrix, when first asked for: most moved
    // transforms (the parts of animated bodies) only have their matrix read.
    mutable bool _rotationStale = true;
    std::uint32_t _worldVersion = 1;

public:
    /// Changes whenever this transform's world pose may have changed (its own pose, an
    /// ancestor's, or its parent). Systems that mirror poses (physics) compare it with the
    /// value they last saw and skip transforms that did not move.
    [[nodiscard]] std::uint32_t worldPoseVersion() const {
        EnsureWorld();
        return _worldVersion;
    }

protected:
    /// Called after any local pose change (UI layout listens).
    virtual void OnPoseChanged() {}

private:
    friend class SceneObject;
    /// Marks this world pose and every descendant's stale. A stale transform's descendants are
    /// always stale too, so the walk stops at the first one already marked.
    void InvalidateWorld();
    /// Marks the whole subtree stale even where this transform already is (a replaced transform).
    void ForceInvalidateWorld();
    /// Brings the cached world matrix up to date, parents first. Inline: the
    /// renderers read every visible transform's matrix each frame, and most are up to date.
    void EnsureWorld() const {
        if (_worldStale) RebuildWorld();
    }
    void RebuildWorld() const;
    /// The world rotation from the parent's; the world matrix is up to date.
    void RebuildRotation() const;
    /// After a write of the local pose; `unchanged` when it stored the same bits again.
    void LocalPoseChanged(bool unchanged);

    Vector3 _localPosition;
    Quaternion _localRotation = Quaternion::identity();
    Vector3 _localScale = Vector3::one();
    // The world pose, cached until this transform or an ancestor moves.
    mutable Matrix4x4 _world;
    mutable Quaternion _worldRotation = Quaternion::identity();
};

}  // namespace engine

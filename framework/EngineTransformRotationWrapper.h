#pragma once
// IRotation3D over an engine transform's world rotation. Holds a handle, so a destroyed
// transform reads as no rotation and ignores writes.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/IRotation3D.h"

namespace TavikEngine {

class EngineTransformRotationWrapper : public IRotation3D {
public:
    explicit EngineTransformRotationWrapper(engine::Transform& transform) : _transform(&transform) {}

    /// The world rotation; identity once the transform is gone.
    engine::Quaternion _pQuaternion() const override;
    void _pQuaternion(const engine::Quaternion& value) override;
    /// World right; setting it keeps the plane of right and up.
    engine::Vector3 _pRight() const override;
    void _pRight(const engine::Vector3& value) override;
    /// World up; setting it keeps right as near as it can.
    engine::Vector3 _pUp() const override;
    void _pUp(const engine::Vector3& value) override;
    /// World forward; setting it keeps up as near as it can.
    engine::Vector3 _pForward() const override;
    void _pForward(const engine::Vector3& value) override;

private:
    engine::Ref<engine::Transform> _transform;
};

}  // namespace TavikEngine

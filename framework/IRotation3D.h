#pragma once
// A rotation seen through its quaternion and its three axes, whoever stores it.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace TavikEngine {

class IRotation3D {
public:
    virtual ~IRotation3D() = default;
    virtual engine::Quaternion _pQuaternion() const = 0;
    virtual void _pQuaternion(const engine::Quaternion& value) = 0;
    virtual engine::Vector3 _pRight() const = 0;
    virtual void _pRight(const engine::Vector3& value) = 0;
    virtual engine::Vector3 _pUp() const = 0;
    virtual void _pUp(const engine::Vector3& value) = 0;
    virtual engine::Vector3 _pForward() const = 0;
    virtual void _pForward(const engine::Vector3& value) = 0;
};

}  // namespace TavikEngine

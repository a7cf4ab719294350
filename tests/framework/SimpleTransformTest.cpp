/*
 * Checks the framework's own rotation and transform types against the engine's quaternion and
 * transform results. Rotation3d holds three axes, SimpleTransform adds a position to such a
 * rotation, and the wrapper offers the same axis access on a live engine transform. The plain
 * types are tested as values, while tests that touch scene objects first create a runtime.
 * Expected axes follow the engine's convention of right +x, up +y and forward +z, where a yaw of
 * 90 degrees turns forward to right and right to back.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"
#include "framework/EngineTransformRotationWrapper.h"
#include "framework/SimpleTransform.h"

using engine::Quaternion;
using engine::Vector3;
using TavikEngine::Rotation3d;

using engine::testing::ExpectNear;

TEST(Rotation3d, AxesAreTheColumnsOfTheQuaternion) {
    Rotation3d identity(Quaternion::identity());
    ExpectNear(Vector3::right(), identity._pRight());
    ExpectNear(Vector3::up(), identity._pUp());
    ExpectNear(Vector3::forward(), identity._pForward());
    ExpectNear({1, 2, 3}, identity.RotateVector({1, 2, 3}));
    // Three unequal angles give axes with mixed components, so swapped rows and columns would
    // show, which the identity cannot reveal.
    Quaternion q = Quaternion::Euler(10, 50, -20);
    Rotation3d rotation(q);
    for (int i = 0; i < 3; ++i) {
        Vector3 axis = q * (i == 0 ? Vector3::right() : i == 1 ? Vector3::up() : Vector3::forward());
        ExpectNear(axis, rotation[i]);
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(axis[j], rotation(i, j), 1e-5f);
    }
    ExpectNear(q * Vector3(1, -2, 4), rotation.RotateVector({1, -2, 4}));
    ExpectNear({1, -2, 4}, rotation.InverseRotateVector(rotation.RotateVector({1, -2, 4})));
    // The two accessors treat a bad index differently: the axis accessor returns a zero vector,
    // while the element accessor throws.
    EXPECT_EQ(Vector3::zero(), rotation[3]);
    EXPECT_THROW((void)rotation(0, 3), std::out_of_range);
    EXPECT_EQ("[(1.0, 0.0, 0.0),(0.0, 1.0, 0.0),(0.0, 0.0, 1.0)]", identity.ToString());
}

TEST(Rotation3d, SettingAnAxisKeepsTheOthersAsNearAsItCan) {
    Rotation3d rotation(Quaternion::identity());
    rotation._pForward(Vector3::right());  // yaw right, up kept
    ExpectNear(Vector3::up(), rotation._pUp());
    ExpectNear(Vector3::back(), rotation._pRight());
    // The new up is a unit vector (0.36 + 0.64 = 1) perpendicular to the current right axis, so
    // right can stay as it is. Forward turns from (1, 0, 0) to (0.8, -0.6, 0), and its dot product
    // with up is 0.48 - 0.48 = 0.
    rotation._pUp(Vector3(0.6f, 0.8f, 0));  // tilted about the right axis
    ExpectNear(Vector3(0.6f, 0.8f, 0), rotation._pUp());
    ExpectNear(Vector3::back(), rotation._pRight());
    ExpectNear(Vector3(0.8f, -0.6f, 0), rotation._pForward());
    // Starts from known axes again; otherwise the tilt from the previous steps would carry into
    // the result for the right axis.
    rotation.SetIdentity();
    rotation._pRight(Vector3::forward());
    ExpectNear(Vector3::forward(), rotation._pRight());
    ExpectNear(Vector3::up(), rotation._pUp());
    // A default-constructed rotation is all zeros rather than the identity, and its quaternion has
    // w 0 as well. Code that needs a usable rotation must set one first.
    Rotation3d zeroed;
    EXPECT_EQ(Vector3::zero(), zeroed._pRight());
    EXPECT_EQ(0, zeroed._pQuaternion().w);
}

TEST(SimpleTransform, MapsPointsAndDirectionsBothWays) {
    SimpleTransform zeroed;
    zeroed.position({1, 2, 3});
    // With zero axes the rotated part vanishes, so any point maps to the position alone and any
    // direction to zero.
    ExpectNear({1, 2, 3}, zeroed.TransformPoint({7, 8, 9}));  // no axes yet
    ExpectNear(Vector3::zero(), zeroed.TransformDirection({7, 8, 9}));
    zeroed.SetIdentity();
    // The point comes back unchanged, which shows that SetIdentity clears the position (1, 2, 3)
    // as well as setting the axes.
    ExpectNear({7, 8, 9}, zeroed.TransformPoint({7, 8, 9}));

    SimpleTransform tm({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    // The yaw turns right into (0, 0, -1), and adding the position gives (10, 0, -1). Directions
    // skip that addition.
    ExpectNear({10, 0, -1}, tm.TransformPoint(Vector3::right()));
    ExpectNear(Vector3::right(), tm.TransformDirection(Vector3::forward()));
    Vector3 p{3, -4, 5};
    ExpectNear(p, tm.InverseTransformPoint(tm.TransformPoint(p)));
    ExpectNear(p, tm.InverseTransformDirection(tm.TransformDirection(p)));
    // Replacing the rotation leaves the position alone, as the fourth group of the printed text
    // shows.
    tm.rotation(Quaternion::identity());
    ExpectNear(Vector3::forward(), tm.forward());
    EXPECT_EQ("[(1.0, 0.0, 0.0),(0.0, 1.0, 0.0),(0.0, 0.0, 1.0),(10.0, 0.0, 0.0)]", tm.ToString());
}

TEST(SimpleTransform, TakesAnEngineTransformsWorldPose) {
    engine::testing::TestRuntime runtime;
    engine::SceneObject* parent = engine::SceneObject::Create("parent");
    engine::SceneObject* child = engine::SceneObject::Create("child");
    child->transform().SetParent(&parent->transform());
    parent->transform().position({0, 5, 0});
    parent->transform().rotation(Quaternion::Euler(0, 90, 0));
    child->transform().localPosition({0, 0, 2});
    // The conversion takes the world pose, not the local one. The parent's yaw turns the local
    // offset (0, 0, 2) into (2, 0, 0), and its position lifts that to (2, 5, 0).
    SimpleTransform simple = child->transform();
    ExpectNear({2, 5, 0}, simple.position());
    ExpectNear(child->transform().TransformPoint({1, 1, 1}), simple.TransformPoint({1, 1, 1}));
}

TEST(EngineTransformRotationWrapper, ReadsAndWritesTheWorldRotation) {
    engine::testing::TestRuntime runtime;
    engine::SceneObject* object = engine::SceneObject::Create("turret");
    TavikEngine::EngineTransformRotationWrapper wrapper(object->transform());
    // Access goes through the interface, and the results are read from the object's transform to
    // show that writes reach it directly.
    TavikEngine::IRotation3D& rotation = wrapper;
    rotation._pForward(Vector3::right());
    ExpectNear(Vector3::right(), object->transform().forward());
    ExpectNear(Vector3::up(), rotation._pUp());
    rotation._pUp(Vector3::left());  // rolled about the right axis, which points back
    ExpectNear(Vector3::left(), object->transform().up());
    ExpectNear(Vector3::up(), rotation._pForward());
    // Up is already perpendicular to the new right axis, so it survives the change.
    rotation._pRight(Vector3::forward());
    ExpectNear(Vector3::forward(), rotation._pRight());
    ExpectNear(Vector3::left(), rotation._pUp());
    rotation._pQuaternion(Quaternion::Euler(0, 45, 0));
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(0, 45, 0), object->transform().rotation()), 0.01f);
}

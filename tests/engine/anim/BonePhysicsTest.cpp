/*
 * Checks that a bone-sway component turns only the transforms it is given, stays within its angle
 * limit and hands the rest pose back when disabled. The fixture builds a small scene with the
 * component switched off; a test enables it, steps the runtime and compares local rotations with
 * the known rest angles. The last test looks only at reflection data and steps no frames.
 */
#include "engine/anim/BonePhysics.h"

#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {

class BonePhysicsTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        demon = SceneObject::Create("Demon");
        for (int i = 0; i < 3; ++i) {
            SceneObject* bone = SceneObject::Create("Tail" + std::to_string(i));
            // The first bone hangs from the demon and each later one from the bone before it;
            // back() is reached only once the list holds a bone.
            bone->transform().SetParent(i == 0 ? &demon->transform() : &bones.back()->transform());
            // Rest angles of 0, 10 and 20 degrees about X let a test tell a return to each bone's
            // own pose from a reset to identity.
            bone->transform().localRotation(Quaternion::Euler(10.0f * static_cast<float>(i), 0, 0));
            bones.push_back(bone);
        }
        unlisted = SceneObject::Create("Horn");
        unlisted->transform().SetParent(&demon->transform());
        tail = demon->AddComponent<BonePhysics>();
        tail->enabled(false);
        std::vector<Ref<Transform>> refs;
        for (SceneObject* b : bones) refs.emplace_back(&b->transform());
        tail->bones(std::move(refs));
    }
    SceneObject* demon = nullptr;
    SceneObject* unlisted = nullptr;
    std::vector<SceneObject*> bones;
    BonePhysics* tail = nullptr;
};

TEST_F(BonePhysicsTest, SwaysTheListedBonesOnlyWhileEnabled) {
    runtime.StepFrames(10);
    EXPECT_EQ(Quaternion::Euler(10, 0, 0), bones[1]->transform().localRotation());  // disabled: untouched

    tail->enabled(true);
    runtime.StepSeconds(0.3);
    for (int i = 0; i < 3; ++i) {
        const Quaternion rest = Quaternion::Euler(10.0f * static_cast<float>(i), 0, 0);
        const float turned = Quaternion::Angle(rest, bones[static_cast<std::size_t>(i)]->transform().localRotation());
        EXPECT_GT(turned, 0.5f) << i;
        EXPECT_LE(turned, tail->swayAngle() + 0.01f) << i;
    }
    EXPECT_EQ(Quaternion::identity(), unlisted->transform().localRotation());

    tail->enabled(false);
    // No frame is stepped after disabling, so the rest pose must be back as soon as enabled(false)
    // returns.
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(10.0f * static_cast<float>(i), 0, 0),
                                    bones[static_cast<std::size_t>(i)]->transform().localRotation()),
                  0.01f);
    }
}

TEST_F(BonePhysicsTest, ABoneDestroyedWhileSwayingIsSkipped) {
    tail->enabled(true);
    DestroyImmediate(bones[2]);
    runtime.StepFrames(5);
    // Bone 0 rests at identity, so an angle above zero shows the sway went on with a bone gone.
    EXPECT_GT(Quaternion::Angle(Quaternion::identity(), bones[0]->transform().localRotation()), 0.0f);
}

TEST_F(BonePhysicsTest, IsRegisteredForSceneData) {
    const TypeInfo* type = TypeRegistry::Find("engine.BonePhysics");
    ASSERT_NE(nullptr, type);
    EXPECT_NE(nullptr, type->FindField("_bones"));
    EXPECT_NE(nullptr, type->FindField("_swayAngle"));
}

}  // namespace

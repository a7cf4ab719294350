/*
 * Checks that virtual cameras are chosen, blended, framed and shaken as their settings say. Tests
 * build a small scene through the shared fixture, step simulated frames, then read the brain, the
 * virtual camera or a target group. A changed priority or target takes effect on the next frame,
 * so a step comes between the change and the check of its result. The brain's transform is the
 * final output with blends and noise in it, while a virtual camera's own transform leaves the
 * noise out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/BasicMultiChannelPerlin.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/Composer.h"
#include "engine/camera/FramingTransposer.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/Transposer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {

class VirtualCameraTest : public ::testing::Test {
protected:
    engine::testing::TestRuntime runtime;
    CameraBrain* brain = nullptr;

    void SetUp() override {
        runtime.StepFrames(1);
        brain = SceneObject::Create("Main Camera")->AddComponent<CameraBrain>();
    }
    // Ten frames make one simulated second, so a blend of two seconds is half done after
    // Frames(10).
    void Frames(int count) { runtime.StepFrames(count, 0.1); }

    // The priority is set before another frame is stepped, so the brain's next choice already sees
    // it. Custom blends and the activation log go by the name given here.
    static VirtualCamera* Camera(const std::string& name, const Vector3& position, int priority) {
        SceneObject* object = SceneObject::Create(name);
        object->transform().position(position);
        auto* camera = object->AddComponent<VirtualCamera>();
        camera->Priority = priority;
        return camera;
    }

    // Where `point` shows on the camera's screen: x from the left, y from the top, and depth.
    static Vector3 Viewport(const CameraState& state, const Vector3& point) {
        // Turns the point into the camera's own axes, then scales it by half the view's size at
        // that depth. With local.x equal to halfWidth, x is 0.5 + 0.5 = 1, the right edge. The y
        // term is subtracted because local y grows upwards and screen y downwards. The point must
        // lie in front of the camera.
        const Vector3 local = Quaternion::Inverse(state.rotation) * (point - state.position);
        float halfHeight = 0.0f, halfWidth = 0.0f;
        state.lens.HalfExtentsAt(local.z, halfHeight, halfWidth);
        return {0.5f + local.x / (2.0f * halfWidth), 0.5f - local.y / (2.0f * halfHeight), local.z};
    }
};

TEST_F(VirtualCameraTest, BrainFollowsTheHighestPriorityAndTheNewestOnTies) {
    VirtualCamera* low = Camera("Low", {0, 0, 0}, 5);
    VirtualCamera* high = Camera("High", {10, 0, 0}, 20);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    // The first camera to go live has nothing to blend from, so one frame is enough to reach its
    // position.
    EXPECT_EQ(brain->transform().position(), Vector3(10, 0, 0));
    low->Priority = 20;  // a tie: High was enabled later and stays
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    low->enabled(false);
    low->enabled(true);  // now Low is the most recently enabled
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
}

TEST_F(VirtualCameraTest, PriorityChangesBlendWithTheDefaultEaseInOut) {
    VirtualCamera* map = Camera("Map", {0, 0, 0}, 10);
    VirtualCamera* close = Camera("Close", {10, 0, 0}, 0);
    std::vector<std::string> activations;
    // The first activation has no outgoing camera, so out is null and is logged as none.
    brain->cameraActivatedEvent.Add([&](VirtualCamera* in, VirtualCamera* out) {
        activations.push_back(in->name() + "<" + (out != nullptr ? out->name() : std::string("none")));
    });
    Frames(1);
    close->Priority = 20;
    Frames(1);  // the switch frame: the blend starts from where the picture was
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveBlend().camA, map);
    EXPECT_EQ(brain->ActiveBlend().camB, close);
    Frames(10);  // one second of the default two
    // The ease is symmetric, so half the time is also half the weight, and x is halfway from 0 to
    // 10.
    EXPECT_NEAR(brain->ActiveBlend().BlendWeight, 0.5f, 1e-3f);
    EXPECT_NEAR(brain->transform().position().x, 5.0f, 1e-2f);
    Frames(10);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->transform().position(), Vector3(10, 0, 0));
    // One entry per switch; the end of the blend adds none.
    EXPECT_EQ(activations, (std::vector<std::string>{"Map<none", "Close<Map"}));
}

TEST_F(VirtualCameraTest, CustomBlendsOverrideTheDefaultByName) {
    Camera("Map", {0, 0, 0}, 10);
    VirtualCamera* close = Camera("Close", {10, 0, 0}, 0);
    // An entry holds the outgoing name, the incoming name and the blend. The wildcard covers a
    // switch to Close from whichever camera was live.
    brain->customBlends.push_back({CameraBrain::kAnyCamera, "Close", {CameraBlendDefinition::Style::Cut, 0.0f}});
    brain->customBlends.push_back({"Close", "Map", {CameraBlendDefinition::Style::Linear, 1.0f}});
    Frames(1);
    close->Priority = 20;
    Frames(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->transform().position(), Vector3(10, 0, 0));
    close->Priority = 0;
    Frames(1);
    // The switch frame starts the blend at weight 0. Five more frames are 0.5 of its one second,
    // so x has come from 10 down to 5.
    Frames(5);
    EXPECT_NEAR(brain->transform().position().x, 5.0f, 1e-2f);  // linear over one second
}

TEST_F(VirtualCameraTest, FramingFollowPutsTheTargetAtTheScreenPositionAndDistance) {
    Transform& hero = SceneObject::Create("Hero")->transform();
    hero.position({3, 0, 7});
    VirtualCamera* map = Camera("Map", {0, 20, 0}, 10);
    map->transform().rotation(Quaternion::Euler(50, 20, 0));
    map->Follow = &hero;
    auto* framing = map->sceneObject().AddComponent<FramingTransposer>();
    framing->cameraDistance = 12.0f;
    framing->screenX = 0.3f;
    framing->screenY = 0.65f;
    // Lifts the tracked point from the hero's (3, 0, 7) to (3, 1, 7), the point projected below.
    framing->trackedObjectOffset = {0, 1, 0};
    Frames(1);  // a camera going live snaps
    const Vector3 seen = Viewport(brain->CurrentCameraState(), {3, 1, 7});
    EXPECT_NEAR(seen.x, 0.3f, 1e-3f);
    EXPECT_NEAR(seen.y, 0.65f, 1e-3f);
    EXPECT_NEAR(seen.z, 12.0f, 1e-3f);
    // Framing may only move the camera; the rotation set above has to survive it.
    EXPECT_NEAR(Quaternion::Angle(brain->transform().rotation(), Quaternion::Euler(50, 20, 0)), 0.0f, 1e-2f);
}

TEST_F(VirtualCameraTest, FramingFollowDampsTowardsAMovedTarget) {
    Transform& hero = SceneObject::Create("Hero")->transform();
    VirtualCamera* map = Camera("Map", {0, 0, 0}, 10);
    map->Follow = &hero;
    auto* framing = map->sceneObject().AddComponent<FramingTransposer>();
    framing->xDamping = 1.0f;
    framing->yDamping = 0.0f;
    Frames(1);
    // Read after the snap of the first frame, so the differences below measure the damped move
    // alone.
    const float startX = map->transform().position().x;
    hero.position({10, 4, 0});
    Frames(1);
    // One tenth of a second covers 1 - 0.01^0.1 of the way along x; y has no damping.
    EXPECT_NEAR(map->transform().position().x - startX, 10.0f * (1.0f - std::pow(0.01f, 0.1f)), 1e-3f);
    EXPECT_NEAR(map->transform().position().y, 4.0f, 1e-3f);
    // Ten damped steps leave 0.01^(0.1 * 10) = 0.01 of the gap, just as a single step of one
    // second would, so splitting the time into frames does not change the result.
    Frames(9);
    EXPECT_NEAR(map->transform().position().x - startX, 10.0f * 0.99f, 1e-2f);  // 1% left after a second
}

TEST_F(VirtualCameraTest, GroupFramingBacksOffToFitTheGroupButNotCloserThanTheMinimum) {
    Transform& a = SceneObject::Create("A")->transform();
    Transform& b = SceneObject::Create("B")->transform();
    a.position({-4, 0, 0});
    b.position({4, 0, 0});
    auto* group = SceneObject::Create("Group")->AddComponent<TargetGroup>();
    group->AddMember(&a, 1.0f, 1.0f);
    group->AddMember(&b, 3.0f, 1.0f);
    // Weights pull the centre: (-4 * 1 + 4 * 3) / 4 = 2. From there A is 6 away plus its own
    // radius of 1, which gives the 7 below; B needs only 2 + 1.
    EXPECT_EQ(group->Center(), Vector3(2, 0, 0));
    EXPECT_NEAR(group->BoundingRadius(), 7.0f, 1e-4f);
    VirtualCamera* map = Camera("Map", {0, 0, 0}, 10);
    map->Follow = &group->transform();
    auto* framing = map->sceneObject().AddComponent<FramingTransposer>();
    framing->groupFramingMode = FramingTransposer::FramingMode::Vertical;
    framing->minimumDistance = 1.0f;
    Frames(1);
    // The radius of 7 should fill 0.8 of the half height at a half angle of 30 degrees: 7 / (0.8 *
    // 0.577) is about 15.16. That is above the minimum of 1, so the fit decides.
    const float fit = 7.0f / (0.8f * std::tan(30.0f * Mathf::Deg2Rad));
    EXPECT_NEAR(Viewport(map->State(), group->Center()).z, fit, 1e-2f);
    framing->minimumDistance = 40.0f;
    // Forgetting the previous state lets the single frame below jump to 40, with no damping from
    // the old distance of about 15.16.
    map->InvalidatePreviousState();
    Frames(1);
    EXPECT_NEAR(Viewport(map->State(), group->Center()).z, 40.0f, 1e-2f);
    group->targets[1].weight = 0.0f;  // a weightless member drops out
    EXPECT_EQ(group->Center(), Vector3(-4, 0, 0));
}

TEST_F(VirtualCameraTest, TargetGroupMembersComeFromSceneDataLists) {
    Transform& a = SceneObject::Create("A")->transform();
    Transform& b = SceneObject::Create("B")->transform();
    b.position({6, 0, 0});
    auto* group = SceneObject::Create("Group")->AddComponent<TargetGroup>();
    // The two lists are matched by index into targets, so B gets weight 2 and the centre is (0 * 1
    // + 6 * 2) / 3 = 4.
    ASSERT_TRUE(TypeRegistry::SetField(*group, "members", Variant(VariantList{Variant(&a), Variant(&b)})));
    ASSERT_TRUE(TypeRegistry::SetField(*group, "weights", Variant(VariantList{Variant(1.0f), Variant(2.0f)})));
    ASSERT_EQ(group->targets.size(), 2u);
    EXPECT_EQ(group->Center(), Vector3(4, 0, 0));
    Frames(1);
    // A frame also moves the group's own transform to the centre, and that transform is what a
    // following camera is given.
    EXPECT_EQ(group->transform().position(), Vector3(4, 0, 0));
}

TEST_F(VirtualCameraTest, TransposerKeepsTheOffsetInTheTargetsYaw) {
    Transform& hero = SceneObject::Create("Hero")->transform();
    VirtualCamera* chase = Camera("Chase", {0, 0, 0}, 10);
    chase->Follow = &hero;
    auto* body = chase->sceneObject().AddComponent<Transposer>();
    body->followOffset = {0, 2, -5};
    body->xDamping = body->yDamping = body->zDamping = 0.0f;
    hero.rotation(Quaternion::Euler(30, 90, 0));  // pitch is ignored with world up
    Frames(1);
    const Vector3 p = chase->transform().position();
    // A yaw of 90 degrees turns -5 along z into -5 along x and keeps the height of 2. Had the
    // pitch counted, y would differ.
    EXPECT_NEAR(p.x, -5.0f, 1e-3f);
    EXPECT_NEAR(p.y, 2.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_EQ(body->EffectiveOffset(), Vector3(0, 2, -5));
}

TEST_F(VirtualCameraTest, ComposerTurnsTheTargetToItsScreenPosition) {
    Transform& hero = SceneObject::Create("Hero")->transform();
    hero.position({2, 1, 10});
    VirtualCamera* look = Camera("Look", {0, 0, 0}, 10);
    look->LookAt = &hero;
    auto* aim = look->sceneObject().AddComponent<Composer>();
    aim->screenX = 0.7f;
    Frames(1);
    const Vector3 seen = Viewport(look->State(), hero.position());
    EXPECT_NEAR(seen.x, 0.7f, 1e-2f);
    EXPECT_NEAR(seen.y, 0.5f, 1e-2f);
    look->sceneObject().AddComponent<HardLookAt>()->enabled(true);
    // With the composer off, HardLookAt alone aims, and it centres the target whatever screenX
    // says.
    aim->enabled(false);
    Frames(1);
    EXPECT_NEAR(Viewport(look->State(), hero.position()).x, 0.5f, 1e-3f);
}

TEST_F(VirtualCameraTest, BrainGivesTheLensToItsCamera) {
    // The class needs its namespace here because the fixture's Camera function hides the short
    // name.
    auto* camera = brain->sceneObject().AddComponent<engine::Camera>();
    camera->aspect(2.0f);
    VirtualCamera* map = Camera("Map", {0, 0, 0}, 10);
    map->lens.fieldOfView = 40.0f;
    map->lens.nearClipPlane = 0.5f;
    Frames(2);
    EXPECT_EQ(camera->fieldOfView(), 40.0f);
    EXPECT_EQ(camera->nearClipPlane(), 0.5f);
    // The aspect flows the other way from the other lens values: the virtual lens takes the 2 set
    // on the render camera.
    EXPECT_EQ(map->lens.aspect, 2.0f);
}

TEST_F(VirtualCameraTest, NoiseShakesTheOutputOnlyWhileItHasGain) {
    VirtualCamera* map = Camera("Map", {0, 5, 0}, 10);
    auto* noise = map->sceneObject().AddComponent<BasicMultiChannelPerlin>();
    noise->amplitudeGain = 0.0f;
    Frames(2);
    EXPECT_EQ(brain->transform().position(), Vector3(0, 5, 0));
    noise->amplitudeGain = 5.0f;
    noise->frequencyGain = 3.0f;
    // Noise can pass near zero in a single frame, so the largest distance over ten frames is
    // compared.
    float moved = 0.0f;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        moved = std::max(moved, Vector3::Distance(brain->transform().position(), {0, 5, 0}));
    }
    EXPECT_GT(moved, 0.01f);
    EXPECT_EQ(map->transform().position(), Vector3(0, 5, 0));  // the camera itself stays put
    noise->amplitudeGain = 0.0f;
    Frames(1);
    EXPECT_EQ(brain->transform().position(), Vector3(0, 5, 0));
}

}  // namespace

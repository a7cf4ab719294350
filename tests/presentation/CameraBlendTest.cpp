/*
 * Checks camera snapshots, the blend between two of them, and the mapping of a view point onto a
 * plane. A CameraState holds pose and lens; CameraBlend eases from one state to another and writes
 * the result to its camera, at once on construction and again on each Update. An Update may also
 * bring a new target. The easing result is held between 0 and 1 before it is used.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/math/Plane.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/CameraBlend.h"
#include "presentation/CameraState.h"
#include "presentation/CameraUtils.h"

using engine::Quaternion;
using engine::Vector3;
using TavikEngine::CameraBlend;
using TavikEngine::CameraState;
using TavikEngine::CameraUtils;

namespace {
class Cameras : public engine::testing::RuntimeTest {
protected:
    static engine::Camera* MakeCamera(const Vector3& position, const Vector3& euler = Vector3::zero(), float fov = 60.0f) {
        auto* camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->transform().position(position);
        camera->transform().eulerAngles(euler);
        camera->fieldOfView(fov);
        return camera;
    }
    // The rotation is left at its default, so blends between these states change only position and
    // lens.
    static CameraState State(const Vector3& position, float fov, float nearClip = 0.3f, float farClip = 1000.0f) {
        CameraState state;
        state._pPosition(position);
        state._pFieldOfView(fov);
        state._pNearClip(nearClip);
        state._pFarClip(farClip);
        return state;
    }
    // For results that went through several float steps. End poses that are copied straight over
    // are compared exactly instead.
    static void ExpectNear(const Vector3& a, const Vector3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
};
}  // namespace

TEST_F(Cameras, AStateCapturesAndRestoresPoseAndLens) {
    engine::Camera* camera = MakeCamera({1, 2, 3}, {0, 90, 0}, 45.0f);
    camera->nearClipPlane(0.5f);
    camera->farClipPlane(200.0f);
    const CameraState state = *camera;  // the implicit conversion
    EXPECT_EQ(state._pPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(state._pFieldOfView(), 45.0f);
    EXPECT_EQ(state._pNearClip(), 0.5f);
    EXPECT_EQ(state._pFarClip(), 200.0f);

    // The second camera starts with another pose and lens, so a match can only come from the copy.
    engine::Camera* other = MakeCamera({0, 0, 0});
    state.CopyTo(*other);
    EXPECT_EQ(other->transform().position(), Vector3(1, 2, 3));
    EXPECT_TRUE(other->transform().rotation() == camera->transform().rotation());
    EXPECT_EQ(other->fieldOfView(), 45.0f);
    EXPECT_EQ(other->farClipPlane(), 200.0f);
}

TEST_F(Cameras, TheBlendOfTwoStatesHoldsItsEndsOutsideZeroToOne) {
    const CameraState start = State({0, 0, 0}, 40.0f, 1.0f, 100.0f);
    const CameraState end = State({10, 0, 0}, 80.0f, 2.0f, 300.0f);
    struct Case {
        float t;
        float x;
        float fov;
    };
    // Curves that overshoot (back, elastic) are held at the start or the end.
    const Case cases[] = {{-0.5f, 0.0f, 40.0f}, {0.0f, 0.0f, 40.0f}, {0.25f, 2.5f, 50.0f}, {1.0f, 10.0f, 80.0f}, {1.7f, 10.0f, 80.0f}};
    // At t = 0.25 the position is 0.25 * 10 = 2.5 and the field of view 40 + 0.25 * 40 = 50. At
    // 1.7 both stay on the end state.
    for (const Case& c : cases) {
        CameraState blend;
        blend.Lerp(start, end, c.t);
        EXPECT_FLOAT_EQ(blend._pPosition().x, c.x) << c.t;
        EXPECT_FLOAT_EQ(blend._pFieldOfView(), c.fov) << c.t;
    }
    CameraState half;
    half.Lerp(start, end, 0.5f);
    // The clip planes are blended too: halfway from 1 to 2 is 1.5, and halfway from 100 to 300 is
    // 200.
    EXPECT_FLOAT_EQ(half._pNearClip(), 1.5f);
    EXPECT_FLOAT_EQ(half._pFarClip(), 200.0f);
}

TEST_F(Cameras, ABlendStartsOnItsStartAndEndsOnItsTargetWithTheCallback) {
    engine::Camera* camera = MakeCamera({5, 5, 5});
    int completions = 0;
    // The camera stands at (5, 5, 5), away from both states, so the next check proves that the
    // constructor itself moves it.
    CameraBlend blend(*camera, State({0, 0, 0}, 30.0f), State({10, 0, 0}, 90.0f), 1.0f, Easing::EaseType::Linear,
                      [&] { ++completions; });
    EXPECT_EQ(camera->transform().position(), Vector3(0, 0, 0)) << "the start state is shown at once";
    EXPECT_EQ(camera->fieldOfView(), 30.0f);

    blend.Update(0.5f);
    ExpectNear(camera->transform().position(), {5, 0, 0});
    EXPECT_EQ(completions, 0);
    blend.Update(2.0f);  // more than what is left: the blend ends in this call
    // The clock stops at the end of the blend: 0.5 + 2.0 is held at 1.
    EXPECT_EQ(blend._pClock(), 1.0f);
    EXPECT_EQ(camera->transform().position(), Vector3(10, 0, 0));
    EXPECT_EQ(camera->fieldOfView(), 90.0f);
    EXPECT_EQ(completions, 1);
    // Whoever owns the blend must stop updating it once it has ended, or be ready for the callback
    // to come again.
    blend.Update(0.1f);
    EXPECT_EQ(completions, 2) << "the callback is kept: every update after the end calls it";
}

TEST_F(Cameras, AnOvershootingCurveNeverTakesTheCameraPastTheTarget) {
    engine::Camera* camera = MakeCamera({0, 0, 0});
    // This curve rises above 1 before it settles, which unheld would carry the camera beyond x =
    // 10.
    CameraBlend blend(*camera, State({0, 0, 0}, 60.0f), State({10, 0, 0}, 60.0f), 1.0f, Easing::EaseType::EaseOutBack);
    // Twenty steps of 0.05 s fill the 1 s duration, so both the overshoot and the end are covered.
    for (int i = 0; i < 20; ++i) {
        blend.Update(0.05f);
        EXPECT_LE(camera->transform().position().x, 10.0f);
    }
    EXPECT_EQ(camera->transform().position().x, 10.0f);
}

TEST_F(Cameras, ABlendFollowingAMovingCameraEndsOnItsLatestPose) {
    engine::Camera* camera = MakeCamera({0, 0, 0});
    engine::Camera* target = MakeCamera({10, 0, 0}, {0, 0, 0}, 50.0f);
    // The blend starts from the camera's own current pose, turned into a state, so there is no
    // jump at the beginning.
    CameraBlend blend(*camera, *camera, *target, 1.0f, Easing::EaseType::EaseInOut);
    for (int i = 1; i <= 10; ++i) {
        target->transform().position({10.0f + static_cast<float>(i), 0, 0});
        // The target moves from x = 11 to x = 20 during the blend. Each update takes its pose
        // anew, so the end is at 20 and not at the 10 seen on construction.
        blend.Update(*target, 0.1f);
    }
    ExpectNear(camera->transform().position(), {20, 0, 0});
    EXPECT_EQ(camera->fieldOfView(), 50.0f);
}

TEST_F(Cameras, AZeroLengthBlendCutsToTheTarget) {
    engine::Camera* camera = MakeCamera({0, 0, 0});
    int completions = 0;
    CameraBlend blend(*camera, State({0, 0, 0}, 60.0f), State({3, 0, 0}, 20.0f), 0.0f, Easing::EaseType::EaseIn,
                      [&] { ++completions; });
    // Even with no time passing, one update is needed to reach the target and raise the callback.
    blend.Update(0.0f);
    EXPECT_EQ(camera->transform().position(), Vector3(3, 0, 0)) << "no division by a zero duration";
    EXPECT_EQ(camera->fieldOfView(), 20.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(Cameras, MapsAViewportPointToAPlaneInFrontOfTheCamera) {
    const engine::Plane ground(Vector3::up(), Vector3::zero());
    // Filled with a value no case expects, so the result can't be mistaken for one that was never
    // written.
    Vector3 hit(9, 9, 9);
    // Pitched 90 degrees the camera looks straight down, so the ray through the view's centre
    // lands right below it, at (2, 0, 3).
    engine::Camera* down = MakeCamera({2, 10, 3}, {90, 0, 0});
    EXPECT_TRUE(CameraUtils::ViewToWorldPositionOnPlane(down, {0.5f, 0.5f}, ground, hit));
    ExpectNear(hit, {2, 0, 3});

    struct Case {
        const char* what;
        Vector3 euler;
        bool noCamera;
    };
    // A level ray runs parallel to the ground; one looking up points away from it.
    const Case misses[] = {{"parallel", {0, 0, 0}, false}, {"away", {-90, 0, 0}, false}, {"no camera", {}, true}};
    for (const Case& c : misses) {
        // Set again for each case, so the zero checked below must have been written by that very
        // miss.
        hit = Vector3(9, 9, 9);
        engine::Camera* camera = c.noCamera ? nullptr : MakeCamera({0, 10, 0}, c.euler);
        EXPECT_FALSE(CameraUtils::ViewToWorldPositionOnPlane(camera, {0.5f, 0.5f}, ground, hit)) << c.what;
        EXPECT_EQ(hit, Vector3::zero()) << c.what;
    }
}

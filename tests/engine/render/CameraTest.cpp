/*
 * Tests which camera counts as the main one and how cameras convert between world, screen and
 * viewport space, cast rays and build frustum planes. Each test declares its own runtime first, so
 * it is destroyed after the other locals. Expected points are worked out by hand from the camera
 * pose and the screen size set in the test, with x and y in pixels from the bottom left and z as
 * the distance in front of the camera.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
// Prints the whole actual vector with each failing component, since one number alone says little
// about a wrong conversion.
void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << actual.ToString("F4");
    EXPECT_NEAR(expected.y, actual.y, tolerance) << actual.ToString("F4");
    EXPECT_NEAR(expected.z, actual.z, tolerance) << actual.ToString("F4");
}

Camera* MakeCamera(const char* tag = "Untagged") {
    SceneObject* object = SceneObject::Create("Camera");
    object->tag(tag);
    return object->AddComponent<Camera>();
}
}  // namespace

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    engine::testing::TestRuntime runtime;
    Camera* other = MakeCamera();
    // An enabled camera without the tag is not taken as a fallback.
    EXPECT_EQ(nullptr, Camera::main());
    Camera* first = MakeCamera("MainCamera");
    Camera* second = MakeCamera("MainCamera");
    EXPECT_EQ(first, Camera::main());
    first->enabled(false);
    EXPECT_EQ(second, Camera::main());
    // Three cameras exist and one is disabled, which leaves the untagged one and the second tagged
    // one.
    EXPECT_EQ(2, Camera::allCamerasCount());
    (void)other;
}

TEST(Camera, PerspectiveConversionsRoundTrip) {
    engine::testing::TestRuntime runtime;
    Screen::SetSize(540, 960);
    Camera* camera = MakeCamera();
    camera->transform().position({0, 0, -10});
    // The point straight ahead lands in the middle of the screen, 10 units deep.
    ExpectNear({270, 480, 10}, camera->WorldToScreenPoint({0, 0, 0}));
    ExpectNear({0.5f, 0.5f, 10}, camera->WorldToViewportPoint({0, 0, 0}));
    // The top edge of a 60-degree view at depth 10 is 10 * tan(30) up.
    const float top = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    ExpectNear({0.5f, 1.0f, 10}, camera->WorldToViewportPoint({0, top, 0}));
    const Vector3 points[] = {{1, 2, 3}, {-4, 0.5f, 20}, {0.1f, -3, 0}};
    for (const Vector3& p : points) {
        // The z of the screen point carries the depth, and without it the way back could not tell
        // which point along the pixel's ray was meant.
        ExpectNear(p, camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)));
        ExpectNear(p, camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p)));
    }
    // Behind the camera the depth is negative.
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -20}).z, 0.0f);
}

TEST(Camera, ConversionsFollowTheCameraPoseAndViewportRect) {
    engine::testing::TestRuntime runtime;
    Screen::SetSize(800, 600);
    Camera* camera = MakeCamera();
    camera->transform().position({5, 0, 0});
    camera->transform().rotation(Quaternion::Euler(0, 90, 0));  // looking along +x
    // The point is 5 units ahead of the camera at x = 5, and the middle of 800 x 600 is (400,
    // 300).
    ExpectNear({400, 300, 5}, camera->WorldToScreenPoint({10, 0, 0}));
    EXPECT_GT(camera->WorldToScreenPoint({10, 0, -1}).x, 400.0f);  // -z is to the right when facing +x
    // The right half of the screen covers x from 400 to 800, so the centre moves to 600 and the
    // aspect becomes that of 400 x 600 pixels.
    camera->rect({0.5f, 0, 0.5f, 1});
    ExpectNear({600, 300, 5}, camera->WorldToScreenPoint({10, 0, 0}));
    EXPECT_FLOAT_EQ(400.0f / 600.0f, camera->aspect());
}

TEST(Camera, ScreenPointToRayStartsOnTheNearPlane) {
    engine::testing::TestRuntime runtime;
    Screen::SetSize(540, 960);
    Camera* camera = MakeCamera();
    camera->transform().position({0, 10, 0});
    camera->transform().rotation(Quaternion::Euler(90, 0, 0));  // looking down
    const Ray ray = camera->ScreenPointToRay({270, 480, 0});
    // The near plane is 0.3 in front of the camera, and looking down from y = 10 puts the origin
    // at 9.7.
    ExpectNear({0, 10 - 0.3f, 0}, ray.origin());
    ExpectNear({0, -1, 0}, ray.direction());
}

TEST(Camera, OrthographicViewMapsSizeToTheScreenEdges) {
    engine::testing::TestRuntime runtime;
    Screen::SetSize(400, 200);
    Camera* camera = MakeCamera();
    camera->orthographic(true);
    camera->orthographicSize(5);
    camera->transform().position({0, 0, -10});
    // The size is half the visible height: 10 units fill 200 pixels, and at aspect 2 the width is
    // 20 units. So (10, 5) is the top right corner.
    ExpectNear({400, 200, 10}, camera->WorldToScreenPoint({10, 5, 0}));
    // Depth 30 instead of 10 leaves x and y at the same scale, unlike in a perspective view.
    ExpectNear({0, 0, 30}, camera->WorldToScreenPoint({-10, -5, 20}));
    const Ray ray = camera->ScreenPointToRay({0, 200, 0});
    // Pixel (0, 200) is the top left corner, hence x = -10 and y = 5. Here rays start at different
    // origins but all run along the view direction.
    ExpectNear({-10, 5, -9.7f}, ray.origin());
    ExpectNear({0, 0, 1}, ray.direction());
}

TEST(Camera, TargetTextureSetsThePixelRect) {
    engine::testing::TestRuntime runtime;
    Camera* camera = MakeCamera();
    camera->targetTexture(RenderTexture::Create(128, 64));
    EXPECT_EQ(Rect(0, 0, 128, 64), camera->pixelRect());
    EXPECT_FLOAT_EQ(2.0f, camera->aspect());
}

TEST(Camera, FrustumPlanesKeepWhatTheCameraSees) {
    engine::testing::TestRuntime runtime;
    Camera* camera = MakeCamera();
    const auto planes = camera->CalculateFrustumPlanes();
    ASSERT_EQ(6u, planes.size());
    // The planes face inwards, so a negative distance to a single one puts the point outside.
    auto inside = [&](const Vector3& p) {
        for (const Plane& plane : planes) {
            if (plane.GetDistanceToPoint(p) < 0) return false;
        }
        return true;
    };
    EXPECT_TRUE(inside({0, 0, 5}));
    EXPECT_FALSE(inside({0, 0, -5}));
    // This point is straight ahead but past the far plane; the next is at a good depth but far out
    // to the side.
    EXPECT_FALSE(inside({0, 0, 2000}));
    EXPECT_FALSE(inside({100, 0, 5}));
}

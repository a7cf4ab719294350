#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/Extensions.h"

using engine::Bounds;
using engine::Camera;
using engine::SceneObject;
using engine::Vector3;

namespace {

void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << actual.ToString("F5");
    EXPECT_NEAR(expected.y, actual.y, tolerance) << actual.ToString("F5");
    EXPECT_NEAR(expected.z, actual.z, tolerance) << actual.ToString("F5");
}

void ExpectRect(const engine::Rect& expected, const engine::Rect& actual, float tolerance = 1e-2f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.width, actual.width, tolerance);
    EXPECT_NEAR(expected.height, actual.height, tolerance);
}

// A camera at the origin looking along +z over the headless 540 x 960 screen.
struct ExtensionsCamera : engine::testing::RuntimeTest {
    Camera* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
};

}  // namespace

TEST_F(ExtensionsCamera, PointTestsDifferInBordersAndDepth) {
    struct Case {
        Vector3 viewport;  // x, y across the view, z the depth in front
        float margin;      // border of the frustum test, padding of the view test
        bool inFrustum;
        bool inView;
        bool onScreen;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 5}, 0.0f, true, true, true},
        {{0.05f, 0.5f, 5}, 0.1f, false, true, true},    // inside the padding, outside the border
        {{0.5f, 0.95f, 5}, 0.1f, false, true, true},
        {{-0.05f, 0.5f, 5}, 0.1f, false, true, false},  // off screen, but within the padding
        {{0.5f, 1.05f, 5}, 0.1f, false, true, false},
        {{0.5f, 1.2f, 5}, 0.1f, false, false, false},
        {{0.5f, 0.5f, -5}, 0.0f, false, false, true},   // behind the camera: the screen test takes no depth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewport.ToString("F2"));
        Vector3 world = camera->ViewportToWorldPoint(c.viewport);
        EXPECT_EQ(c.inFrustum, Extensions::IsPointInFrustrum(*camera, world, c.margin));
        EXPECT_EQ(c.inView, Extensions::IsInView(*camera, world, c.margin));
        EXPECT_EQ(c.onScreen, Extensions::IsOnScreen(world, camera));
    }
    EXPECT_FALSE(Extensions::IsOnScreen({0, 0, 5}, nullptr));
}

TEST_F(ExtensionsCamera, BoundsAreInViewWhenTheyTouchTheFrustum) {
    struct Case {
        Vector3 center;
        Vector3 size;
        bool inView;
    };
    const Case cases[] = {
        {{0, 0, 10}, {1, 1, 1}, true},
        {{0, 0, -10}, {1, 1, 1}, false},          // behind
        {{0, 0, 2000}, {1, 1, 1}, false},         // past the far plane
        {{-100, 0, 10}, {1, 1, 1}, false},        // far to the left
        {{-100, 0, 10}, {200, 1, 1}, true},       // reaching in from the left
        {{0, 0, 0}, {0.1f, 0.1f, 0.1f}, false},   // before the near plane
        {{0, 0, 0}, {0.1f, 0.1f, 1.0f}, true},    // crossing it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.center.ToString("F1") + " " + c.size.ToString("F1"));
        EXPECT_EQ(c.inView, Extensions::AreBoundsInView(*camera, Bounds(c.center, c.size)));
    }
}

TEST_F(ExtensionsCamera, ScreenBoundsEncloseTheProjectedBox) {
    camera->orthographic(true);  // 10 units over 960 pixels: 96 pixels a unit
    Bounds screen = Extensions::WorldToScreenBounds(*camera, Bounds({1, -1, 10}, {2, 2, 2}));
    ExpectNear({270 + 96, 480 - 96, 10}, screen.center());
    ExpectNear({96, 96, 1}, screen.extents());

    camera->orthographic(false);  // nearer corners spread wider: the box grows past the centre's depth
    Bounds perspective = Extensions::WorldToScreenBounds(*camera, Bounds({0, 0, 10}, {2, 2, 2}));
    ExpectNear({270, 480, 10}, perspective.center());
    EXPECT_GT(perspective.extents().x, (camera->WorldToScreenPoint({1, 0, 10}).x - 270.0f));
}

TEST_F(ExtensionsCamera, ScreenRectOfAnOverlayRectangleIsItsWorldRectangle) {
    SceneObject* canvas = SceneObject::CreateWith<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    SceneObject* panel = SceneObject::CreateWith<engine::RectTransform>("Panel");
    panel->transform().SetParent(&canvas->transform(), false);
    auto* rect = static_cast<engine::RectTransform*>(&panel->transform());
    rect->anchorMin({0, 0});
    rect->anchorMax({0, 0});
    rect->pivot({0, 0});
    rect->anchoredPosition({40, 100});
    rect->sizeDelta({200, 50});
    engine::Canvas::ForceUpdateCanvases();
    ExpectRect({40, 100, 200, 50}, Extensions::GetScreenSpaceRect(*rect));

    // A rectangle under no canvas at all is read the same way.
    panel->transform().SetParent(nullptr, true);
    ExpectRect({40, 100, 200, 50}, Extensions::GetScreenSpaceRect(*rect));
}

TEST_F(ExtensionsCamera, ScreenRectOfACameraSpaceRectangleIsProjected) {
    SceneObject* canvasObject = SceneObject::CreateWith<engine::RectTransform>("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->worldCamera(camera);
    SceneObject* panel = SceneObject::CreateWith<engine::RectTransform>("Panel");
    panel->transform().SetParent(&canvasObject->transform(), false);
    auto* rect = static_cast<engine::RectTransform*>(&panel->transform());
    rect->anchorMin({0.5f, 0});
    rect->anchorMax({1, 0.5f});
    rect->sizeDelta({0, 0});
    engine::Canvas::ForceUpdateCanvases();
    // The canvas stands far out in front of the camera; projected, it covers the screen again.
    ExpectRect({270, 0, 270, 480}, Extensions::GetScreenSpaceRect(*rect), 0.5f);
}

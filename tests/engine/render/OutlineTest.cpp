/*
 * Checks that an Outline component adds one extra draw with the "Hidden/Outline" shader to the
 * object it sits on. The fixture builds a camera and a red ball; a test attaches an outline to the
 * ball, steps the runtime and then reads what the last frame drew. The first tests look at draw
 * records, and the window test at the end reads pixels of the same scene.
 */
#include "engine/render/Outline.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DriverAllocations.h"
#include "engine/device/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderDevice.h"
#include "engine/testing/TestRuntime.h"
#include "tests/support/WindowTestSupport.h"

using namespace engine;

namespace {

// The background is black and the ball an unlit red, so green in the picture can only come from an
// outline.
class OutlineTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        SceneObject* camera = SceneObject::Create("Camera");
        camera->transform().position({0, 0, -6});
        auto* c = camera->AddComponent<Camera>();
        c->clearFlags(CameraClearFlags::SolidColor);
        c->backgroundColor(Color::black());
        ball = Primitives::Create(PrimitiveType::Sphere, "Ball");
        // The sphere is 1 across, so this scale gives it radius 1, which the pixel distances in
        // the window test depend on.
        ball->transform().localScale({2, 2, 2});
        auto red = Material::Create(Shader::Find("Unlit/Color"), "Red");
        red->color(Color::red());
        ball->GetComponent<MeshRenderer>()->sharedMaterial(red);
    }
    // Counts the outline draws of the last frame, so a frame must have been stepped first. When a
    // colour pointer is given it receives the colour of the last match and stays untouched if
    // there is none.
    static int HullDraws(Color* color = nullptr) {
        int n = 0;
        for (const DrawRecord& d : RenderDevice::lastFrameDraws()) {
            if (d.shader != "Hidden/Outline") continue;
            ++n;
            if (color != nullptr) *color = d.color;
        }
        return n;
    }
    SceneObject* ball = nullptr;
};

TEST_F(OutlineTest, DrawsAHullOfTheObjectWhileEnabled) {
    auto* outline = ball->AddComponent<Outline>();
    outline->outlineColor(Color::green());
    runtime.StepFrames(1);
    Color color;
    EXPECT_EQ(1, HullDraws(&color));
    EXPECT_EQ(Color::green(), color);

    // Switching off and on again shows that the hull follows the enabled state and that the
    // component can be reused.
    outline->enabled(false);
    runtime.StepFrames(1);
    EXPECT_EQ(0, HullDraws());
    outline->enabled(true);
    runtime.StepFrames(1);
    EXPECT_EQ(1, HullDraws());

    // Only the object carrying the outline gets a rim.
    Primitives::Create(PrimitiveType::Cube, "Other")->transform().position({1, 0, 0});
    runtime.StepFrames(1);
    EXPECT_EQ(1, HullDraws());
}

TEST_F(OutlineTest, SceneDataSetsColourAndWidthByFieldName) {
    // Scene data names components by this string, so the type has to be registered under it.
    const TypeInfo* type = TypeRegistry::Find("engine.Outline");
    ASSERT_NE(nullptr, type);
    auto* outline = ball->AddComponent<Outline>();
    EXPECT_TRUE(TypeRegistry::SetField(*outline, "_outlineWidth", Variant(0.25f)));
    EXPECT_TRUE(TypeRegistry::SetField(*outline, "_outlineColor", Variant(Color::blue())));
    outline->enabled(false);
    outline->enabled(true);  // values from data reach the rim on the next enable
    runtime.StepFrames(1);
    Color color;
    ASSERT_EQ(1, HullDraws(&color));
    EXPECT_EQ(Color::blue(), color);
    EXPECT_FLOAT_EQ(0.25f, outline->outlineWidth());
}

TEST_F(OutlineTest, NegativeWidthsBecomeZero) {
    auto* outline = ball->AddComponent<Outline>();
    // The setter clamps the value: -1 is stored as 0, not refused in favour of the old width.
    outline->outlineWidth(-1.0f);
    EXPECT_FLOAT_EQ(0.0f, outline->outlineWidth());
}

// ---- in a real window ----

using isletest::PixelAt;
using isletest::Rgb;

// Runs the same scene, ball and camera included, on top of the window fixture.
class OutlineWindowTest : public isletest::WindowTest<OutlineTest> {};

TEST_F(OutlineWindowTest, TheRimShowsAroundTheBallAndNotOverIt) {
    auto* outline = ball->AddComponent<Outline>();
    outline->outlineColor(Color::green());
    outline->outlineWidth(0.3f);
    runtime.StepFrames(2);
    const int cx = Screen::width() / 2, cy = Screen::height() / 2;
    // The ball (radius 1 at 6 units) spans about 140 pixels from the centre; the rim 40 more.
    const Rgb centre = PixelAt(cx, cy);
    // The middle stays red, so the hull does not cover the ball. The limits 200 and 40, out of
    // 255, leave room for small differences in colour.
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 40);
    // 160 pixels out lies between the ball's edge at about 140 and the rim's at about 180.
    const Rgb rim = PixelAt(cx + 160, cy);
    EXPECT_LT(rim.r, 40);
    EXPECT_GT(rim.g, 200);
    // 240 is well past the rim's end at about 180, so only background is left.
    const Rgb outside = PixelAt(cx + 240, cy);
    EXPECT_LT(outside.g, 40);
    // The swap comes after the last read, because the contents of the back buffer are undefined
    // once it is swapped.
    Window::SwapBuffers();
}

}  // namespace

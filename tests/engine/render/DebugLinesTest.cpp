/*
 * Tests how long debug and gizmo lines live, and that they reach the screen. Lines queue up when
 * asked for, are drawn together as one mesh while frames are stepped, and leave the queue when
 * their time is up. Most checks read the draw records of the last frame; the window test reads
 * back real pixels.
 */
#include "engine/render/DebugLines.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "engine/core/SceneObject.h"
#include "engine/platform/DriverAllocations.h"
#include "engine/device/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/testing/TestRuntime.h"
#include "tests/support/WindowTestSupport.h"

using namespace engine;

namespace {

class DebugLinesTest : public engine::testing::RuntimeTest {
protected:
    // The camera looks at the origin from 10 units back, which keeps the lines drawn near it in
    // view.
    void SetUp() override {
        SceneObject* camera = SceneObject::Create("Camera");
        camera->transform().position({0, 0, -10});
        camera->AddComponent<Camera>();
    }
    // Counts draw calls, not lines, since lines of one frame share a mesh.
    static int LineDraws() {
        int n = 0;
        for (const DrawRecord& d : RenderDevice::lastFrameDraws()) n += d.mesh == "DebugLines" ? 1 : 0;
        return n;
    }
};

TEST_F(DebugLinesTest, ALineWithADurationStaysUntilItsTimeIsUp) {
    DebugLines::DrawLine({0, 0, 0}, {1, 0, 0}, Color::red(), 0.5f);
    runtime.StepFrames(1, 0.1);
    EXPECT_EQ(1, LineDraws());
    // Four frames make 0.4 s, still short of the 0.5 s asked for.
    runtime.StepFrames(3, 0.1);
    EXPECT_EQ(1, LineDraws());
    EXPECT_EQ(1u, DebugLines::pendingCount());
    runtime.StepFrames(2, 0.1);  // 0.6 s after it was asked for
    EXPECT_EQ(0u, DebugLines::pendingCount());
    // The line left the queue during the previous step, so this frame is the first checked for
    // having no line draw.
    runtime.StepFrames(1, 0.1);
    EXPECT_EQ(0, LineDraws());
}

TEST_F(DebugLinesTest, LinesWithoutADurationAndGizmoLinesLastOneFrame) {
    DebugLines::DrawLine({0, 0, 0}, {0, 1, 0});
    Gizmos::color(Color::green());
    Gizmos::DrawLine({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(2u, DebugLines::pendingCount());
    runtime.StepFrames(1);
    EXPECT_EQ(1, LineDraws());  // both in one line mesh
    EXPECT_EQ(0u, DebugLines::pendingCount());
    runtime.StepFrames(1);
    EXPECT_EQ(0, LineDraws());
    EXPECT_EQ(Color::green(), Gizmos::color());
}

class DebugLinesWindowTest : public isletest::WindowTest<DebugLinesTest> {};

TEST_F(DebugLinesWindowTest, ALineShowsInTheWindowInItsColour) {
    DebugLines::DrawLine({-3, -2, 0}, {3, -2, 0}, Color::yellow(), 1.0f);
    runtime.StepFrames(2);
    // Below the centre, one pixel or two thick: look down the middle column for it.
    std::vector<std::uint8_t> column(static_cast<std::size_t>(Screen::height()) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Read before the swap below, because the back buffer's contents are undefined after one.
    glReadPixels(Screen::width() / 2, 0, 1, Screen::height(), GL_RGBA, GL_UNSIGNED_BYTE, column.data());
    int yellow = 0, aboveCentre = 0;
    for (int y = 0; y < Screen::height(); ++y) {
        const std::uint8_t* p = &column[static_cast<std::size_t>(y) * 4];
        // Row 0 is the bottom of the window, so rows under half the height lie below the centre,
        // where the line at y = -2 belongs.
        if (p[0] > 200 && p[1] > 200 && p[2] < 60) (y < Screen::height() / 2 ? yellow : aboveCentre) += 1;
    }
    EXPECT_GE(yellow, 1);
    EXPECT_EQ(0, aboveCentre);
    Window::SwapBuffers();
}

}  // namespace

#include "engine/render/DebugLines.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {

class DebugLinesTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        SceneObject* camera = SceneObject::Create("Camera");
        camera->transform().position({0, 0, -10});
        camera->AddComponent<Camera>();
    }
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
    runtime.StepFrames(3, 0.1);
    EXPECT_EQ(1, LineDraws());
    EXPECT_EQ(1u, DebugLines::pendingCount());
    runtime.StepFrames(2, 0.1);  // 0.6 s after it was asked for
    EXPECT_EQ(0u, DebugLines::pendingCount());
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

}  // namespace

/*
 * Steps a test runtime frame by frame and checks the triangles and points that line and trail
 * renderers produce as their settings and objects change. Both tests create the TestRuntime first,
 * then a camera to draw for. RenderDevice::lastFrameStats() describes the latest frame, so a
 * change needs another step before it shows.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
void MakeCamera() {
    SceneObject* cam = SceneObject::Create("Camera");
    cam->transform().position({0, 0, -10});
    cam->AddComponent<Camera>();
}
}  // namespace

TEST(RenderStrip, LinesDrawARibbonThroughTheirPoints) {
    engine::testing::TestRuntime runtime;
    MakeCamera();
    auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    line->positionCount(3);
    line->SetPosition(0, {-1, 0, 0});
    line->SetPosition(1, {0, 1, 0});
    line->SetPosition(2, {1, 0, 0});
    // Valid indices are 0 to 2: this call must log an error and leave the line at three points, or
    // the triangle count below would differ.
    line->SetPosition(3, {9, 9, 9});
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "LineRenderer.SetPosition: index 3 is out of bounds of 3 points on 'Line'"));
    line->startWidth(0.5f);
    line->endWidth(0.1f);
    runtime.StepFrames(1);
    EXPECT_EQ(4u, RenderDevice::lastFrameStats().triangles);  // two segments
    // Looping adds a segment from the last point to the first: three segments of two triangles.
    line->loop(true);
    runtime.StepFrames(1);
    EXPECT_EQ(6u, RenderDevice::lastFrameStats().triangles);
    EXPECT_NEAR(2.0f, line->bounds().size().x, 0.6f);
}

TEST(RenderStrip, TrailsDropPointsAsTheObjectMovesAndForgetOldOnes) {
    engine::testing::TestRuntime runtime;
    MakeCamera();
    SceneObject* mover = SceneObject::Create("Mover");
    auto* trail = mover->AddComponent<TrailRenderer>();
    trail->time(0.5f);
    trail->minVertexDistance(0.5f);
    // Each one-unit move exceeds the 0.5 minimum and drops a point; the whole run lasts 0.2 s,
    // within the 0.5 s lifetime, so all ten remain.
    for (int i = 0; i < 10; ++i) {
        mover->transform().position({static_cast<float>(i), 0, 0});
        runtime.StepFrames(1, 0.02);
    }
    EXPECT_EQ(10, trail->positionCount());
    EXPECT_GT(RenderDevice::lastFrameStats().triangles, 0u);
    mover->transform().position({9.1f, 0, 0});  // too short a move for a new point
    runtime.StepFrames(1, 0.02);
    EXPECT_EQ(10, trail->positionCount());
    trail->emitting(false);
    runtime.StepSeconds(1.0, 0.05);
    EXPECT_EQ(0, trail->positionCount());
    EXPECT_EQ(0u, RenderDevice::lastFrameStats().triangles);
}

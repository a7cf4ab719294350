// Debug drawing: line orders through recorded line functions, the one-call override, and
// the immediate blocks of filled shapes as the render queue receives them.

#include "devtools/DebugDraw.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"

namespace {

using engine::Color;
using engine::Vector3;

// One recorded line call. The number in func is the slot of the line function that received it: 2
// for a Gizmos request, 1 when no request is pending.
struct Drawn {
    int func;
    Vector3 a, b;
    Color colour;
};

// Puts recorders in place of the real line functions, so a test can check the order, the end
// points and the colour of each line without rendering.
class DebugDrawTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        for (int f = 1; f <= 2; ++f) {
            // The slot number is captured by value, because the loop variable is gone when the
            // function runs. The recorder also holds this, so it must not be called after the
            // fixture is destroyed.
            DebugDraw::_drawLineFuncs[static_cast<std::size_t>(f)] = [this, f](const Vector3& a, const Vector3& b,
                                                                               const Color& c) {
                lines.push_back({f, a, b, c});
            };
        }
    }
    // Compares with a tolerance, since points that come from angles and rotations carry rounding
    // errors.
    static void ExpectNear(const Vector3& actual, const Vector3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }
    // The vertices of one queued immediate block, in index order.
    static std::vector<Vector3> Indexed(const engine::Graphics::Queued& q) {
        std::vector<Vector3> out;
        // A vertex shared by several triangles or lines is repeated once for each index that names
        // it.
        for (std::uint32_t i : q.mesh->GetIndices(0)) out.push_back(q.mesh->vertices()[i]);
        return out;
    }
    std::vector<Drawn> lines;
};

// The second vector holds half sizes, so (1, 2, 3) puts the corners at -1 and 1, -2 and 2, -3 and
// 3. In the corner numbers noted below, 1 stands for positive z, 2 for positive y and 4 for
// positive x: corner 3 is (-1, 2, 3) and 7 is (1, 2, 3).
TEST_F(DebugDrawTest, ABoxDrawsItsTwelveEdgesInOrderAndAGizmoRequestLastsOneCall) {
    DebugDraw::DrawLineFunc(DebugDraw::EDrawLineFunc::Gizmos);
    DebugDraw::DrawBox(Vector3(0, 0, 0), Vector3(1, 2, 3), Color::red());
    ASSERT_EQ(lines.size(), 12u);
    for (const auto& line : lines) EXPECT_EQ(line.func, 2);
    ExpectNear(lines[0].a, Vector3(-1, -2, -3));
    ExpectNear(lines[0].b, Vector3(-1, -2, 3));   // 0-1
    ExpectNear(lines[4].a, Vector3(-1, -2, -3));
    ExpectNear(lines[4].b, Vector3(-1, 2, -3));   // 0-2
    ExpectNear(lines[11].a, Vector3(-1, 2, 3));
    ExpectNear(lines[11].b, Vector3(1, 2, 3));    // 3-7

    lines.clear();
    // No new request is made, so this line must go to slot 1 again: the earlier request covered
    // all twelve edges of the box and ended with that call.
    DebugDraw::DrawLine(Vector3(), Vector3(1, 0, 0), Color::white());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].func, 1);
}

TEST_F(DebugDrawTest, ASecondRequestWarnsAndKeepsTheFirst) {
    DebugDraw::DrawLineFunc(DebugDraw::EDrawLineFunc::Gizmos);
    DebugDraw::DrawLineFunc(DebugDraw::EDrawLineFunc::Debug);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning, "Override draw-line function already set"));
    EXPECT_EQ(DebugDraw::_drawLineFunc(), DebugDraw::EDrawLineFunc::Gizmos);
    // Null withdraws the pending request instead of being refused like the second one, so no
    // warning is involved and the getter reads Debug again.
    DebugDraw::DrawLineFunc(DebugDraw::EDrawLineFunc::Null);
    EXPECT_EQ(DebugDraw::_drawLineFunc(), DebugDraw::EDrawLineFunc::Debug);
}

// Each axis runs from the position by its own scale: from 1 the ends lie at 1 + 2 = 3 on x, 1 + 3
// = 4 on y and 1 + 4 = 5 on z.
TEST_F(DebugDrawTest, DrawTransformDrawsRedGreenBlueAxesThroughDrawLine) {
    DebugDraw::DrawLineFunc(DebugDraw::EDrawLineFunc::Gizmos);
    DebugDraw::DrawTransform(Vector3(1, 1, 1), engine::Quaternion::identity(), Vector3(2, 3, 4));
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) EXPECT_EQ(line.func, 2);  // nested calls keep the request
    ExpectNear(lines[0].b, Vector3(3, 1, 1));
    ExpectNear(lines[1].b, Vector3(1, 4, 1));
    ExpectNear(lines[2].b, Vector3(1, 1, 5));
    EXPECT_EQ(lines[0].colour, Color::red());
    EXPECT_EQ(lines[1].colour, Color::green());
    EXPECT_EQ(lines[2].colour, Color::blue());
}

TEST_F(DebugDrawTest, ACoarseCircleIsASquareThroughTheAxes) {
    DebugDraw::DrawCircle(Vector3(), 1.0f, 10.0f, Color::white());
    ASSERT_EQ(lines.size(), 4u);
    // The first point is repeated at the end, so that i + 1 is valid for the last line and proves
    // that the figure closes.
    const Vector3 expected[5] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        ExpectNear(lines[static_cast<std::size_t>(i)].a, expected[i]);
        ExpectNear(lines[static_cast<std::size_t>(i)].b, expected[i + 1]);
    }
    lines.clear();
    // The circle in the XZ plane starts at +Z and goes towards +X, while the one above starts at
    // +X.
    DebugDraw::DrawCircleXZ(Vector3(), 1.0f, 10.0f, Color::white());
    ExpectNear(lines[0].a, Vector3(0, 0, 1));
    ExpectNear(lines[0].b, Vector3(1, 0, 0));
    lines.clear();
    // Four steps of three lines each make 12, the third line of a step being the vertical. The
    // height of 2 is centred on the point, so verticals run from y = -1 to y = 1.
    DebugDraw::DrawCylinder(Vector3(), 1.0f, 2.0f, 10.0f, Color::white());
    ASSERT_EQ(lines.size(), 12u);
    ExpectNear(lines[2].a, Vector3(0, -1, 1));  // the vertical at the previous point
    ExpectNear(lines[2].b, Vector3(0, 1, 1));
}

// Size 3 means three cells and therefore four lines each way, 4 + 4 = 8. The first four keep x
// fixed and the next four keep z fixed.
TEST_F(DebugDrawTest, APlaneGridOfSizeThreeHasLinesAtMinusOneToTwo) {
    DebugDraw::DrawPlane(Vector3(), Vector3(0, 1, 0), 3.0f, Color::white());
    ASSERT_EQ(lines.size(), 8u);
    // a = cross(up, forward) = +X, b = cross(a, up) = +Z.
    const float at[4] = {-1, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        ExpectNear(lines[static_cast<std::size_t>(i)].a, Vector3(at[i], 0, -1));
        ExpectNear(lines[static_cast<std::size_t>(i)].b, Vector3(at[i], 0, 2));
        ExpectNear(lines[static_cast<std::size_t>(4 + i)].a, Vector3(-1, 0, at[i]));
    }
    lines.clear();
    // The cross product of parallel vectors is zero, so no direction within the plane can be
    // derived from it. A zero normal fails the same way, and both calls must draw nothing.
    DebugDraw::DrawPlane(Vector3(), Vector3(0, 0, 1), 3.0f, Color::white());  // hint parallel to the normal
    DebugDraw::DrawPlane(Vector3(), Vector3(), 3.0f, Color::white());
    EXPECT_TRUE(lines.empty());
    // The plane (0, 1, 0, -2) means y - 2 = 0. The point lies 9 - 2 = 7 above it and is moved down
    // by that much before the grid is drawn.
    DebugDraw::DrawPlane4(Vector3(5, 9, 5), engine::Vector4(0, 1, 0, -2), 1.0f, Color::white());
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR(lines[0].a.y, 2.0f, 1e-5f);  // projected onto y = 2
}

// Each of the eight inner corners is joined to three outer tips, 8 x 3 = 24. The first corner has
// all signs negative and the last all positive.
TEST_F(DebugDrawTest, StarsAndRectanglesJoinTheirPointsInOrder) {
    DebugDraw::DrawStar(Vector3(), 1.0f, 3.0f, Color::white());
    ASSERT_EQ(lines.size(), 24u);
    ExpectNear(lines[0].a, Vector3(-1, -1, -1));
    ExpectNear(lines[0].b, Vector3(-3, 0, 0));
    ExpectNear(lines[23].a, Vector3(1, 1, 1));
    ExpectNear(lines[23].b, Vector3(0, 0, 3));
    lines.clear();
    // The function is applied to the corners before they are drawn, here raising them by 1. Unlike
    // the box, the sizes are full ones: 2 and 4 put the corners at -1 and 1, -2 and 2.
    DebugDraw::DrawRectangleXZ(Vector3(), 2.0f, 4.0f, Color::white(), [](const Vector3& p) { return p + Vector3(0, 1, 0); });
    ASSERT_EQ(lines.size(), 4u);
    ExpectNear(lines[0].a, Vector3(-1, 1, -2));
    ExpectNear(lines[0].b, Vector3(-1, 1, 2));
    ExpectNear(lines[3].b, Vector3(-1, 1, -2));
}

TEST_F(DebugDrawTest, ATriangleQueuesAFillAndAnOutlineInTheirColours) {
    (void)engine::Graphics::TakeQueued();
    // Taking the queue also empties it, so the call above discards anything queued earlier and the
    // entries counted next come from this triangle alone.
    DebugDraw::DrawTriImmediate(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Color::red(), Color::green());
    const auto queued = engine::Graphics::TakeQueued();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].material->color(), Color::red());
    EXPECT_EQ(queued[0].mesh->GetTopology(0), engine::MeshTopology::Triangles);
    EXPECT_EQ(queued[1].material->color(), Color::green());
    EXPECT_EQ(queued[1].mesh->GetTopology(0), engine::MeshTopology::Lines);
    const auto edges = Indexed(queued[1]);
    // Three edges with two indices each. The last index leads back to the first corner, which
    // closes the outline.
    ASSERT_EQ(edges.size(), 6u);
    ExpectNear(edges[5], Vector3(0, 0, 0));

    DebugDraw::DrawQuadImmediate(Vector3(), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0), Color::clear(),
                                 Color::white());
    EXPECT_EQ(engine::Graphics::TakeQueued().size(), 1u);  // a clear face draws no fill
}

// An inner radius of 0 turns the ring sector into a pie slice. The quarter arc of radius 1 is
// about 1.57 long, so with edges of at most 1 it needs two segments and three outer points.
TEST_F(DebugDrawTest, APieSliceIsAFanAroundOneCentrePoint) {
    (void)engine::Graphics::TakeQueued();
    DebugDraw::DrawCircleSectorImmediate(Vector3(), engine::Quaternion::identity(), 0.0f, 1.0f, 0.0f, 1.5707964f, 1.0f,
                                         Color::white(), Color::red());
    const auto queued = engine::Graphics::TakeQueued();
    ASSERT_EQ(queued.size(), 2u);
    // Two outer segments: each triangle (outer o, centre, outer o + 1).
    const auto fill = Indexed(queued[0]);
    // The centre is the middle vertex of both triangles, at positions 1 and 4, so the second
    // triangle runs from the arc's midpoint through the centre to the arc's end.
    ASSERT_EQ(fill.size(), 6u);
    ExpectNear(fill[0], Vector3(1, 0, 0));
    ExpectNear(fill[1], Vector3(0, 0, 0));
    ExpectNear(fill[4], Vector3(0, 0, 0));
    ExpectNear(fill[5], Vector3(0, 1, 0));
    // Edges: two outer segments, then the centre to each end of the arc.
    const auto edges = Indexed(queued[1]);
    // Two arc segments and two closing lines make four lines, or 8 indices; the single inner point
    // adds no segment of its own.
    ASSERT_EQ(edges.size(), 8u);
    ExpectNear(edges[4], Vector3(0, 0, 0));
    ExpectNear(edges[5], Vector3(1, 0, 0));
    ExpectNear(edges[7], Vector3(0, 1, 0));
}

TEST_F(DebugDrawTest, SectorsThatNeedTooManyPointsAreCoarsenedAndNeverPassTheBuffer) {
    // The two point counts are those expected after coarsening, and the expected number of indices
    // is worked out from them.
    struct Case {
        float inner, outer, maxEdge;
        std::size_t innerPoints, outerPoints;
    };
    // 39 segments each side: 40 + 40 points become 32 + 32. A thin ring with a huge inner
    // radius and a tiny outer one sends the ratio far above 1 (coarsened to one point each); an edge length near zero asks
    // for billions of points. Every case must stay within the 64-point scratch array.
    const Case cases[] = {{3.9f, 3.9f, 0.1f, 32, 32}, {100.0f, 0.1f, 0.1f, 1, 1}, {1.0f, 1.0f, 1e-9f, 32, 32}};
    for (const Case& c : cases) {
        (void)engine::Graphics::TakeQueued();
        // The sector spans 1 radian, so each arc is as long as its radius: 3.9 / 0.1 = 39
        // segments. The clear face colour leaves only the outline in the queue.
        DebugDraw::DrawCircleSectorImmediate(Vector3(), engine::Quaternion::identity(), c.inner, c.outer, 0.0f, 1.0f,
                                             c.maxEdge, Color::clear(), Color::white());
        const auto queued = engine::Graphics::TakeQueued();
        ASSERT_EQ(queued.size(), 1u);
        // Edge lines: (inner - 1) + (outer - 1) segments plus the two closing ones.
        EXPECT_EQ(queued[0].mesh->GetIndices(0).size(), 2 * ((c.innerPoints - 1) + (c.outerPoints - 1) + 2))
            << c.inner << " " << c.outer;
    }
}

}  // namespace

// Build settings chosen in scene data: a surface that carries them sets the mesh's, and the
// polygon count tells what the build made of the geometry.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
class NavMeshSurfaceTest : public engine::testing::RuntimeTest {};

// A 20 x 20 m slab with a 1 m high block in the middle: how the mesh goes round the block
// depends on the cell size and the agent's radius and climb.
constexpr const char* kLevel = R"({"objects": [
    {"name": "Level", "components": [{"type": "engine.NavMeshSurface", "fields": {
        "collectObjects": 2, "overrideBuildSettings": true,
        "buildSettings": {"voxelSize": 0.25, "voxelHeight": 0.1, "agentRadius": 0.75, "agentClimb": 0.2, "agentHeight": 1.5}}}],
     "children": [
        {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "engine.BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"name": "Block", "transform": {"position": [0, 0.5, 0]},
         "components": [{"type": "engine.BoxCollider", "fields": {"size": [4, 1, 4]}}]}]}]})";
}  // namespace

TEST_F(NavMeshSurfaceTest, SceneDataChoosesTheBuildSettingsAndThePolygonCountReportsTheBuild) {
    EXPECT_EQ(NavMesh::polygonCount(), 0) << "nothing built yet";
    ASSERT_NE(SceneManager::LoadSceneFromText("Level", kLevel), nullptr);
    runtime.StepFrames(1);
    const NavMeshBuildSettings settings = NavMesh::buildSettings();
    EXPECT_FLOAT_EQ(settings.voxelSize, 0.25f);
    EXPECT_FLOAT_EQ(settings.voxelHeight, 0.1f);
    EXPECT_FLOAT_EQ(settings.agentRadius, 0.75f);
    EXPECT_FLOAT_EQ(settings.agentClimb, 0.2f);
    EXPECT_FLOAT_EQ(settings.agentHeight, 1.5f);

    NavMesh::Rebuild();
    const int polygons = NavMesh::polygonCount();
    EXPECT_GT(polygons, 1) << "the floor round the block takes several polygons";

    // Too high to climb at 0.2 m, the block's top is an island; at 1.2 m of climb it joins the floor.
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({8, 0, 8}, {0, 1, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    NavMeshBuildSettings climber = settings;
    climber.agentClimb = 1.2f;
    NavMesh::buildSettings(climber);
    NavMesh::Rebuild();
    ASSERT_TRUE(NavMesh::CalculatePath({8, 0, 8}, {0, 1, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(NavMesh::polygonCount(), 0);
}

/*
 * Loads a small scene with two islands and reads their landing points, size and safe point through
 * the manager's index lookup. One island takes its values from the bounds of its mesh, the other
 * has no mesh and falls back to its own position and a size of one.
 */
#include "game/world/Island.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/MathExpectations.h"
#include "game/world/IslandManager.h"
#include "tests/support/GameTest.h"

using engine::Vector3;

namespace {

// One island whose landing mesh is 30 x 4 x 40 around (0, 2, 0), one without a mesh at (5, 0, 7).
constexpr const char* kScene = R"({"objects": [
  {"name": "Meshed", "components": [{"type": "Island", "fields": {"meshRenderer": {"ref": "Meshed/Area", "component": "engine.MeshRenderer"}}}],
   "children": [{"name": "Area", "transform": {"position": [0, 2, 0], "scale": [30, 4, 40]},
                 "components": [{"type": "engine.MeshFilter", "fields": {"_mesh": {"asset": "Primitives/Cube"}}},
                                {"type": "engine.MeshRenderer", "fields": {"_materials": [{"asset": "Materials/Sand"}]}}]}]},
  {"name": "Bare", "transform": {"position": [5, 0, 7]}, "components": [{"type": "Island"}]},
  {"name": "Islands", "components": [{"type": "IslandManager", "fields": {"_islands": [
     {"ref": "Meshed", "component": "Island"}, {"ref": "Bare", "component": "Island"}]}}]}
]})";

class IslandTest : public isletest::GameTest {
protected:
    void SetUp() override {
        LoadSceneText("Islands", kScene);
        // Steps one frame after the scene loads, before any test asks the manager for an island.
        Frames(1);
    }
};

TEST_F(IslandTest, LandingPointsComeFromTheMeshBoundsOrTheIslandsOwnPosition) {
    // Indexes follow the order of the _islands list in the scene text, so reordering that list
    // would swap the two islands.
    const Island* meshed = IslandManager::GetIsland(0);
    const Island* bare = IslandManager::GetIsland(1);
    ASSERT_NE(meshed, nullptr);
    ASSERT_NE(bare, nullptr);
    // Depth 40 around z 0 puts the edges at -20 and 20: the landing position lies on the first,
    // the tutorial position on the second. Both keep the centre's height of 2.
    engine::testing::ExpectNear({3.54f, 2.0f, -20.0f}, meshed->GetIslandTutorialLandingPos(), 1e-3f);
    engine::testing::ExpectNear({-9.6f, 2.0f, 20.0f}, meshed->GetIslandTutorialPos(), 1e-3f);
    engine::testing::ExpectNear({30.0f, 4.0f, 40.0f}, meshed->GetSize(), 1e-3f);
    // No walkable mesh here: the safe point is the bounds' centre.
    engine::testing::ExpectNear({0.0f, 2.0f, 0.0f}, meshed->GetSafeLandingPoint(), 1e-3f);

    engine::testing::ExpectNear({5.0f, 0.0f, 7.0f}, bare->GetIslandTutorialLandingPos());
    engine::testing::ExpectNear({5.0f, 0.0f, 7.0f}, bare->GetIslandTutorialPos());
    // Without a mesh the size is one in each direction rather than zero.
    engine::testing::ExpectNear({1.0f, 1.0f, 1.0f}, bare->GetSize());
    engine::testing::ExpectNear({5.0f, 0.0f, 7.0f}, bare->GetSafeLandingPoint());
}

TEST_F(IslandTest, AnIndexOutsideTheListGivesNoIsland) {
    // Two islands make 0 and 1 the valid indexes, so -1 and 2 test the values just outside both
    // ends.
    for (int index : {-1, 2, 100}) EXPECT_EQ(IslandManager::GetIsland(index), nullptr) << index;
    EXPECT_EQ(IslandManager::ACTIVE_ISLAND_INDEX, 0);
}

}  // namespace

/*
 * Loads a small scene with a helicopter manager, a hub pad, an island and two rivals, and checks
 * how helicopters are spawned, listed and parked. The pad makes a helicopter, files it in the
 * manager's hub list under its own index, and makes another when that one is destroyed. Spawners
 * created at run time instead park a given helicopter off the island and hide its rival. The tests
 * reach the shared state through the manager's static instance and its list.
 */
#include "game/world/SpawnHelicopter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/testing/MathExpectations.h"
#include "game/characters/Opponent.h"
#include "game/world/Helicopter.h"
#include "game/world/HelicopterManager.h"
#include "game/world/Island.h"
#include "tests/support/GameTest.h"

using engine::Vector3;

namespace {

// A manager with three helicopter templates, a hub pad with index 1, an island of 24 x 30
// at (95, 0, 0) and two rivals.
constexpr const char* kScene = R"({"objects": [
  {"name": "Helicopters", "components": [{"type": "HelicopterManager", "fields": {
     "_helicopters": [{"template": "Helicopters/Helicopter"}, {"template": "Helicopters/Helicopter"}, {"template": "Helicopters/Helicopter"}],
     "_spawnHelicopterPreFab": {"template": "Helicopters/DynamicSpawner"}}}]},
  {"name": "Pad", "transform": {"position": [10, 0.1, -4]},
   "components": [{"type": "SpawnHelicopter", "fields": {"_helicopterObj": {"template": "Helicopters/Helicopter"}, "_hubHeliIndex": 1}}]},
  {"template": "Islands/PaintIsland", "transform": {"position": [95, 0, 0]}},
  {"name": "Islands", "components": [{"type": "IslandManager", "fields": {"_islands": [{"ref": "PaintIsland", "component": "Island"}]}}]},
  {"template": "Rivals/Rival1"},
  {"template": "Rivals/Rival2"}
]})";

class SpawnHelicopterTest : public isletest::GameTest {
protected:
    void SetUp() override {
        LoadSceneText("Pads", kScene);
        Frames(1);
        // Read after a frame has run, so that the scene's objects have started and the pad has
        // filed its helicopter.
        manager = HelicopterManager::_instance.get();
        pad = Find("Pad")->GetComponent<SpawnHelicopter>();
        ASSERT_NE(manager, nullptr);
    }
    HelicopterManager* manager = nullptr;
    SpawnHelicopter* pad = nullptr;
};

TEST_F(SpawnHelicopterTest, AHubPadFilesItsHelicopterAtItsIndexAndRespawnsOneWhenItIsDestroyed) {
    // Filing inserts and does not overwrite: a new entry at index 1 pushes the later placeholders
    // back, so three become four.
    ASSERT_EQ(manager->_helicoptersInHub.size(), 4u) << "three placeholders and the pad's helicopter";
    Helicopter* first = HelicopterManager::GetHelicopterFromHub(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(HelicopterManager::GetHelicopterFromHub(0), nullptr) << "placeholders are no helicopters";
    EXPECT_TRUE(first->_spawnedFromHub);
    EXPECT_EQ(first->_hubIndex, 1);
    // The pad lies at y 0.1, so the helicopter stands 0.25 above it.
    engine::testing::ExpectNear(Vector3{10.0f, 0.35f, -4.0f}, first->transform().position());
    EXPECT_NEAR(first->transform().eulerAngles().y, 45.0f, 1e-3f);
    // In whole numbers 5 / 3 is 1, so island 5 belongs to the hub helicopter at index 1.
    EXPECT_EQ(HelicopterManager::GetHubHelicopterFromIslandIndex(5), first) << "three islands per hub helicopter";

    HelicopterManager::AddToHubHelicopters(first, 2);
    EXPECT_EQ(manager->_helicoptersInHub.size(), 4u) << "a helicopter is listed once";

    // A Ref turns false once its object is destroyed, which a raw pointer cannot show. Destroy is
    // deferred, so frames have to run before that can be checked.
    const engine::Ref<Helicopter> firstRef(first);
    engine::Destroy(&first->sceneObject());
    Frames(2);
    EXPECT_FALSE(firstRef) << "gone";
    // The destroyed helicopter's entry stays in the list, and the new one goes in at index 1 ahead
    // of it, so the size grows from 4 to 5.
    ASSERT_EQ(manager->_helicoptersInHub.size(), 5u) << "the respawn is inserted in front again";
    Helicopter* second = HelicopterManager::GetHelicopterFromHub(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(pad->_spawnedHeliObj.get(), &second->sceneObject());
}

TEST_F(SpawnHelicopterTest, RivalsHelicoptersParkInAFanOffTheIslandAndTheRivalsHide) {
    const Island* island = Find("PaintIsland")->GetComponent<Island>();
    const Vector3 size = island->GetSize();
    for (Opponent* rival : engine::FindObjectsOfType<Opponent>()) {
        const int k = rival->_playerIndex;
        SCOPED_TRACE(k);
        engine::SceneObject* spawnerObj = engine::Instantiate(*manager->_spawnHelicopterPreFab);
        auto* spawner = spawnerObj->GetComponent<SpawnHelicopter>();
        // Player indices of rivals start at 1 and the manager's helicopter indices at 0.
        engine::SceneObject* heli = HelicopterManager::GetHelicopterObj(k - 1);
        ASSERT_NE(heli, nullptr);
        spawner->AddOpponentInsideHelicopter(rival, heli);
        // The angle is about 1.005 for k = 1 and -0.283 for k = 2, which puts the two helicopters
        // on different sides of the z axis.
        const float a = 2.576106f / static_cast<float>(k) - 1.5707964f;
        // The distance is counted in island sizes: 2.368 for k = 1 and 3.118 for k = 2. On an
        // island of 24 x 30 at x 95, the first helicopter parks near (143, 9, 38).
        const float f = static_cast<float>(k) * 0.75f + 1.618f;
        engine::testing::ExpectNear(Vector3{95.0f + f * std::sin(a) * size.x, 9.0f, f * std::cos(a) * size.z}, heli->transform().position(), 1e-3f);
        EXPECT_EQ(spawner->_dynamicHelicopter.get(), heli->GetComponent<Helicopter>());
        EXPECT_FALSE(rival->skinnedMeshRend->enabled());
    }
}

TEST_F(SpawnHelicopterTest, ADynamicSpawnerWithoutARivalLogsAndGoesAfterFiveSeconds) {
    // Counted beforehand because the scene's pad is a SpawnHelicopter too; the return to this
    // number shows that only the added spawner went.
    const std::size_t spawners = engine::FindObjectsOfType<SpawnHelicopter>().size();
    HelicopterManager::CreateDynamicHeliSpawner(nullptr);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "opponent = null"));
    EXPECT_EQ(engine::FindObjectsOfType<SpawnHelicopter>().size(), spawners + 1);
    Seconds(5.1);
    EXPECT_EQ(engine::FindObjectsOfType<SpawnHelicopter>().size(), spawners);
    // The three templates cover indices 0 to 2, so 3 lies past the end and gives null.
    EXPECT_EQ(HelicopterManager::GetHelicopterObj(3), nullptr) << "no template for a fourth rival";
}

}  // namespace

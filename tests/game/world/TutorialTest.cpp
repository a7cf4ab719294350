#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/Tutorial.h"

namespace {

TEST(Tutorial, StartingMarksTheTutorialCompleteHidesItsMarkersAndRemovesItself) {
    engine::testing::TestRuntime runtime;
    EXPECT_FALSE(Tutorial::COMPLETE);
    EXPECT_TRUE(Tutorial::DROP_SCRAP);
    EXPECT_FALSE(Tutorial::ARRIVED_AT_ISLAND_ARROW);
    EXPECT_EQ(Tutorial::GetCurrentUnlockChunk(), nullptr);

    auto* object = engine::SceneObject::Create("Tutorial");
    auto* tutorial = object->AddComponent<Tutorial>();
    engine::SceneObject* markers[4] = {engine::SceneObject::Create("Seat"), engine::SceneObject::Create("Couple"),
                                       engine::SceneObject::Create("Gold"), engine::SceneObject::Create("Arrow")};
    tutorial->_firstSeat = markers[0];
    tutorial->_firstCouple = markers[1];
    tutorial->_firstGold = markers[2];
    tutorial->_unlockArrow01 = markers[3];
    runtime.StepFrames(2);

    EXPECT_TRUE(Tutorial::COMPLETE);
    for (auto* marker : markers) EXPECT_FALSE(marker->activeSelf()) << marker->name();
    EXPECT_EQ(object->GetComponent<Tutorial>(), nullptr);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_TRUE(Tutorial::DROP_SCRAP);
}

}  // namespace

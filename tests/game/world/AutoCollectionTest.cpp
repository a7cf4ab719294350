/*
 * Runs five coins one after another, because the delay may fall anywhere in its range and a single
 * coin would test only one value.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/Player.h"
#include "game/world/AutoCollection.h"

namespace {

class AutoCollectionTest : public engine::testing::RuntimeTest {};

TEST_F(AutoCollectionTest, CollectsItselfOnceEightToTenSecondsAfterItStarts) {
    engine::SceneObject* character = engine::SceneObject::Create("Player");
    character->tag("Player");
    character->AddComponent<Player>();
    for (int i = 0; i < 5; ++i) {
        engine::SceneObject* coin = engine::SceneObject::Create("Coin");
        auto* collection = coin->AddComponent<AutoCollection>();
        runtime.StepFrames(1, 0.05);
        // One frame of 0.05 s may already have been taken off, so the lower bound is 7.95.
        EXPECT_GE(collection->_collectionCountdown, 8.0f - 0.05f);
        EXPECT_LE(collection->_collectionCountdown, 10.0f);
        // With the first frame this makes 7.95 s, just short of the earliest moment; the 2.1 s
        // below bring it to 10.05 s, just past the latest.
        runtime.StepSeconds(7.9, 0.05);
        EXPECT_NE(Player::GetCollectItemObj(), coin) << "not before 8 s";
        runtime.StepSeconds(2.1, 0.05);
        EXPECT_EQ(Player::GetCollectItemObj(), coin) << "collected by 10 s";
        EXPECT_EQ(collection->_collectionCountdown, 0.0f) << "and only once";
        engine::Destroy(coin);
        runtime.StepSeconds(2.0, 0.05);
    }
}

}  // namespace

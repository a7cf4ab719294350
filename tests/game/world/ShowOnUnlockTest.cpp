/*
 * Checks a component that keeps its listed objects hidden until the listed tiles are unlocked. The
 * first test wakes two tiles, starts the controller, gives the gate one open and one locked tile,
 * and buys the locked one.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/world/CurrencyController.h"
#include "game/world/ShowOnUnlock.h"
#include "tests/game/world/TileTestSupport.h"
#include "tests/game/world/WorldTestSupport.h"

using worldtest::MakeTile;
using worldtest::StartController;
using worldtest::Wake;

namespace {

class ShowOnUnlockTest : public worldtest::WorldTest {};

TEST_F(ShowOnUnlockTest, ShowsItsObjectsInTheFrameTheLastListedTileUnlocks) {
    auto open = MakeTile("Open", 0, 0, 0);
    auto locked = MakeTile("Locked", 1, 0, 1);
    Wake(open);
    Wake(locked);
    StartController();
    runtime.StepFrames(10);
    auto* gate = engine::SceneObject::Create("Gate")->AddComponent<ShowOnUnlock>();
    auto* bridge = engine::SceneObject::Create("Bridge");
    gate->_show = {bridge};
    gate->_unlockChunks = {open.chunk, locked.chunk};
    // The gate's lists are filled before its first frame, in which it hides the bridge because one
    // tile is still locked.
    runtime.StepFrames(1);
    EXPECT_FALSE(bridge->activeSelf());

    CurrencyController::_money = 5;
    locked.chunk->Buy(1.0f);
    runtime.StepFrames(1);
    EXPECT_TRUE(bridge->activeSelf());
}

TEST_F(ShowOnUnlockTest, AnEmptyListCountsAsUnlocked) {
    auto* gate = engine::SceneObject::Create("Gate")->AddComponent<ShowOnUnlock>();
    EXPECT_TRUE(gate->CheckUnlocked());
}

}  // namespace

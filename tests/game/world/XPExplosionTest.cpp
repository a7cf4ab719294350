/*
 * Fires XP bursts and follows them from the labelled pickups to the progress held by
 * CurrencyController. Enough time has to be stepped for the pickups to finish before the credited
 * sum and the single end event are checked.
 */
#include "game/world/XPExplosion.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/TextLabel.h"
#include "game/world/CurrencyController.h"

namespace {

class XPExplosionTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        // The data path must be set before a test calls AddBurst, which loads the pickup template
        // from these resources.
        engine::Application::dataPath(ISLE_TEST_DATA_DIR "/game");
        CurrencyController::_OnFinishedAddingXP.Add([this] { ++_ends; });
    }
    void TearDown() override { engine::Application::dataPath(ISLE_ASSETS_DIR); }

    XPExplosion* AddBurst() {
        engine::SceneObject* object = engine::SceneObject::Create("XPExplosion");
        auto* burst = object->AddComponent<XPExplosion>();
        burst->_xpPrefab = engine::Resources::LoadTemplate("Templates/BurstXP");
        EXPECT_TRUE(burst->_xpPrefab);
        return burst;
    }

    int _ends = 0;
};

TEST_F(XPExplosionTest, ThirtyInSharesOfTenMakesThreeLabelledPickupsAndCreditsTenAtATime) {
    XPExplosion* burst = AddBurst();
    // 30 XP in shares of 10 makes 30 / 10 = 3 pickups, each labelled with its own share and not
    // with the total.
    burst->Burst(30.0, 10);
    runtime.StepFrames(1);
    int labelled = 0;
    for (engine::TextLabel* label : engine::FindObjectsOfType<engine::TextLabel>()) {
        labelled += label->text() == "+ 10 XP" ? 1 : 0;
    }
    EXPECT_EQ(labelled, 3);
    runtime.StepSeconds(2.5);
    EXPECT_EQ(CurrencyController::_pCurrentProgress(), 30);
    // The end event belongs to the burst as a whole, so three pickups still raise it once.
    EXPECT_EQ(_ends, 1);
}

TEST_F(XPExplosionTest, ABurstPastThePickupClampCreditsItsWholeValue) {
    XPExplosion* burst = AddBurst();
    // Shares of 2 would need 500 pickups with 1 XP left over. Whatever the clamp does to the
    // pickup count, no XP may be lost.
    burst->Burst(1001.0, 2);
    runtime.StepSeconds(20.0);
    EXPECT_EQ(burst->_XPAdded, 1001);
    EXPECT_EQ(CurrencyController::_pCurrentProgress(), 1001);
    EXPECT_EQ(_ends, 1);
}

}  // namespace

/*
 * Checks the HUD's counters, experience bar, paint bars and level-up popup against the economy's
 * values. The tests write CurrencyController's static fields directly, then raise its events or
 * call the layer's update methods, and read back texts, scales and target positions. The first
 * fixture wires a layer by hand from bare UI objects; the second loads the GameHUD template, for
 * the parts whose references come from that data. Pulses and fades need stepped time, so the tests
 * step the runtime before they check how those end.
 */
#include "game/world/ScreenLayerCurrency.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/characters/OpponentManager.h"
#include "game/characters/Player.h"
#include "game/world/CurrencyController.h"
#include "game/world/ScreenLayerDynamicGroups.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using uitest::MakeUi;

// A registered layer on a canvas with its labels and the money counter's pulse target.
class ScreenLayerCurrencyTest : public engine::testing::RuntimeTest {
protected:
    // The labels and rects are assigned before RegisterScreen, so the layer is complete by the
    // time the economy's events can reach it.
    void SetUp() override {
        engine::SceneObject* canvas = MakeUi("Canvas", nullptr);
        canvas->AddComponent<engine::Canvas>();
        layer = MakeUi("Currency", &canvas->transform())->AddComponent<ScreenLayerCurrency>();
        layer->_moneyText = Label("MoneyText");
        layer->_gemsText = Label("GemsText");
        layer->_levelCapText = Label("CapText");
        layer->_levelProgressText = Label("ProgressText");
        layer->_levelStarText = Label("StarText");
        // The cast is unchecked, so it relies on MakeUi giving its objects a RectTransform.
        layer->_currencyRect = static_cast<engine::RectTransform*>(&MakeUi("MoneyPanel", &layer->transform())->transform());
        layer->_xpLevelBarRect = static_cast<engine::RectTransform*>(&MakeUi("XPBar", &layer->transform())->transform());
        layer->_xpLevelBarRect->localScale({0.0f, 1.0f, 1.0f});
        layer->RegisterScreen();
    }

    engine::TextLabel* Label(const char* name) { return MakeUi(name, &layer->transform())->AddComponent<engine::TextLabel>(); }

    ScreenLayerCurrency* layer = nullptr;
};

// The pulse depends on the direction of the change: 100 to 110 starts one, 110 to 1500 during that
// pulse changes only the text, and 1500 to 1475 starts none. The number of playing tweens shows
// that pulses do not stack.
TEST_F(ScreenLayerCurrencyTest, TheMoneyCounterPulsesWhenMoneyRisesButNotWhenItFalls) {
    CurrencyController::_money = 100;
    layer->UpdateText();
    EXPECT_EQ(layer->_moneyText->text(), "100");
    // Lets any pulse begun by this first text run out, so that the later checks see only the pulse
    // they cause.
    runtime.StepSeconds(0.2);
    ASSERT_FALSE(layer->CURRENCY_RECT_TWEENING);

    CurrencyController::_money = 110;
    CurrencyController::_OnCurrencyValueChanged.Invoke();
    EXPECT_EQ(layer->_moneyText->text(), "110");
    EXPECT_TRUE(layer->CURRENCY_RECT_TWEENING);
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 1);
    runtime.StepFrames(1);
    CurrencyController::_money = 1500;
    CurrencyController::_OnCurrencyValueChanged.Invoke();
    EXPECT_EQ(layer->_moneyText->text(), "1,500");
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 1) << "a rise during the pulse starts no second pulse";
    runtime.StepSeconds(0.2);
    EXPECT_FALSE(layer->CURRENCY_RECT_TWEENING);
    EXPECT_FLOAT_EQ(layer->_currencyRect->localScale().x, 1.0f);

    CurrencyController::_money = 1475;  // a tile payment
    CurrencyController::_OnCurrencyValueChanged.Invoke();
    EXPECT_EQ(layer->_moneyText->text(), "1,475");
    EXPECT_FALSE(layer->CURRENCY_RECT_TWEENING);
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 0);
}

TEST_F(ScreenLayerCurrencyTest, CounterTextsFollowTheEconomy) {
    struct Cap {
        int count, cap;
        const char* expected;
    };
    // Wide counts drop the spaces; a count over the cap leaves the text as it was.
    const Cap caps[] = {{12, 20, "12/20"}, {3, 5, "3 / 5"}, {6, 5, "3 / 5"}};
    // The order of the rows matters: 6 of 5 is refused, so the text expected there is the one left
    // by the row before it.
    for (const Cap& row : caps) {
        CurrencyController::_currentMobling = row.count;
        CurrencyController::_capMobling = row.cap;
        CurrencyController::_OnCurrentMoblingChanged.Invoke();
        EXPECT_EQ(layer->_levelCapText->text(), row.expected) << row.count << " of " << row.cap;
    }

    CurrencyController::_starLevel = 4;
    CurrencyController::_OnStarLevelChanged.Invoke();
    EXPECT_EQ(layer->_levelStarText->text(), "4");
    CurrencyController::_gems = 7;
    layer->UpdateText();
    EXPECT_EQ(layer->_gemsText->text(), "7");

    CurrencyController::_currentXPProgress = 5;
    CurrencyController::_nextXPProgress = 20;
    CurrencyController::_OnCurrentProgressChanged.Invoke();
    EXPECT_EQ(layer->_levelProgressText->text(), "5 / 20");
    // 5 of 20 points is a quarter of the bar.
    EXPECT_FLOAT_EQ(layer->_targetBarFrac, 0.25f);
    CurrencyController::_currentXPProgress = 40;
    // With a requirement of 0 there is no share to work out, so the text follows the new numbers
    // while the bar keeps its earlier target.
    CurrencyController::_nextXPProgress = 0;
    CurrencyController::_OnCurrentProgressChanged.Invoke();
    EXPECT_EQ(layer->_levelProgressText->text(), "40 / 0");
    EXPECT_FLOAT_EQ(layer->_targetBarFrac, 0.25f) << "no requirement leaves the bar's target";
}

TEST_F(ScreenLayerCurrencyTest, TheExperienceBarEasesTowardsItsTargetEveryFrame) {
    engine::SceneObject::Create("Economy")->AddComponent<CurrencyController>();  // raises the bar event every frame
    runtime.StepFrames(1);
    // Puts the bar back to empty after the first frame, so the three frames measured below start
    // from a known scale.
    layer->_xpLevelBarRect->localScale({0.0f, 1.0f, 1.0f});
    layer->UpdateLevelBar(0.8);
    runtime.StepFrames(3);
    const float early = layer->_xpLevelBarRect->localScale().x;
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.1f) << "a frame's share of the distance, not a jump";
    // Each frame covers only part of the distance left, so the bar gets close to 0.8 without a
    // fixed end time; hence the long wait and the tolerance.
    runtime.StepSeconds(30.0);
    EXPECT_NEAR(layer->_xpLevelBarRect->localScale().x, 0.8f, 1e-3f);
    // A share above 1 is held at a full bar.
    layer->UpdateLevelBar(3.0);
    EXPECT_FLOAT_EQ(layer->_targetBarFrac, 1.0f);
}

// The economy's events are static and outlive any layer, so a handler left behind would be called
// on a destroyed object. DestroyImmediate is used and no frame is stepped, which means the
// handlers must be gone as soon as the call returns.
TEST_F(ScreenLayerCurrencyTest, ADestroyedLayerLeavesNoHandlerOnTheEconomysEvents) {
    ASSERT_EQ(CurrencyController::_OnCurrencyValueChanged.Count(), 1u);
    layer->RegisterScreen();  // registered again: still one subscription each
    EXPECT_EQ(CurrencyController::_OnCurrencyValueChanged.Count(), 1u);
    engine::DestroyImmediate(&layer->sceneObject());
    for (engine::Event<>* event : {&CurrencyController::_OnCurrencyValueChanged, &CurrencyController::_OnUpdateXPBar,
                                   &CurrencyController::_OnStarLevelChanged, &CurrencyController::_OnCurrentProgressChanged,
                                   &CurrencyController::_OnCurrentMoblingChanged, &CurrencyController::_OnNoMoney,
                                   &CurrencyController::_OnFinishedAddingXP, &CurrencyController::_OnFinishedAddingMoney}) {
        EXPECT_EQ(event->Count(), 0u);
    }
    CurrencyController::_OnCurrencyValueChanged.Invoke();  // a reload's new HUD would hear it; nothing of the old one runs
}

// Shares of 10, 40 and 20 percent put bar 1 on top at 0, bar 2 one spacing of 104.725 below it and
// bar 0 two spacings down at -209.45. The list itself is not reordered: each bar keeps its index
// and only its target position changes.
TEST_F(ScreenLayerCurrencyTest, PaintBarsOrderByWholePercentAndHidingResetsTheBar) {
    const float shares[] = {0.10f, 0.40f, 0.20f};
    for (int i = 0; i < 3; ++i) {
        ScreenLayerCurrency::PaintBar bar;
        bar._index = i;
        bar._paintFrac = shares[i];
        bar._rectTransform = static_cast<engine::RectTransform*>(&MakeUi("Bar", &layer->transform())->transform());
        bar._barText = bar._rectTransform->sceneObject().AddComponent<engine::TextLabel>();
        layer->_paintAmountBars.push_back(bar);
    }
    layer->UpdatePaintBarOrdering();
    EXPECT_FLOAT_EQ(layer->_paintAmountBars[1]._targetYPos, 0.0f);
    EXPECT_FLOAT_EQ(layer->_paintAmountBars[2]._targetYPos, -104.725f);
    EXPECT_FLOAT_EQ(layer->_paintAmountBars[0]._targetYPos, -209.45f);
    // A positive result places the first argument after the second, so the larger share comes
    // first.
    EXPECT_EQ(ScreenLayerCurrency::Compare(layer->_paintAmountBars[0], layer->_paintAmountBars[1]), 1);

    layer->SetPaintBarByIndexVisible(2, false);
    // The reference stays valid because no bar is added to the list from here on.
    const ScreenLayerCurrency::PaintBar& hidden = layer->_paintAmountBars[2];
    EXPECT_FLOAT_EQ(hidden._paintFrac, 0.0f);
    EXPECT_EQ(hidden._barText->text(), "0%");
    EXPECT_FLOAT_EQ(hidden._rectTransform->offsetMax().x, -126.1f);
    EXPECT_FALSE(hidden._rectTransform->sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(layer->_paintAmountBars[1]._paintFrac, 0.40f) << "the others are untouched";
    layer->SetPaintBarByIndexVisible(3, false);  // past the list: nothing
}

}  // namespace

namespace {

// The counters as the shipped game HUD lays them out: the crowd counter, its pulse and the
// paint bars come from the HUD's data.
class ScreenLayerCurrencyHudTest : public engine::testing::RuntimeTest {
protected:
    // GoogleTest skips the test body when an ASSERT fails in SetUp, so the tests below can use the
    // layer without checking it again.
    void SetUp() override {
        engine::Application::dataPath(ISLE_ASSETS_DIR);
        ASSERT_NE(engine::Instantiate(*engine::Resources::LoadTemplate("Templates/GameHUD")), nullptr);
        runtime.StepFrames(2);
        layer = ScreenLayerCurrency::_pInstance();
        ASSERT_NE(layer, nullptr);
    }
    ScreenLayerCurrency* layer = nullptr;
};

TEST_F(ScreenLayerCurrencyHudTest, TheCrowdCounterReadsCountOverCapAndPulsesOnlyFromRest) {
    ASSERT_NE(layer->_levelCapText.get(), nullptr);
    struct Row {
        int count, cap;
        const char* text;
    };
    // Two-digit counts drop the spaces; a count over its cap leaves the last text.
    for (const Row row : {Row{3, 5, "3 / 5"}, Row{12, 20, "12/20"}, Row{21, 20, "12/20"}}) {
        CurrencyController::_currentMobling = row.count;
        CurrencyController::_capMobling = row.cap;
        layer->UpdateLevelCapText();
        EXPECT_EQ(layer->_levelCapText->text(), row.text) << row.count << " of " << row.cap;
    }

    engine::RectTransform* counter = layer->_moblingCountRect.get();
    ASSERT_NE(counter, nullptr);
    layer->AlertMobling();
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 1);
    runtime.StepFrames(3);
    // Makes sure the pulse is under way; at the rest scale the next alert would rightly start
    // another and the check after it would mean nothing.
    ASSERT_NE(counter->localScale().x, 1.0f);
    layer->AlertMobling();
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 1) << "no pulse while the counter is off its rest scale";
    runtime.StepSeconds(0.5);
    // Compared exactly rather than nearly, since the next alert pulses only from the rest scale.
    EXPECT_EQ(counter->localScale().x, 1.0f);
    layer->AlertMobling();
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 1) << "at rest again, it pulses";
}

TEST_F(ScreenLayerCurrencyHudTest, PaintBarsSortByWholePercentKeepingTiesInOrderAndCrownTheLeader) {
    // This points at the layer's own list, so the shares written through it below are the ones
    // UpdatePaintBarOrdering sorts.
    auto* bars = ScreenLayerCurrency::GetPaintBars();
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->size(), 4u);
    for (const ScreenLayerCurrency::PaintBar& bar : *bars) {
        EXPECT_NE(bar._rectTransform.get(), nullptr) << bar._index;
        EXPECT_NE(bar._barText.get(), nullptr) << bar._index;
    }
    engine::SceneObject* character = engine::SceneObject::Create("Player");
    character->transform().position({4.0f, 0.0f, 4.0f});
    character->AddComponent<Player>();
    engine::SceneObject* opponents = engine::SceneObject::Create("Opponents");
    auto* manager = opponents->AddComponent<OpponentManager>();
    manager->_crownObj = engine::SceneObject::Create("Crown");
    // Gives the new player and opponent manager a frame to start before the ordering hands out the
    // crown.
    runtime.StepFrames(1);

    // 10 %, 40.9 %, 40.2 % and 20 %: the two bars at a whole 40 keep their list order.
    const float fracs[] = {0.10f, 0.409f, 0.402f, 0.20f};
    for (std::size_t i = 0; i < 4; ++i) (*bars)[i]._paintFrac = fracs[i];
    layer->UpdatePaintBarOrdering();
    // Listed by bar, not by rank: bar 1 leads at 0, bar 2 follows one spacing down, bar 3 with 20
    // percent is third and bar 0 with 10 percent is last.
    const float targets[] = {-3.0f * ScreenLayerCurrency::PAINT_BAR_SPACING, 0.0f, -ScreenLayerCurrency::PAINT_BAR_SPACING,
                             -2.0f * ScreenLayerCurrency::PAINT_BAR_SPACING};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ((*bars)[i]._targetYPos, targets[i]) << i;

    (*bars)[0]._paintFrac = 0.9f;  // the character takes the lead and the crown
    layer->UpdatePaintBarOrdering();
    EXPECT_FLOAT_EQ((*bars)[0]._targetYPos, 0.0f);
    // Bar 0 belongs to the player, so when it leads the crown becomes a child of the player's
    // transform.
    EXPECT_EQ(manager->_crownObj->transform().parent(), &character->transform());
}

// The checks fall at 0.5 s, when the panel must be fully opaque, and at 3.5 s, when the flag must
// be down and the fade-out already finished at alpha 0.
TEST_F(ScreenLayerCurrencyHudTest, TheLevelUpPopupFadesItsPanelInAndOutAgainAfterThreeAndAQuarterSeconds) {
    ScreenLayerDynamicGroups* groups = ScreenLayerDynamicGroups::_pInstance();
    ASSERT_NE(groups, nullptr);
    engine::CanvasGroup* panel = groups->GetElement("LevelUpPanel").second;
    ASSERT_NE(panel, nullptr);
    layer->ShowPopupLevelUp();
    EXPECT_TRUE(ScreenLayerCurrency::LEVEL_UP_POPUP_VISIBLE);
    runtime.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);
    runtime.StepSeconds(3.0);
    EXPECT_FALSE(ScreenLayerCurrency::LEVEL_UP_POPUP_VISIBLE);
    EXPECT_FLOAT_EQ(panel->alpha(), 0.0f);
}

}  // namespace


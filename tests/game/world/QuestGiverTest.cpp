/*
 * Checks the quest giver from hand-in to reward: selling takes items from the character's storage,
 * pays coins through the HUD and, when a quest is complete, opens tiles or raises a structure
 * after a delay before showing the closing panels. QuestGiverTest replaces the HUD's calls with
 * recorded ones, so the tests can compare the order of bursts, panels and particles. Its tests
 * call the giver's methods directly and move time forward by hand. QuestGiverSceneTest plays the
 * first quest in the real hub scene, with the true HUD and a walking character.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/characters/Player.h"
#include "game/characters/SpeechBubble.h"
#include "game/world/CurrencyController.h"
#include "game/world/LevelChunk.h"
#include "game/world/QuestGiver.h"
#include "game/world/QuestLine.h"
#include "game/world/ScreenLayerDynamicGroups.h"
#include "tests/game/world/QuestTestSupport.h"
#include "tests/game/world/TileTestSupport.h"
#include "tests/game/world/WorldTestSupport.h"
#include "tests/support/GameTest.h"

using Inventory::InventoryItemData;
using Inventory::ItemStack;
using Quests::QuestData;
using Quests::QuestGiver;
using Quests::QuestLine;
using Quests::QuestType;

namespace {

class QuestGiverTest : public worldtest::WorldTest {
protected:
    questtest::HudRecord hud;
    // A fish is worth 5, the base of the coin sums below. With the default multiplier of 2, one
    // fish pays 10.
    InventoryItemData* fish = questtest::MakeKind("Fish", 5);
    Inventory::InventoryStorage* storage = nullptr;
    engine::Button* sellButton = nullptr;
    engine::Button* confirmButton = nullptr;
    engine::SceneObject* character = nullptr;

    void SetUp() override {
        // The base class sets up first. The recorder is installed before the two button calls are
        // replaced further down, so that these replacements are the ones in force.
        WorldTest::SetUp();
        hud.Install();
        // The character, holding its storage.
        character = engine::SceneObject::Create("Character");
        // Kept inactive while it is put together, so its components wake with the storage size and
        // the link from Player to storage already set.
        character->SetActive(false);
        storage = character->AddComponent<Inventory::InventoryStorage>();
        storage->_storageSize = 4;
        character->AddComponent<Player>()->_inventoryStorage = storage;
        character->SetActive(true);
        sellButton = engine::SceneObject::Create("SellButton")->AddComponent<engine::Button>();
        confirmButton = engine::SceneObject::Create("ConfirmButton")->AddComponent<engine::Button>();
        // The HUD's buttons, as the dynamic-groups layer would hand them out.
        HudBridge::Calls& calls = HudBridge::Get();
        calls.AddButtonListener = [this](const std::string& name, std::function<void()> listener) -> engine::EventToken {
            engine::Button* button = ButtonNamed(name);
            // The token is what RemoveButtonListener later needs to take off this one listener. An
            // unknown button name gives 0 and nothing is added.
            return button != nullptr ? button->onClick().AddListener(std::move(listener)) : 0;
        };
        calls.RemoveButtonListener = [this](const std::string& name, engine::EventToken token) {
            if (engine::Button* button = ButtonNamed(name)) button->onClick().RemoveListener(token);
        };
        runtime.StepFrames(1);
    }

    engine::Button* ButtonNamed(const std::string& name) const {
        if (name == "SellButton") return sellButton;
        if (name == "ConfirmButton") return confirmButton;
        return nullptr;
    }

    static QuestData Quest(QuestType type, int count, int reward = 0, float multiplier = 2.0f) {
        QuestData quest;
        quest.questType = type;
        // The item stays null because this helper is static and can't reach the fixture's fish;
        // MakeGiver fills it in.
        quest.itemRequests = {{nullptr, count}};
        quest.rewardCoin = reward;
        quest.saleMultiplierCoin = multiplier;
        return quest;
    }

    /// A giver with its own line, running its first quest.
    QuestGiver* MakeGiver(std::vector<QuestData> quests, const std::string& id = "Giver") {
        // The quests are taken by value, so filling in the fish leaves the caller's copies alone.
        // Whatever item a request carried is overwritten.
        for (QuestData& quest : quests) {
            for (ItemStack& request : quest.itemRequests) request.itemData = fish;
        }
        auto* object = engine::SceneObject::Create(id);
        // Inactive until the line has its quests and the giver has its line. The frame after
        // activation starts the first quest.
        object->SetActive(false);
        auto* line = object->AddComponent<QuestLine>();
        line->_id = id;
        line->_quests = std::move(quests);
        auto* giver = object->AddComponent<QuestGiver>();
        giver->_questLine = line;
        object->SetActive(true);
        runtime.StepFrames(1);
        return giver;
    }
};

TEST_F(QuestGiverTest, HandInsPayTheirValueTimesTheMultiplierAndFlyAtMostThirtyIcons) {
    // The quest wants 100 fish and gets 54, so it stays open and no reward mixes with the sale. 4
    // fish pay 4 * 5 * 2 = 40 and 50 pay 500. The icons stop at 30, and the first burst is worth
    // 40 / 4 = 10 a coin.
    QuestGiver* giver = MakeGiver({Quest(QuestType::PartialSubmit, 100)});
    storage->Modify(fish, 4);
    giver->Sell();
    storage->Modify(fish, 50);
    giver->Sell();
    EXPECT_EQ(hud.bursts, (std::vector<double>{40.0, 500.0}));
    EXPECT_EQ(hud.icons, (std::vector<int>{4, 30}));
    EXPECT_EQ(hud.burstRequests[0].goldPerCoin, 10.0);
    EXPECT_EQ(hud.burstRequests[0].position, giver->transform().position());
}

TEST_F(QuestGiverTest, EachCompletionPathEndsAsItsRewardSays) {
    struct Path {
        const char* name;
        bool tiles, structure;
        std::vector<std::string> calls;  // after the reward burst
    };
    // The recorder writes + for a panel shown and - for one hidden. Without tiles or a structure
    // there is nothing to present, so no panels follow the reward.
    const std::vector<Path> paths = {
        {"tiles", true, false, {"particles on", "+QuestCompletePanel", "+ConfirmPanel"}},
        {"structure", false, true, {"particles on", "+QuestCompletePanel", "+ConfirmPanel"}},
        {"none", false, false, {}},
    };
    int row = 0;
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        hud.calls.clear();
        ++row;
        // Each path uses its own grid row, so its tiles don't land on those of an earlier pass.
        auto tileA = worldtest::MakeTile("TileA", 1, row, 500);
        auto tileB = worldtest::MakeTile("TileB", 2, row, 500);
        worldtest::Wake(tileA);
        worldtest::Wake(tileB);
        auto* structure = engine::SceneObject::Create("Statue");
        // The full size is set while the structure is hidden; it has to be back at this scale once
        // it has grown.
        structure->transform().localScale(engine::Vector3(2.0f, 2.0f, 2.0f));
        structure->SetActive(false);
        QuestData quest = Quest(QuestType::FullSubmit, 2, 75);
        if (path.tiles) quest.rewardChunks = {tileA.chunk, tileB.chunk};
        if (path.structure) quest.rewardStructure = structure;
        QuestGiver* giver = MakeGiver({quest}, std::string("Giver") + path.name);
        storage->Modify(fish, 2);
        giver->Sell();
        // A full hand-in pays nothing itself; the reward is paid at once.
        EXPECT_EQ(hud.calls, (std::vector<std::string>{"burst 0", "burst 75"}));
        EXPECT_TRUE(SpeechBubble::_hideAll);
        hud.calls.clear();

        // The checks bracket each step: nothing has opened at 2.9 s, tiles or structure are there
        // at 3.1 s, and the panels come after that but before 4.1 s.
        runtime.StepSeconds(2.9);
        EXPECT_FALSE(tileA.chunk->_pIsUnLocked());
        EXPECT_FALSE(structure->activeSelf());
        runtime.StepSeconds(0.2);  // 3 s after completion
        EXPECT_EQ(tileA.chunk->_pIsUnLocked() && tileB.chunk->_pIsUnLocked(), path.tiles);
        EXPECT_EQ(structure->activeSelf(), path.structure);
        EXPECT_TRUE(hud.calls.empty());
        runtime.StepSeconds(1.0);
        EXPECT_EQ(hud.calls, path.calls);
        // With no panels to confirm, the bubbles return by themselves; otherwise they stay hidden
        // until the button is pressed.
        EXPECT_EQ(SpeechBubble::_hideAll, !path.calls.empty());

        if (!path.calls.empty()) {
            hud.calls.clear();
            confirmButton->Press();
            EXPECT_EQ(hud.calls, (std::vector<std::string>{"particles off", "-QuestCompletePanel", "-ConfirmPanel"}));
            EXPECT_FALSE(SpeechBubble::_hideAll);
            hud.calls.clear();
            confirmButton->Press();  // the button no longer carries this giver
            EXPECT_TRUE(hud.calls.empty());
        }
        if (path.structure) {
            EXPECT_EQ(structure->transform().localScale(), engine::Vector3(2.0f, 2.0f, 2.0f));  // grew from nothing
        }
        // The giver goes before the next pass, with a frame for the destruction to take effect, so
        // it can't answer that pass's button press.
        engine::Destroy(&giver->sceneObject());
        runtime.StepFrames(1);
    }
}

TEST_F(QuestGiverTest, ADestroyedGiverStopsItsCompletionSequence) {
    auto tile = worldtest::MakeTile("Tile", 1, 0, 500);
    worldtest::Wake(tile);
    QuestData quest = Quest(QuestType::FullSubmit, 1, 20);
    quest.rewardChunks = {tile.chunk};
    QuestGiver* giver = MakeGiver({quest, Quest(QuestType::Sell, 1)});
    storage->Modify(fish, 1);
    giver->Sell();
    // Proves that a sequence is under way; without it the checks below would also pass if nothing
    // had been scheduled.
    EXPECT_GT(giver->PendingSteps(), 0u);
    engine::Destroy(&giver->sceneObject());
    // Five seconds is well past the 3 s at which the tile would have opened.
    runtime.StepSeconds(5.0);
    EXPECT_FALSE(tile.chunk->_pIsUnLocked());
    EXPECT_EQ(hud.panels, std::vector<std::string>{});
    EXPECT_FALSE(SpeechBubble::_hideAll);  // the bubbles come back
}

TEST_F(QuestGiverTest, TheSellButtonHandsInForEveryGiverWhoseZoneTheCharacterIsIn) {
    // The multipliers 1 and 3 make it visible who sold: two fish bring 2 * 5 * 1 = 10 from the
    // first giver and 2 * 5 * 3 = 30 from the second.
    QuestGiver* first = MakeGiver({Quest(QuestType::Sell, 1, 0, 1.0f)}, "First");
    QuestGiver* second = MakeGiver({Quest(QuestType::PartialSubmit, 3, 0, 3.0f)}, "Second");
    auto* guest = engine::SceneObject::Create("Guest");
    first->OnInteractEnter(guest);  // others walking through bind nothing
    first->OnInteractStay(guest);
    EXPECT_TRUE(hud.panels.empty());
    first->OnInteractEnter(character);
    // If this bound a second listener, one exit might leave the other behind and the first giver
    // would still sell after the character had left.
    first->OnInteractEnter(character);  // a second contact does not bind it twice
    second->OnInteractEnter(character);
    storage->Modify(fish, 2);

    // Entering binds the button, while staying is what brings up the panel.
    first->OnInteractStay(character);
    EXPECT_EQ(hud.panels.back(), "+SellPanel");
    sellButton->Press();
    // In the order the listeners were added: the sell quest takes both fish first.
    EXPECT_EQ(hud.bursts, (std::vector<double>{10.0}));

    storage->Modify(fish, 2);
    first->OnInteractExit(character);
    EXPECT_EQ(hud.panels.back(), "-SellPanel");
    sellButton->Press();
    // With the first giver unbound, the second gets the two fish and adds its 30.
    EXPECT_EQ(hud.bursts, (std::vector<double>{10.0, 30.0}));

    second->OnInteractExit(character);
    storage->Modify(fish, 2);
    // Staying without having entered again binds nothing, so the press sells no fish and both
    // remain in storage.
    second->OnInteractStay(character);
    sellButton->Press();
    EXPECT_EQ(hud.bursts.size(), 2u);
    EXPECT_EQ(storage->GetItemCount(fish), 2);
}

TEST_F(QuestGiverTest, TheIndicatorFadesInWhileAQuestRunsAndTheBubbleIsHidden) {
    QuestGiver* giver = MakeGiver({Quest(QuestType::PartialSubmit, 3)});
    auto* bubble = engine::SceneObject::Create("Bubble")->AddComponent<SpeechBubble>();
    giver->_speechBubble = bubble;
    giver->_questAvailableIndicator = engine::SceneObject::Create("Indicator")->AddComponent<engine::CanvasGroup>();
    giver->_questAvailableIndicator->alpha(0.0f);
    // Half visible after 0.1 s means a full fade takes about 0.2 s, so the next 0.2 s must end at
    // exactly 1.
    runtime.StepSeconds(0.1);
    EXPECT_NEAR(giver->_questAvailableIndicator->alpha(), 0.5f, 0.05f);
    runtime.StepSeconds(0.2);
    EXPECT_EQ(giver->_questAvailableIndicator->alpha(), 1.0f);

    HudBridge::UseGameCalls();
    // While the bubble shows the request, the indicator fades out again, so the two aren't on
    // screen together for long.
    giver->OnAttentionStay(character);  // the bubble shows the request
    EXPECT_EQ(bubble->GetStatus(), SpeechBubble::DisplayStatus::Showing);
    runtime.StepSeconds(0.3);
    EXPECT_EQ(giver->_questAvailableIndicator->alpha(), 0.0f);
    giver->OnAttentionExit(character);
    EXPECT_EQ(bubble->GetStatus(), SpeechBubble::DisplayStatus::Hidden);
}

// The shipped hub: the character carries the first quest's items to the giver, the giver's
// interaction zone shows the HUD's sell panel, the sell button hands the items in, the reward is
// paid and its tile opens, and the confirm button closes the quest-complete panel.
class QuestGiverSceneTest : public isletest::GameTest {
protected:
    static bool Shown(const std::string& panel) {
        const auto [found, group] = ScreenLayerDynamicGroups::_pInstance()->GetElement(panel);
        // A panel counts as shown when its group takes input. The group is read only if the name
        // was found.
        return found && group->interactable();
    }
    static engine::Button* HudButton(const std::string& name) { return ScreenLayerDynamicGroups::_pInstance()->GetButton(name).second; }
};

TEST_F(QuestGiverSceneTest, TheFirstQuestOfTheHubGiverIsHandedInAndPaid) {
    LoadScene("Game");
    ASSERT_NE(ScreenLayerDynamicGroups::_pInstance(), nullptr);
    engine::SceneObject* giverObject = Find("QuestGiver");
    ASSERT_NE(giverObject, nullptr);
    auto* giver = giverObject->GetComponent<QuestGiver>();
    ASSERT_NE(giver, nullptr);
    QuestLine* line = giver->_questLine.get();
    ASSERT_NE(line, nullptr);
    // The quest doesn't run until the line's start delay has passed; the extra 0.2 s leaves some
    // margin.
    Seconds(line->startDelay + 0.2);
    ASSERT_TRUE(line->GetCurrentQuest().first);
    // A copy, because the line moves on to its second quest while the checks at the end still need
    // the first one's rewards.
    const QuestData first = line->GetCurrentQuest().second;
    ASSERT_EQ(first.questType, QuestType::FullSubmit);
    ASSERT_FALSE(first.itemRequests.empty());
    ASSERT_FALSE(first.rewardChunks.empty());
    ASSERT_NE(first.rewardChunks[0].get(), nullptr);
    EXPECT_FALSE(Shown("SellPanel"));

    Inventory::InventoryStorage* carried = Player::GetInventoryStorage();
    ASSERT_NE(carried, nullptr);
    // The character gets exactly the requested amounts, so a complete hand-in must leave 0 of each
    // item.
    for (const ItemStack& request : first.itemRequests) {
        ASSERT_NE(request.itemData.get(), nullptr);
        carried->Modify(request.itemData.get(), request.stack);
    }
    const double before = CurrencyController::_pMoney();

    engine::Transform* character = Player::GetTransform();
    ASSERT_NE(character, nullptr);
    const engine::Vector3 target = giverObject->transform().position();
    // Steers afresh each frame until within 1.5 units of the giver, with height left out of the
    // distance. If 600 frames aren't enough, the panel check after the walk fails.
    for (int frame = 0; frame < 600; ++frame) {
        engine::Vector3 to = target - character->position();
        to.y = 0.0f;
        if (to.magnitude() < 1.5f) break;
        // The joystick's drag in pixels: screen up is world forward.
        const engine::Vector3 way = to.normalized() * Player::MAX_PIXEL_DISTANCE;
        Player::UpdateMoveDirection(engine::Vector3(way.x, way.z, 0.0f));
        Frames(1);
    }
    // Without a zero drag the character would keep walking and might leave the zone.
    Player::UpdateMoveDirection(engine::Vector3(0.0f, 0.0f, 0.0f));
    Seconds(0.3);
    ASSERT_TRUE(Shown("SellPanel")) << "the interaction zone did not offer the hand-in; the character is at "
                                    << character->position().x << ", " << character->position().z << " can "
                                    << line->CanSubmitItems(carried) << " holding " << carried->GetItemCount(first.itemRequests[0].itemData.get()) << "/"
                                    << carried->GetItemCount(first.itemRequests[1].itemData.get()) << " quest " << line->GetQuestNumber()
                                    << " active " << line->GetCurrentQuest().first;
    engine::Button* sell = HudButton("SellButton");
    ASSERT_NE(sell, nullptr);
    sell->Press();

    for (const ItemStack& request : first.itemRequests) EXPECT_EQ(carried->GetItemCount(request.itemData.get()), 0);
    // Between the finished quest and the next one no quest is active, and that is why the sell
    // panel goes away.
    EXPECT_FALSE(line->GetCurrentQuest().first);
    Seconds(0.3);
    EXPECT_FALSE(Shown("SellPanel"));  // nothing more to hand in
    Seconds(4.5);  // the reward's coins fly to the money counter and the reward tile opens
    // The exact sum shows that the full hand-in paid nothing beyond the reward.
    EXPECT_EQ(CurrencyController::_pMoney(), before + first.rewardCoin);
    EXPECT_TRUE(first.rewardChunks[0]->_pIsUnLocked());
    EXPECT_TRUE(Shown("QuestCompletePanel"));
    EXPECT_TRUE(Shown("ConfirmPanel"));
    EXPECT_TRUE(line->GetCurrentQuest().first);  // the second quest has started
    EXPECT_EQ(line->GetQuestNumber(), 1);

    engine::Button* confirm = HudButton("ConfirmButton");
    ASSERT_NE(confirm, nullptr);
    // Confirming closes the panel and lets the speech bubbles appear again.
    confirm->Press();
    EXPECT_FALSE(Shown("QuestCompletePanel"));
    EXPECT_FALSE(SpeechBubble::_hideAll);
    for (const engine::LogEntry& entry : engine::Log::Captured()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}

}  // namespace

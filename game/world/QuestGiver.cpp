/*
 * Connects one quest line to the player, the HUD and the speech bubble. Zone contacts show the
 * current request and bind the sell button; pressing it passes the player's storage to the line,
 * which answers through its events before the call returns. The handlers for those events play the
 * coin burst and item icons, and a completion starts a chain of delayed steps that ends in Close
 * and, on confirmation, ReturnToMap. Listener tokens double as state: zero means not bound. Event
 * handlers, button listeners and delayed steps all capture the giver, so OnDestroy has to undo
 * each of them.
 */
#include "game/world/QuestGiver.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/characters/CameraManager.h"
#include "game/characters/Player.h"
#include "game/characters/SpeechBubble.h"
#include "game/world/HudBridge.h"
#include "game/world/InventoryItemData.h"
#include "game/world/LevelChunk.h"
#include "game/world/QuestLine.h"
#include "presentation/SoundFacade.h"

ISLE_REGISTER_TYPE(Quests::QuestGiver, "Quests.QuestGiver") {
    using Quests::QuestGiver;
    // The zone methods are registered by name next to the fields because the relays on the trigger
    // volumes deliver contacts as messages.
    type.Base<engine::Behaviour>()
        .Field("_questLine", &QuestGiver::_questLine)
        .Field("_speechBubble", &QuestGiver::_speechBubble)
        .Field("_questAvailableIndicator", &QuestGiver::_questAvailableIndicator)
        .Field("_coinExplosionPrefab", &QuestGiver::_coinExplosionPrefab)
        .Method("OnAttentionEnter", &QuestGiver::OnAttentionEnter)
        .Method("OnAttentionStay", &QuestGiver::OnAttentionStay)
        .Method("OnAttentionExit", &QuestGiver::OnAttentionExit)
        .Method("OnInteractEnter", &QuestGiver::OnInteractEnter)
        .Method("OnInteractStay", &QuestGiver::OnInteractStay)
        .Method("OnInteractExit", &QuestGiver::OnInteractExit)
        .Method("Sell", &QuestGiver::Sell)
        .Method("ReturnToMap", &QuestGiver::ReturnToMap);
}

namespace Quests {

namespace {

constexpr const char* SELL_PANEL = "SellPanel";
constexpr const char* SELL_BUTTON = "SellButton";
constexpr const char* QUEST_COMPLETE_PANEL = "QuestCompletePanel";
constexpr const char* CONFIRM_PANEL = "ConfirmPanel";
constexpr const char* CONFIRM_BUTTON = "ConfirmButton";
// Caps only the icons that fly for one entry: a stack of 100 sends 30 icons, while the gold is
// still worked out from all 100.
constexpr int MAX_ICONS = 30;

}  // namespace

void QuestGiver::Awake() { Init(); }

void QuestGiver::Init() {
    // A second call does nothing, so the handlers are never added twice. The line is remembered
    // apart from _questLine because the four tokens belong to it, even if _questLine is later
    // pointed elsewhere.
    if (!_questLine || _subscribedLine) return;
    _subscribedLine = _questLine;
    _onStart = _questLine->_ponQuestStart.Add([this](int index) { QuestStartHandler(index); });
    _onComplete = _questLine->_ponQuestComplete.Add([this](int index) { QuestCompleteHandler(index); });
    _onSuccess = _questLine->_ponItemSubmitSuccess.Add([this](const std::vector<Inventory::ItemStack>& items) { QuestSubmitSuccessHandler(items); });
    _onFailed = _questLine->_ponItemSubmitFailed.Add([this](int index) { QuestSubmitFailedHandler(index); });
}

void QuestGiver::OnDestroy() {
    // Unsubscribes from the line that issued the tokens; if it is already gone there is nothing
    // left to remove.
    if (QuestLine* line = _subscribedLine.get()) {
        line->_ponQuestStart.Remove(_onStart);
        line->_ponQuestComplete.Remove(_onComplete);
        line->_ponItemSubmitSuccess.Remove(_onSuccess);
        line->_ponItemSubmitFailed.Remove(_onFailed);
    }
    _subscribedLine.reset();
    // The buttons outlive the giver: they must not call into it any more.
    if (_sellListener != 0) HudBridge::Get().RemoveButtonListener(SELL_BUTTON, std::exchange(_sellListener, 0));
    if (_confirmListener != 0) HudBridge::Get().RemoveButtonListener(CONFIRM_BUTTON, std::exchange(_confirmListener, 0));
    // Waiting steps use the giver's transform and members, so they are dropped before it goes
    // away.
    _sequence.CancelAll();
    // A sequence cut short must not leave every bubble hidden for good.
    if (_hidingBubbles) SpeechBubble::HideAll(false);
}

void QuestGiver::Update() {
    engine::CanvasGroup* indicator = _questAvailableIndicator.get();
    if (indicator == nullptr) return;
    const bool running = _questLine && _questLine->GetCurrentQuest().first;
    // At a speed of 5 per second a full fade takes 0.2 seconds; a frame of 0.02 seconds moves the
    // opacity by 0.1.
    const float step = INDICATOR_FADE_SPEED * engine::Time::deltaTime();
    // The indicator and the bubble take turns: the indicator fades in only while a quest runs and
    // the bubble is hidden, and fades out otherwise. Both directions are clamped, so the opacity
    // stays within 0 to 1.
    if (running && HudBridge::Get().IsBubbleHidden(_speechBubble.get())) {
        indicator->alpha(std::min(1.0f, indicator->alpha() + step));
    } else if (indicator->alpha() > 0.0f) {
        indicator->alpha(std::max(0.0f, indicator->alpha() - step));
    }
}

void QuestGiver::ShowCurrentRequest() {
    if (!_questLine) return;
    const auto [running, quest] = _questLine->GetCurrentQuest();
    const auto progress = _questLine->GetCurrentProgress();
    // The line can report itself as running during its start delay, before any counts exist, so
    // the null check is needed as well as the running flag.
    if (!running || progress.second == nullptr) return;
    HudBridge::Get().ShowRequest(_speechBubble.get(), quest, *progress.second, quest.rewardCoin, _questLine->GetCurrentQuestRewardCount(), true);
}

bool QuestGiver::IsCharacter(const engine::Ref<engine::SceneObject>& other) {
    // Guests and animals walk through the zones too; only the character may hand in here.
    engine::Transform* character = Player::GetTransform();
    return other && character != nullptr && &other->transform() == character;
}

void QuestGiver::OnAttentionEnter(engine::Ref<engine::SceneObject> other) {
    // Stops a HideBubbleTimer still waiting on this giver, which would otherwise hide the bubble
    // while the character stands in the zone.
    if (IsCharacter(other)) StopAllCoroutines();
}

void QuestGiver::OnAttentionStay(engine::Ref<engine::SceneObject> other) {
    // Shown again on each stay contact, so the bubble follows a quest that starts or changes while
    // the character is already inside.
    if (IsCharacter(other)) ShowCurrentRequest();
}

void QuestGiver::OnAttentionExit(engine::Ref<engine::SceneObject> other) {
    if (IsCharacter(other)) HudBridge::Get().HideBubble(_speechBubble.get());
}

void QuestGiver::OnInteractEnter(engine::Ref<engine::SceneObject> other) {
    if (!IsCharacter(other) || _sellListener != 0) return;  // one binding per giver, however many contacts enter
    _sellListener = HudBridge::Get().AddButtonListener(SELL_BUTTON, [this] { Sell(); });
}

void QuestGiver::OnInteractStay(engine::Ref<engine::SceneObject> other) {
    if (!IsCharacter(other)) return;
    // Asked anew on each contact: once a sale has emptied the storage of requested items, the next
    // stay contact hides the panel.
    const bool canSubmit = _questLine && _questLine->CanSubmitItems(Player::GetInventoryStorage());
    HudBridge::Get().SetPanelShown(SELL_PANEL, canSubmit);
}

void QuestGiver::OnInteractExit(engine::Ref<engine::SceneObject> other) {
    if (!IsCharacter(other)) return;
    // The exchange zeroes the token as it unbinds, which lets the next enter bind again and keeps
    // OnDestroy from removing the same listener twice.
    if (_sellListener != 0) HudBridge::Get().RemoveButtonListener(SELL_BUTTON, std::exchange(_sellListener, 0));
    HudBridge::Get().SetPanelShown(SELL_PANEL, false);
}

void QuestGiver::Sell() {
    // The result is not returned here; it arrives through the submit and complete handlers while
    // SubmitItems is still running.
    if (_questLine) _questLine->SubmitItems(Player::GetInventoryStorage(), false);
}

void QuestGiver::CoinExplode(double gold) {
    HudBridge::CoinBurstRequest burst;
    burst.prefab = _coinExplosionPrefab.get();
    burst.position = transform().position();
    burst.gold = gold;
    burst.goldPerCoin = HudBridge::GOLD_PER_COIN;
    burst.scale = 1.0f;
    HudBridge::Get().CoinBurst(burst);
}

engine::Routine QuestGiver::HideBubbleTimer(float time) {
    co_await engine::WaitForSeconds(time);
    HudBridge::Get().HideBubble(_speechBubble.get());
}

void QuestGiver::QuestStartHandler(int /*questIndex*/) {}

void QuestGiver::QuestSubmitFailedHandler(int /*questIndex*/) {}

void QuestGiver::QuestSubmitSuccessHandler(const std::vector<Inventory::ItemStack>& itemsSubmitted) {
    if (!_questLine) return;
    // The line raises this event before it checks for completion, so the current quest is still
    // the one the items were handed in for.
    const auto [running, quest] = _questLine->GetCurrentQuest();
    if (!running) return;
    const double multiplier = quest.saleMultiplierCoin;
    double gold = 0.0;
    engine::Transform* from = Player::GetTransform();
    for (const Inventory::ItemStack& entry : itemsSubmitted) {
        if (!entry.itemData) continue;
        // For example, a Sell quest that takes 4 items worth 10 each at a coin multiplier of 1.5
        // adds 60 gold.
        gold += entry.itemData->moneyValueDefault * entry.stack * multiplier;
        HudBridge::Get().ItemCollectEffect(entry.itemData->uiSpace, from, &transform(), std::clamp(entry.stack, 0, MAX_ICONS));
    }
    TavikEngine::SoundFacade::TryPlayOneShotSFX("QuestHandIn");
    CoinExplode(gold);
    // The line has already lowered its missing counts, so this redraws the bubble with what is
    // left. If the hand-in also completes the quest, QuestCompleteHandler hides the bubble right
    // afterwards.
    ShowCurrentRequest();
}

void QuestGiver::QuestCompleteHandler(int /*questIndex*/) {
    if (!_questLine) return;
    // Taken now: while the completion event runs the line still answers the completed quest.
    const QuestData quest = _questLine->GetCurrentQuest().second;
    HudBridge::Calls& hud = HudBridge::Get();
    CoinExplode(quest.rewardCoin);
    hud.HideBubble(_speechBubble.get());
    SpeechBubble::HideAll(true);
    // Set together with HideAll so that OnDestroy knows this giver owes the release. It stays set
    // until the sequence ends without a panel or ReturnToMap runs.
    _hidingBubbles = true;

    // Each step schedules the next, so the waits add up: tiles open or the structure appears after
    // 1 + 2 = 3 seconds, and the panel follows at 4. The steps carry their own copy of the quest
    // because the line moves to its next index meanwhile. Reward chunks take precedence: when a
    // quest has both, only the chunk branch runs.
    _sequence.After(1.0f, [this, quest] {
        if (!quest.rewardChunks.empty()) {
            _sequence.After(2.0f, [this, quest] {
                for (const auto& chunk : quest.rewardChunks) {
                    if (chunk) chunk->BuyFree();
                }
                _sequence.After(1.0f, [this] {
                    TavikEngine::SoundFacade::TryPlayOneShotSFX("QuestComplete", &transform());
                    HudBridge::Get().SetCelebrationParticles(true);
                    Close();
                });
            });
        } else if (quest.rewardStructure) {
            _sequence.After(2.0f, [this, quest] {
                // Read again after the wait; an empty reference skips only the reveal, and the
                // closing step below still follows.
                engine::SceneObject* structure = quest.rewardStructure.get();
                if (structure != nullptr) {
                    structure->SetActive(true);
                    engine::Transform& shape = structure->transform();
                    // The current scale is read as the tween's target before the shape is set to
                    // zero below. In the opposite order the target would be zero and the structure
                    // would stay invisible.
                    engine::DOScale(shape, shape.localScale(), 0.3f);
                    TavikEngine::SoundFacade::TryPlayOneShotSFX("NewItem", &transform());
                    shape.localScale(engine::Vector3(0.0f, 0.0f, 0.0f));
                }
                _sequence.After(1.0f, [this] {
                    HudBridge::Get().SetCelebrationParticles(true);
                    TavikEngine::SoundFacade::TryPlayOneShotSFX("QuestComplete", &transform());
                    Close();
                });
            });
        } else {
            // Without chunks or a structure no panel opens, so ReturnToMap will not be reached
            // through the confirm button and the bubbles must be released here.
            SpeechBubble::HideAll(false);
            _hidingBubbles = false;
        }
    });
}

void QuestGiver::Close() {
    HudBridge::Calls& hud = HudBridge::Get();
    hud.SetPanelShown(QUEST_COMPLETE_PANEL, true);
    hud.SetPanelShown(CONFIRM_PANEL, true);
    // Binds the confirm button once, even if Close runs again before the player confirms. Bubbles
    // stay hidden until ReturnToMap.
    if (_confirmListener == 0) _confirmListener = hud.AddButtonListener(CONFIRM_BUTTON, [this] { ReturnToMap(); });
}

void QuestGiver::ReturnToMap() {
    HudBridge::Calls& hud = HudBridge::Get();
    TavikEngine::SoundFacade::TryPlayOneShotSFX("Press");
    hud.SetCelebrationParticles(false);
    if (_confirmListener != 0) hud.RemoveButtonListener(CONFIRM_BUTTON, std::exchange(_confirmListener, 0));
    hud.SetPanelShown(QUEST_COMPLETE_PANEL, false);
    hud.SetPanelShown(CONFIRM_PANEL, false);
    CameraManager::SwitchToMapCam();
    // Releases the bubbles before clearing the flag, after which OnDestroy has nothing left to
    // restore.
    SpeechBubble::HideAll(false);
    _hidingBubbles = false;
}

}  // namespace Quests

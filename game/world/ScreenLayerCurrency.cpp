/*
 * Keeps the currency HUD in step with the static values of CurrencyController. Registering the
 * screen subscribes the handlers, showing it refreshes the texts, and destroying it drops the
 * subscriptions; the handlers take no arguments and read the controller's current values. The
 * experience bar works in two stages: one handler sets _targetBarFrac and UpdateXPBar moves the
 * bar towards it. Paint bars are split the same way, with UpdatePaintBarOrdering choosing target
 * heights and Update gliding the active bars to them.
 */
#include "game/world/ScreenLayerCurrency.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Statics.h"
#include "engine/core/Format.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "game/characters/Opponent.h"
#include "game/characters/OpponentManager.h"
#include "game/characters/Player.h"
#include "game/world/CurrencyController.h"
#include "game/world/GlobalDefines.h"
#include "game/world/ScreenLayerDynamicGroups.h"

using engine::Vector3;

bool ScreenLayerCurrency::LEVEL_UP_POPUP_VISIBLE = false;

namespace {

// The flag is static and outlives any one layer, so its reset to false is registered here and not
// left to an instance.
const bool s_registered = engine::Statics::Register([] { ScreenLayerCurrency::LEVEL_UP_POPUP_VISIBLE = false; });

// Punch strengths: 0.15 scaled by the alert's weight.
constexpr float kRisePulse = 0.15f * 0.82f;
constexpr float kRisePulseSeconds = 0.08690624f;
constexpr float kSmallPulse = 0.15f * 0.18f;
constexpr float kSmallPulseSeconds = 0.309f;
// Comes to 0.0573, about twice the small pulse's 0.027. The rise pulse is stronger at 0.123 but is
// applied to x only.
constexpr float kLargePulse = 0.15f * 0.382f;
constexpr float kLargePulseSeconds = 0.41f;
constexpr float kPaintBarRightInset = 126.1f;
constexpr float kPaintBarGlideSeconds = 0.125f;

// A pulse starts only at rest scale so pulses never stack.
bool Pulse(engine::Transform* target, const Vector3& strength, float seconds, std::function<void()> onComplete = nullptr) {
    // The comparison with 1 is exact, so a request during a running punch is dropped, not queued,
    // and a target whose resting x scale is not 1 never pulses. False tells the caller that
    // onComplete will not run.
    if (target == nullptr || target->localScale().x != 1.0f) return false;
    engine::Tween tween = engine::DOPunchScale(*target, strength, seconds, 10, 1.0f);
    if (onComplete) tween.OnComplete(std::move(onComplete));
    return true;
}

Vector3 Even(float s) { return {s, s, s}; }

// Passes null through, so a reference missing from the scene data reaches Pulse as null and is
// ignored there.
engine::Transform* TransformOf(const engine::Component* component) {
    return component != nullptr ? &component->transform() : nullptr;
}

}  // namespace

ISLE_REGISTER_TYPE(ScreenLayerCurrency::PaintBar, "ScreenLayerCurrency.PaintBar") {
    using Bar = ScreenLayerCurrency::PaintBar;
    // Only the scene-data fields are listed. _paintFrac, _targetYPos and _moveVel are run-time
    // state and start from their defaults.
    type.Field("_index", &Bar::_index)
        .Field("_sortOrder", &Bar::_sortOrder)
        .Field("_rectTransform", &Bar::_rectTransform)
        .Field("_barText", &Bar::_barText);
}

// HidePopupLevelUp is also named as a string in ShowPopupLevelUp's Invoke call, so a rename has to
// change both places.
ISLE_REGISTER_TYPE(ScreenLayerCurrency, "ScreenLayerCurrency") {
    type.Base<TavikEngine::ScreenBase<>>()
        .Field("_debugText", &ScreenLayerCurrency::_debugText)
        .Field("_moneyText", &ScreenLayerCurrency::_moneyText)
        .Field("_gemsText", &ScreenLayerCurrency::_gemsText)
        .Field("_levelCapText", &ScreenLayerCurrency::_levelCapText)
        .Field("_levelProgressText", &ScreenLayerCurrency::_levelProgressText)
        .Field("_levelStarText", &ScreenLayerCurrency::_levelStarText)
        .Field("_levelProgressRect", &ScreenLayerCurrency::_levelProgressRect)
        .Field("_xpLevelBarRect", &ScreenLayerCurrency::_xpLevelBarRect)
        .Field("_moblingCountRect", &ScreenLayerCurrency::_moblingCountRect)
        .Field("_currencyRect", &ScreenLayerCurrency::_currencyRect)
        .Field("_coinRect", &ScreenLayerCurrency::_coinRect)
        .Field("_xpRect", &ScreenLayerCurrency::_xpRect)
        .Field("_goldSprite", &ScreenLayerCurrency::_goldSprite)
        .Field("_gemSprite", &ScreenLayerCurrency::_gemSprite)
        .Field("_goldImage", &ScreenLayerCurrency::_goldImage)
        .Field("_XPImage", &ScreenLayerCurrency::_XPImage)
        .Field("_paintAmountBars", &ScreenLayerCurrency::_paintAmountBars)
        .Method("HidePopupLevelUp", &ScreenLayerCurrency::HidePopupLevelUp);
}

// [SECTION] Screen hooks ---------------------------------------------------------------

void ScreenLayerCurrency::OnRegisterScreen() {
    ScreenBase::OnRegisterScreen();
    _currencyCanvas = GetComponentInParent<engine::Canvas>(true);
    Subscribe();
    // Puts each bar at height 0, which is also the default _targetYPos, so the bars stay there
    // until the first ordering spreads them out.
    for (PaintBar& bar : _paintAmountBars) {
        if (engine::RectTransform* rect = bar._rectTransform.get()) {
            const Vector3 at = rect->localPosition();
            rect->localPosition({at.x, 0.0f, at.z});
        }
    }
}

void ScreenLayerCurrency::Subscribe() {
    Unsubscribe();  // a second registration must not double every update
    const auto add = [this](engine::Event<>& event, void (ScreenLayerCurrency::*handler)()) {
        // The handler captures a Ref and checks it when the event fires, so a call that finds the
        // layer gone does nothing.
        const engine::Ref<ScreenLayerCurrency> self(this);
        // The event's address is kept beside its token because the token has to be removed from
        // the same event that issued it.
        _subscriptions.emplace_back(&event, event.Add([self, handler] {
            if (ScreenLayerCurrency* layer = self.get()) (layer->*handler)();
        }));
    };
    add(CurrencyController::_OnUpdateXPBar, &ScreenLayerCurrency::UpdateXPBar);
    add(CurrencyController::_OnCurrencyValueChanged, &ScreenLayerCurrency::UpdateText);
    add(CurrencyController::_OnCurrentMoblingChanged, &ScreenLayerCurrency::UpdateLevelCapText);
    add(CurrencyController::_OnCurrentProgressChanged, &ScreenLayerCurrency::UpdateLevelProgressText);
    add(CurrencyController::_OnStarLevelChanged, &ScreenLayerCurrency::UpdateLevelStarText);
    add(CurrencyController::_OnNoMoney, &ScreenLayerCurrency::AlertNoMoney);
    add(CurrencyController::_OnFinishedAddingXP, &ScreenLayerCurrency::AlertLevelUp);
    add(CurrencyController::_OnFinishedAddingMoney, &ScreenLayerCurrency::AlertCoinsAdded);
}

// The economy's events outlive the layer (a scene reload brings a new HUD); leave none behind.
void ScreenLayerCurrency::Unsubscribe() {
    for (auto& [event, token] : _subscriptions) event->Remove(token);
    // Subscribe and OnDestroy both come through here; clearing the list keeps a later call from
    // removing the same tokens again.
    _subscriptions.clear();
}

void ScreenLayerCurrency::OnDestroy() {
    Unsubscribe();
    ScreenBase::OnDestroy();
}

void ScreenLayerCurrency::OnShowScreen() {
    ScreenBase::OnShowScreen();
    // Events report only changes, so the texts are filled from the current values here. The
    // progress text also sets the experience bar's target, but the bar itself waits for
    // UpdateXPBar.
    UpdateText();
    UpdateLevelStarText();
    UpdateLevelProgressText();
    UpdateLevelCapText();
}

void ScreenLayerCurrency::Update() {
    ScreenBase::Update();
    const float deltaTime = engine::Time::deltaTime();
    for (PaintBar& bar : _paintAmountBars) {
        engine::RectTransform* rect = bar._rectTransform.get();
        // Inactive bars are skipped and keep their position, which is why hiding a bar has to
        // place it directly.
        if (rect == nullptr || !rect->sceneObject().activeInHierarchy()) continue;
        const Vector3 at = rect->localPosition();
        // The target reuses the current x, so the bar slides in height while its z settles to 0.
        // _moveVel carries the speed from frame to frame and must stay separate for each bar.
        rect->localPosition(Vector3::SmoothDamp(at, {at.x, bar._targetYPos, 0.0f}, bar._moveVel, kPaintBarGlideSeconds,
                                                std::numeric_limits<float>::infinity(), deltaTime));
    }
}

// [SECTION] Counters -------------------------------------------------------------------

void ScreenLayerCurrency::UpdateText() {
    const double money = CurrencyController::_money;
    if (engine::TextLabel* label = _moneyText.get()) {
        label->text(GlobalDefines::DoubleToFormattedString(money));
        // Pulse when money rises, not when a tile takes it.
        if (!CURRENCY_RECT_TWEENING && _prevMoneyUpdateAmount < money) {
            const engine::Ref<ScreenLayerCurrency> self(this);
            // The flag is set only when Pulse accepts, because only then will the callback clear
            // it. Setting it after a refusal, for example while AlertNoMoney is punching the same
            // rect, would block later rise pulses.
            if (Pulse(_currencyRect.get(), {kRisePulse, 0.0f, 0.0f}, kRisePulseSeconds, [self] {
                    if (self) self->CURRENCY_RECT_TWEENING = false;
                })) {
                CURRENCY_RECT_TWEENING = true;
            }
        }
        // Stored even when no pulse started, so a rise during a running pulse is not made up
        // later. After 100, 150, 120, 130 the baseline follows each step, and the move from 120 to
        // 130 counts as a rise again.
        _prevMoneyUpdateAmount = money;
    }
    if (engine::TextLabel* label = _gemsText.get()) label->text(engine::Format::ToString(CurrencyController::_gems));
    // Looked up again on each refresh, so GetCanvas follows the layer if its parent canvas has
    // changed.
    _currencyCanvas = GetComponentInParent<engine::Canvas>(true);
}

void ScreenLayerCurrency::UpdateLevelStarText() {
    if (_levelStarText) _levelStarText->text(std::to_string(CurrencyController::_starLevel));
}

void ScreenLayerCurrency::UpdateLevelProgressText() {
    const int current = CurrencyController::_currentXPProgress;
    const int next = CurrencyController::_nextXPProgress;
    if (_levelProgressText) _levelProgressText->text(std::to_string(current) + " / " + std::to_string(next));
    // Sets only the target: 30 of 120 gives 0.25, and 150 of 120 is held at 1. When next is zero
    // or less the previous target stays, which also avoids dividing by zero.
    if (next > 0) _targetBarFrac = std::clamp(static_cast<float>(current) / static_cast<float>(next), 0.0f, 1.0f);
}

void ScreenLayerCurrency::UpdateLevelCapText() {
    const int count = CurrencyController::_currentMobling;
    const int cap = CurrencyController::_capMobling;
    // A cap below the count leaves the previous text standing.
    if (!_levelCapText || cap < count) return;
    // Two-digit counts drop the spaces to save width: 9 of 12 reads "9 / 12", 10 of 12 reads
    // "10/12".
    const char* separator = count > 9 ? "/" : " / ";
    _levelCapText->text(std::to_string(count) + separator + std::to_string(cap));
}

void ScreenLayerCurrency::UpdateXPBar() {
    if (engine::RectTransform* bar = _xpLevelBarRect.get()) {
        const Vector3 scale = bar->localScale();
        // Each call closes a deltaTime share of the gap. From 0.2 towards 0.6 with a 0.02 second
        // frame, the remaining 0.4 becomes 0.392 and the scale 0.208, so the bar needs repeated
        // calls to arrive.
        const float remaining = _targetBarFrac - scale.x;
        bar->localScale({_targetBarFrac - remaining * (1.0f - engine::Time::deltaTime()), scale.y, scale.z});
    }
    // Moves the rise pulse's baseline as well, so the next UpdateText pulses only if money has
    // gone up since this call.
    _prevMoneyUpdateAmount = CurrencyController::_money;
}

// Writes the same target as UpdateLevelProgressText, so whichever runs last decides where the bar
// heads.
void ScreenLayerCurrency::UpdateLevelBar(double frac) { _targetBarFrac = static_cast<float>(std::clamp(frac, 0.0, 1.0)); }

// [SECTION] Alerts ---------------------------------------------------------------------

void ScreenLayerCurrency::AlertNoMoney() { Pulse(_currencyRect.get(), Even(kSmallPulse), kSmallPulseSeconds); }
// The alerts ignore Pulse's result: one that arrives while its target is still punching is simply
// lost.
void ScreenLayerCurrency::AlertCoinsAdded() { Pulse(TransformOf(_coinRect.get()), Even(kLargePulse), kLargePulseSeconds); }
void ScreenLayerCurrency::AlertLevelUp() { Pulse(_levelProgressRect.get(), Even(kLargePulse), kLargePulseSeconds); }
void ScreenLayerCurrency::AlertMobCapChanged() { Pulse(TransformOf(_levelCapText.get()), Even(kSmallPulse), kSmallPulseSeconds); }
void ScreenLayerCurrency::AlertMobling() { Pulse(_moblingCountRect.get(), Even(kLargePulse), kLargePulseSeconds); }
void ScreenLayerCurrency::DoGeneralImpact() { Pulse(&transform(), Even(kLargePulse), 0.5f); }

// [SECTION] Fly targets ----------------------------------------------------------------

engine::Transform* ScreenLayerCurrency::GetGoldTransform() const { return TransformOf(_goldImage.get()); }
engine::Transform* ScreenLayerCurrency::GetXPTransform() const { return TransformOf(_XPImage.get()); }
// The gem target is the counter's label, whereas gold and experience use their images.
engine::Transform* ScreenLayerCurrency::GetGemsTransform() const { return TransformOf(_gemsText.get()); }

// [SECTION] Paint bars -----------------------------------------------------------------

int ScreenLayerCurrency::Compare(const PaintBar& a, const PaintBar& b) {
    // Shares are compared as whole percentages: 0.504 and 0.509 both floor to 50 and tie, while a
    // at 0.5 against b at 0.25 gives 25 - 50, hence -1, and a goes first.
    const int difference = static_cast<int>(std::floor(b._paintFrac * 100.0f)) - static_cast<int>(std::floor(a._paintFrac * 100.0f));
    return (difference > 0) - (difference < 0);
}

void ScreenLayerCurrency::UpdatePaintBarOrdering() {
    if (_paintAmountBars.empty()) return;
    // Sorting pointers leaves _paintAmountBars in its scene order, while the heights written
    // through them still reach the real bars.
    std::vector<PaintBar*> sorted;
    // Hidden bars are sorted too and take up a row; the zero share they get on hiding places them
    // behind bars with at least one percent.
    for (PaintBar& bar : _paintAmountBars) sorted.push_back(&bar);
    // Stability matters because ties are common: bars on the same percentage keep their scene
    // order and do not swap places between calls.
    std::stable_sort(sorted.begin(), sorted.end(), [](const PaintBar* a, const PaintBar* b) { return Compare(*a, *b) < 0; });
    const int leader = sorted.front()->_index;
    engine::Transform* crowned = Player::GetTransform();
    if (leader != 0) {
        // Opponents are numbered from 0 and bars from 1, so a leading bar 3 asks for opponent 2.
        // If that opponent is missing, null is passed on and the crown does not fall back to the
        // player.
        Player* opponent = OpponentManager::GetOpponent(leader - 1);
        crowned = opponent != nullptr ? &opponent->transform() : nullptr;
    }
    OpponentManager::SetCrownTargetTransform(crowned);
    // Rows go downwards from 0, so the third bar gets -209.45. Only the target changes here;
    // Update does the moving.
    for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i]->_targetYPos = -PAINT_BAR_SPACING * static_cast<float>(i);
}

void ScreenLayerCurrency::SetPaintBarByIndexVisible(int index, bool visible) {
    // The index is matched against each bar's _index, not its place in the vector, yet a value at
    // or above the bar count is turned away before the search.
    if (index >= static_cast<int>(_paintAmountBars.size())) return;
    auto found = std::find_if(_paintAmountBars.begin(), _paintAmountBars.end(), [index](const PaintBar& bar) { return bar._index == index; });
    if (found == _paintAmountBars.end()) return;
    engine::RectTransform* rect = found->_rectTransform.get();
    if (!visible) {
        found->_paintFrac = 0.0f;
        if (found->_barText) found->_barText->text("0%");
        found->_targetYPos = 0.0f;
        if (rect != nullptr) {
            // Pulls the right edge in by the fixed inset and leaves the vertical offset as it was.
            rect->offsetMax({-kPaintBarRightInset, rect->offsetMax().y});
            const Vector3 at = rect->localPosition();
            // Set directly because Update skips inactive bars, so the bar could not glide back
            // once it is hidden below.
            rect->localPosition({at.x, 0.0f, at.z});
        }
    }
    if (rect != nullptr) rect->sceneObject().SetActive(visible);
}

// Hands out the layer's own vector, so edits reach the HUD at once. The pointer is null without a
// layer and must not be kept beyond the layer's life.
std::vector<ScreenLayerCurrency::PaintBar>* ScreenLayerCurrency::GetPaintBars() {
    ScreenLayerCurrency* layer = _pInstance();
    return layer != nullptr ? &layer->_paintAmountBars : nullptr;
}

// [SECTION] Level-up popup and helpers -------------------------------------------------

void ScreenLayerCurrency::ShowPopupLevelUp() {
    LEVEL_UP_POPUP_VISIBLE = true;
    // The star level has already risen, so level - 1 is the one just completed. If the cap goes
    // from 10 to 12, the popup shows "10" and "+2", with the reward looked up for the completed
    // level.
    const int level = CurrencyController::_starLevel;
    const int capBefore = CurrencyController::GetStickMenCapForLevel(level - 1);
    const int reward = CurrencyController::GetCashRewardAmountForLevel(level - 1);
    SetTextContentByName("LevelText", _levelStarText ? _levelStarText->text() : std::string());
    SetTextContentByName("MobCapText", std::to_string(capBefore));
    SetTextContentByName("MobCapPlusText", "+" + std::to_string(CurrencyController::GetStickMenCapForLevel(level) - capBefore));
    // A single-digit reward gets a space after the sign: 5 gives "+ 5" and 25 gives "+25".
    SetTextContentByName("GoldLevelUpText", std::string(reward <= 9 ? "+ " : "+") + std::to_string(reward));
    if (ScreenLayerDynamicGroups* groups = ScreenLayerDynamicGroups::_pInstance()) (void)groups->ShowElement("LevelUpPanel");
    // The popup closes itself through this delayed call, which also clears LEVEL_UP_POPUP_VISIBLE.
    Invoke("HidePopupLevelUp", 3.25f);
}

// May also be called before the timer fires: HideElement starts no second fade on a panel that is
// already hidden.
void ScreenLayerCurrency::HidePopupLevelUp() {
    LEVEL_UP_POPUP_VISIBLE = false;
    if (ScreenLayerDynamicGroups* groups = ScreenLayerDynamicGroups::_pInstance()) (void)groups->HideElement("LevelUpPanel");
}

void ScreenLayerCurrency::SetTextContentByName(const std::string& name, const std::string& contentText) {
    // The popup's labels are found by object name and not through scene references, so renaming
    // one in the scene silently leaves its text unchanged.
    engine::SceneObject* object = engine::SceneObject::Find(name);
    if (object == nullptr) return;
    if (auto* label = object->GetComponent<engine::TextLabel>()) {
        label->enabled(true);
        label->text(contentText);
    }
}

void ScreenLayerCurrency::SetDebugText(const std::string& text) {
    if (!_debugText) return;
    _debugText->text(text);
    // Turns the label's object on with every text, even an empty one; nothing here turns it off
    // again.
    _debugText->sceneObject().SetActive(true);
}

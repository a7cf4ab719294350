/*
 * Runs a timed paint match from countdown to reward and prepares the next one. StartMatchCountdown
 * loads a countdown that Update runs down; below zero, Update calls StartMatch and from then on
 * runs the match clock, which ends in ShowResult. The continue buttons wired there lead to
 * EndMatch, and ClearLastIslandforNewMatch resets rivals, painted objects and counters. The static
 * operations reach the scene's manager through _instance and do nothing useful without it, while
 * the static flags publish the phase. Coroutines animate the labels; only the opening one also
 * affects timing, by pausing the countdown.
 */
#include "game/characters/OpponentManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Statics.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "framework/Extensions.h"
#include "presentation/ReactBounce.h"
#include "presentation/ReactGrow.h"
#include "presentation/SlideInFromLeft.h"
#include "game/characters/CameraManager.h"
#include "game/characters/ColorChangingMesh.h"
#include "game/characters/Opponent.h"
#include "game/characters/Player.h"
#include "game/world/CoinExplosion.h"
#include "game/world/HelicopterManager.h"
#include "game/world/Island.h"
#include "game/world/IslandManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/ScreenLayerCurrency.h"
#include "game/world/ScreenLayerDynamicGroups.h"
#include "game/world/Tutorial.h"
#include "services/SaveDataFacade.h"

using TavikEngine::SaveData::SaveDataFacade;

bool OpponentManager::OPPONENTS_ADDED = false;
bool OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS = false;
bool OpponentManager::PLAYERS_RETURN_TO_HUB = false;
bool OpponentManager::WIN_SEQUENCE_FINISHED = false;
bool OpponentManager::MATCH_STARTED = false;
int OpponentManager::MAX_OPPONENTS = 0;
engine::Ref<OpponentManager> OpponentManager::_instance;

namespace {
// Registers one callback that returns the statics to their initial values. A static added to this
// class needs a line here too, or it would keep its old value through that reset.
const bool s_registered = engine::Statics::Register([] {
    OpponentManager::OPPONENTS_ADDED = false;
    OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS = false;
    OpponentManager::PLAYERS_RETURN_TO_HUB = false;
    OpponentManager::WIN_SEQUENCE_FINISHED = false;
    OpponentManager::MATCH_STARTED = false;
    OpponentManager::MAX_OPPONENTS = 0;
    OpponentManager::_instance.reset();
});

constexpr float kCrownHeight = 2.5f;
constexpr float kCrownSpinDegPerSec = 180.0f;
constexpr double kBaseWin = 100.0;
constexpr double kBonusPerObject = 10.0;
constexpr double kCoinShare = 10.0;
// The two lists are in different orders, so an index into one does not match the other; the code
// only ever walks each list as a whole.
constexpr const char* kContinueButtons[] = {"ContinueWinButton", "ContinueDrawButton", "ContinueLoseButton"};
constexpr const char* kResultPanels[] = {"PVPWin", "PVPLose", "PVPDraw"};

// Returns null when the layer is absent, the name is unknown or the group is null, so callers need
// one check.
engine::SceneObject* ShowPanel(const std::string& name) {
    ScreenLayerDynamicGroups* groups = ScreenLayerDynamicGroups::_pInstance();
    if (groups == nullptr) return nullptr;
    auto [found, group] = groups->ShowElement(name);
    return found && group != nullptr ? &group->sceneObject() : nullptr;
}

void HidePanel(const std::string& name) {
    if (ScreenLayerDynamicGroups* groups = ScreenLayerDynamicGroups::_pInstance()) groups->HideElement(name);
}

engine::Button* FindButton(const std::string& name) {
    ScreenLayerDynamicGroups* groups = ScreenLayerDynamicGroups::_pInstance();
    if (groups == nullptr) return nullptr;
    auto [found, button] = groups->GetButton(name);
    return found ? button : nullptr;
}

// [SECTION] Helpers ----------------------------------------------------------------------

void SetLabelAlpha(engine::TextLabel* label, float alpha) {
    if (label == nullptr) return;
    engine::Color color = label->color();
    color.a = alpha;
    label->color(color);
}

// A missing child or a child without a label is skipped silently; the other texts of the panel are
// still filled.
void SetChildText(engine::SceneObject& panel, std::string_view name, const std::string& text) {
    engine::Transform* child = Extensions::FindChildDeep(panel.transform(), name);
    if (child == nullptr) return;
    if (auto* label = child->sceneObject().GetComponent<engine::TextLabel>()) label->text(text);
}

// The cast drops the fraction, so 129.9 prints as 129.
std::string Number(double value) { return std::to_string(static_cast<long long>(value)); }

}  // namespace

ISLE_REGISTER_TYPE(OpponentManager, "OpponentManager") {
    type.Base<engine::Behaviour>()
        .Field("_opponentPrefabs", &OpponentManager::_opponentPrefabs)
        .Field("_matchIntroCountdownText", &OpponentManager::_matchIntroCountdownText)
        .Field("_countdownText", &OpponentManager::_countdownText)
        .Field("_paintGameLight", &OpponentManager::_paintGameLight)
        .Field("_reactBounce", &OpponentManager::_reactBounce)
        .Field("_reactGrow", &OpponentManager::_reactGrow)
        .Field("_timeLeftReactBounce", &OpponentManager::_timeLeftReactBounce)
        .Field("_gameMatchTimer", &OpponentManager::_gameMatchTimer)
        .Field("_coinExplosionPrefab", &OpponentManager::_coinExplosionPrefab)
        .Field("_crownObj", &OpponentManager::_crownObj)
        .Field("_names", &OpponentManager::_names)
        .Method("ShowResult", &OpponentManager::ShowResult);
}

// [SECTION] Life -------------------------------------------------------------------------

std::vector<std::string> OpponentManager::SplitNames(const std::string& text) {
    // Empty lines count as names: "A\nB\n" gives "A", "B" and an empty string, and an empty text
    // gives one empty name. The result therefore has at least one entry.
    std::vector<std::string> names;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find('\n', begin);
        names.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return names;
}

std::string OpponentManager::NameFor(int index) const {
    if (index >= 0 && index < static_cast<int>(_listOfnames.size())) return _listOfnames[static_cast<std::size_t>(index)];
    // Too few names for the rivals: a numbered name keeps the label readable.
    return "Player " + std::to_string(index + 2);
}

void OpponentManager::ShuffleNames() {
    // Splits the source text afresh each time, so every shuffle starts from the full list.
    _listOfnames = SplitNames(_names);
    Extensions::Shuffle(_listOfnames);
}

void OpponentManager::Start() {
    // The first manager to start stays registered; a later one does not replace it.
    if (!_instance) _instance = this;
    ShuffleNames();
    if (_listOfnames.size() < _opponentPrefabs.size()) {
        engine::Log::Error("OpponentManager: the names text has " + std::to_string(_listOfnames.size()) + " lines for " +
                               std::to_string(_opponentPrefabs.size()) + " rivals; the rest get numbered names",
                           this);
    }
    // Counts the template slots, including null ones and those that fail below, so it can be
    // larger than the number of rivals in _opponents.
    MAX_OPPONENTS = static_cast<int>(_opponentPrefabs.size());
    for (const engine::Ref<engine::Template>& prefab : _opponentPrefabs) {
        if (!prefab) continue;
        engine::SceneObject* object = engine::Instantiate(*prefab);
        Opponent* opponent = object != nullptr ? object->GetComponent<Opponent>() : nullptr;
        if (opponent == nullptr) {
            engine::Log::Error("OpponentManager: rival template " + prefab->name() + " has no Opponent", this);
            continue;
        }
        // Only a placeholder, the same for each rival: Hide switches the label off, and
        // GetOpponent sets the name that belongs to the index.
        opponent->SetPVPName(NameFor(0));
        opponent->Hide();
        _opponents.emplace_back(opponent);
    }
}

void OpponentManager::OnDestroy() {
    // Only the registered manager clears the reference, so destroying a second one leaves the
    // active one reachable.
    if (_instance.get() == this) _instance.reset();
}

// [SECTION] Static operations ------------------------------------------------------------

Opponent* OpponentManager::GetOpponent(int index, bool init) {
    engine::Log::Info("GetOpponent:" + std::to_string(index));
    OpponentManager* manager = _instance.get();
    if (manager == nullptr || index < 0 || index >= static_cast<int>(manager->_opponents.size())) {
        engine::Log::Info("GetOpponent index out of range for _opponents");
        return nullptr;
    }
    Opponent* opponent = manager->_opponents[static_cast<std::size_t>(index)].get();
    if (opponent == nullptr) return nullptr;
    // The name is assigned on every request, which is how a rival picks up its new name after the
    // list has been reshuffled.
    opponent->SetPVPName(manager->NameFor(index));
    if (init) opponent->Init();
    return opponent;
}

void OpponentManager::AddObjChangedColor(ColorChangingMesh* obj) {
    OpponentManager* manager = _instance.get();
    if (manager == nullptr || obj == nullptr) return;
    // Keeps the list free of duplicates, since ShowResult pays a bonus per entry and an object
    // reported twice would count twice.
    for (const engine::Ref<ColorChangingMesh>& known : manager->_objsToClearColor) {
        if (known.get() == obj) return;
    }
    manager->_objsToClearColor.emplace_back(obj);
}

void OpponentManager::StartMatchCountdown(int countdown, float startHoldSec) {
    OpponentManager* manager = _instance.get();
    if (manager == nullptr) return;
    if (manager->_paintGameLight) manager->_paintGameLight->SetActive(true);
    MATCH_COUNTDOWN_IN_PROGRESS = true;
    // The value must be above zero, because Update only counts down a positive one. The coroutine
    // below shows "VS" and can hold the countdown for startHoldSec.
    manager->_matchCountdown = static_cast<float>(countdown);
    manager->StartCoroutine(manager->PulseCountdown(countdown, true, startHoldSec));
}

// This is the time left, not the time played, and it is 0 without a manager.
float OpponentManager::GetMatchTime() { return _instance ? _instance->_matchTime : 0.0f; }

void OpponentManager::SetCrownTargetTransform(engine::Transform* targetTrans) {
    OpponentManager* manager = _instance.get();
    if (manager == nullptr || !manager->_crownObj || targetTrans == nullptr) return;
    engine::Transform& crown = manager->_crownObj->transform();
    // Placed in world space above the target first, then parented so that it follows the target's
    // movement.
    crown.position(targetTrans->position() + engine::Vector3::up() * kCrownHeight);
    crown.SetParent(targetTrans, true);
}

void OpponentManager::StartMatch() {
    OpponentManager* manager = _instance.get();
    if (manager == nullptr) return;
    SetCrownTargetTransform(Player::GetTransform());
    if (manager->_crownObj) manager->_crownObj->SetActive(true);
    manager->_matchTime = static_cast<float>(MATCH_LENGTH);
    // Switches Update from the countdown branch to the match clock.
    manager->_matchStarted = true;
    // Shows the full length at once; Update itself only writes a number when the second changes.
    manager->StartCoroutine(manager->PulseMatchCountdown(MATCH_LENGTH));
    for (const engine::Ref<Opponent>& opponent : manager->_opponents) {
        if (!opponent) continue;
        // Sets the same two fields as Opponent::StartMatch, releasing the rivals in the same call
        // that starts the clock.
        opponent->_aiActive = true;
        opponent->_cutSceneActive = false;
    }
    MATCH_STARTED = true;
    PLAYERS_RETURN_TO_HUB = false;
    MATCH_COUNTDOWN_IN_PROGRESS = false;
    engine::Log::Info("START MATCH: PLAYERS_RETURN_TO_HUB:False");
    CameraManager::ResetZoomToDefault(false);
    manager->SetClockVisible(true);
}

void OpponentManager::EndMatch() {
    OpponentManager* manager = _instance.get();
    if (manager == nullptr) return;
    Player::AnimWave();
    if (manager->_crownObj) manager->_crownObj->SetActive(false);
    // Also stops the crown's rotation in Update until the flag is cleared again.
    WIN_SEQUENCE_FINISHED = true;
    for (const engine::Ref<Opponent>& opponent : manager->_opponents) {
        if (opponent) opponent->Hide();
    }
    HelicopterManager::SetupCamViewHelicopter();
    CameraManager::ResetZoomToDefault(false);
    // The effect may already have ended or been destroyed, so it is stopped only while playing.
    // The object is removed five seconds later, leaving time for particles still in the air.
    if (engine::ParticleSystem* confetti = manager->_confettiFX.get(); confetti != nullptr && confetti->isPlaying()) {
        confetti->Stop();
        engine::Destroy(&confetti->sceneObject(), 5.0f);
    }
    for (const char* name : kContinueButtons) {
        // ShowResult adds a listener after every match; without this removal a second match would
        // run EndMatch twice per click. It also drops listeners added to these buttons elsewhere.
        if (engine::Button* button = FindButton(name)) button->onClick().RemoveAllListeners();
    }
    for (const char* name : kResultPanels) HidePanel(name);
}

void OpponentManager::ClearLastIslandforNewMatch() {
    OpponentManager* manager = _instance.get();
    if (manager == nullptr) return;
    engine::Log::Info("ClearLastIslandforNewMatch");
    const int islandIndex = IslandManager::ACTIVE_ISLAND_INDEX;
    engine::Log::Info("IslandManager.ACTIVE_ISLAND_INDEX:" + std::to_string(islandIndex));
    OPPONENTS_ADDED = false;
    manager->ShuffleNames();
    WIN_SEQUENCE_FINISHED = false;
    // Both start values lie below the first second that Update computes, so the first frame of a
    // countdown or clock sees no drop and starts no pulse over the opening text.
    manager->_prevMatchCountdownSec = 0;
    manager->_prevMatchTimeSec = -1;

    ScreenLayerCurrency* hud = ScreenLayerCurrency::_pInstance();
    const int count = static_cast<int>(manager->_opponents.size());
    // Runs one step past the last rival, because there is one more paint bar than rivals: with
    // three rivals, bars 0 to 3 are hidden. The bar is hidden before the null check, so an empty
    // slot loses its bar too.
    for (int index = 0;; ++index) {
        if (hud != nullptr) hud->SetPaintBarByIndexVisible(index, false);
        if (index >= count) break;
        Opponent* opponent = manager->_opponents[static_cast<std::size_t>(index)].get();
        if (opponent == nullptr) continue;
        // Hidden before it is moved, so its colliders are already off when it arrives at the
        // origin.
        opponent->Hide();
        opponent->transform().position({});
        opponent->Init();
    }

    engine::Log::Info("IslandManager.ACTIVE_ISLAND_INDEX:" + std::to_string(islandIndex));
    // The lookup serves the log only; painted objects are cleared below even when no island is
    // found.
    if (Island* island = IslandManager::GetIsland(islandIndex)) {
        engine::Log::Info("activeIsland:" + island->sceneObject().name());
    } else {
        engine::Log::Error("ClearLastIslandforNewMatch: the active island index " + std::to_string(islandIndex) +
                               " names no island",
                           manager);
    }

    // The objects are cleaned before the list is emptied, and the empty list makes the next bonus
    // count only what that match reports.
    for (const engine::Ref<ColorChangingMesh>& obj : manager->_objsToClearColor) {
        if (obj) obj->ClearColor(true);
    }
    manager->_objsToClearColor.clear();
}

void OpponentManager::CoinExplode(double gold) {
    engine::Log::Info("PVP WIN CoinExplode " + Number(gold));
    OpponentManager* manager = _instance.get();
    engine::Transform* player = Player::GetTransform();
    // Without a manager, a coin template or a player there is no burst, although the log line
    // above has been written.
    if (manager == nullptr || !manager->_coinExplosionPrefab || player == nullptr) return;
    engine::SceneObject* burstObj = engine::Instantiate(*manager->_coinExplosionPrefab, player->position(), engine::Quaternion::identity());
    CoinExplosion* burst = burstObj != nullptr ? burstObj->GetComponent<CoinExplosion>() : nullptr;
    if (burst != nullptr) burst->Burst(gold, static_cast<int>(kCoinShare), 1.0f, true, 0.0f);
}

// [SECTION] Frame ------------------------------------------------------------------------

void OpponentManager::Update() {
    const float deltaTime = engine::Time::deltaTime();
    // At 180 degrees per second the crown turns once every two seconds, independent of the frame
    // rate.
    if (_crownObj && _crownObj->activeInHierarchy() && !WIN_SEQUENCE_FINISHED) {
        _crownObj->transform().Rotate(engine::Vector3::up() * (kCrownSpinDegPerSec * deltaTime));
    }

    if (!_matchStarted) {
        // From 3, the first frame only records the second, as "VS" is showing. "2" pulses once the
        // value is down to 2, "1" once it is down to 1, and below zero "PAINT!" appears while the
        // match starts in the same frame.
        if (_matchCountdown > 0.0f) {
            // A held countdown keeps its value, so the second does not change and no number pulses
            // during the hold.
            if (!_countdownPaused) _matchCountdown -= deltaTime;
            const int seconds = engine::Mathf::CeilToInt(_matchCountdown);
            if (_matchCountdown < 0.0f) {
                _matchCountdown = 0.0f;
                StartCoroutine(PulseCountdown(0));
                StartMatch();
            } else if (seconds < _prevMatchCountdownSec) {
                StartCoroutine(PulseCountdown(seconds));
            }
            _prevMatchCountdownSec = seconds;
        }
        return;
    }

    // The clock runs only once the tutorial is done or its island arrow is up.
    if (SaveDataFacade::HasKey("tutorialComplete") || Tutorial::ARRIVED_AT_ISLAND_ARROW) {
        SetClockVisible(true);
        _matchTime -= deltaTime;
    } else {
        SetClockVisible(false);
    }
    const int seconds = engine::Mathf::CeilToInt(_matchTime);
    // Fires once per whole second: going from 10.2 to 9.98 lowers the ceiling from 11 to 10 and
    // shows "10". While the tutorial holds the clock the ceiling stays put and nothing pulses.
    if (seconds < _prevMatchTimeSec) StartCoroutine(PulseMatchCountdown(seconds));
    if (_matchTime < 0.0f) {
        _matchTime = 0.0f;
        // Cleared so that the next frame does not show the result again. The countdown is at zero
        // by then, so Update idles until StartMatchCountdown is called.
        _matchStarted = false;
        SetClockVisible(false);
        // Runs before the log line, which therefore reports the hub flag that ShowResult has just
        // set.
        ShowResult();
        engine::Log::Info(std::string("STOP MATCH: PLAYERS_RETURN_TO_HUB:") + (PLAYERS_RETURN_TO_HUB ? "True" : "False"));
        for (const engine::Ref<Opponent>& opponent : _opponents) {
            if (opponent) opponent->StopMatch();
        }
    }
    _prevMatchTimeSec = seconds;
}

void OpponentManager::SetClockVisible(bool visible) {
    // Update asks for this every frame, so the object is touched only when its state really
    // changes.
    if (_gameMatchTimer && _gameMatchTimer->activeSelf() != visible) _gameMatchTimer->SetActive(visible);
}

void OpponentManager::SetIntroAlpha(float alpha) { SetLabelAlpha(_matchIntroCountdownText.get(), alpha); }

engine::Routine OpponentManager::PulseCountdown(int secondsLeft, bool start, float startDelaySec) {
    // The opening call is never treated as the final one, whatever number it carries.
    const bool paint = !start && secondsLeft == 0;
    if (engine::TextLabel* label = _matchIntroCountdownText.get()) {
        label->text(start ? std::string("VS") : paint ? std::string("PAINT!") : std::to_string(secondsLeft));
    }
    if (paint) {
        if (_reactGrow) _reactGrow->Grow();
    } else if (_reactBounce) {
        _reactBounce->Bounce();
    }
    float pulseTime = 1.0f;
    bool held = false;
    while (pulseTime > 0.0f) {
        engine::RoutineAwaiter endOfFrame = engine::WaitForEndOfFrame();
        co_await endOfFrame;
        pulseTime = std::max(0.0f, pulseTime - engine::Time::deltaTime());
        // A sine over one second, scaled and cut off at 1: the label is fully opaque from about
        // 0.125 s to 0.875 s and fades at both ends. At 0.05 s the alpha is about 0.41. It ends
        // near zero, so the text vanishes after its pulse.
        const float alpha = std::min(1.0f, std::abs(std::sin((1.0f - pulseTime) * std::numbers::pi_v<float>)) * 2.618f);
        SetIntroAlpha(alpha);
        // Alpha stays at 1 for many frames, so the held flag limits the wait to one. The pulse is
        // suspended meanwhile and resumes where it stopped, while the pause flag keeps Update from
        // counting.
        if (!held && alpha >= 1.0f && startDelaySec > 0.0f) {
            // "VS" stays up while the countdown holds.
            held = true;
            _countdownPaused = true;
            engine::RoutineAwaiter hold = engine::WaitForSeconds(startDelaySec);
            co_await hold;
            _countdownPaused = false;
            engine::RoutineAwaiter afterHold = engine::WaitForEndOfFrame();
            co_await afterHold;
        }
    }
    engine::RoutineAwaiter last = engine::WaitForEndOfFrame();
    co_await last;
}

engine::Routine OpponentManager::PulseMatchCountdown(int secondsLeft) {
    // Only the last seconds, from 5 down, bounce and fade; earlier numbers just change their text.
    const bool react = secondsLeft < 6;
    if (_countdownText) _countdownText->text(std::to_string(secondsLeft));
    if (react && _timeLeftReactBounce) _timeLeftReactBounce->Bounce();
    float pulseTime = 1.0f;
    while (pulseTime > 0.0f) {
        engine::RoutineAwaiter endOfFrame = engine::WaitForEndOfFrame();
        co_await endOfFrame;
        pulseTime = std::max(0.0f, pulseTime - engine::Time::deltaTime());
        if (react) {
            // The larger factor gives a steeper fade than the opening countdown: fully opaque from
            // about 0.06 s to 0.94 s.
            SetLabelAlpha(_countdownText.get(),
                          std::min(1.0f, std::abs(std::sin((1.0f - pulseTime) * std::numbers::pi_v<float>)) * 5.236f));
        }
    }
    // A fading pulse ends almost transparent, so the clock is made visible again for the rest of
    // its time on screen.
    SetLabelAlpha(_countdownText.get(), 1.0f);
    engine::RoutineAwaiter last = engine::WaitForEndOfFrame();
    co_await last;
}

// [SECTION] Result -----------------------------------------------------------------------

void OpponentManager::ShowResult() {
    MATCH_STARTED = false;
    PLAYERS_RETURN_TO_HUB = true;
    WIN_SEQUENCE_FINISHED = false;
    Player::OnStopMovement();
    for (const char* name : kContinueButtons) {
        // The listener captures nothing: EndMatch finds the manager through _instance, so it holds
        // no pointer that could outlive this object.
        if (engine::Button* button = FindButton(name)) button->onClick().AddListener([] { EndMatch(); });
    }
    for (const engine::Ref<Opponent>& opponent : _opponents) {
        if (opponent) opponent->HidePVPName();
    }
    int bonus = 0;
    for (const engine::Ref<ColorChangingMesh>& obj : _objsToClearColor) {
        // Only objects whose colour id is 0 at this moment count; those destroyed since they were
        // reported are skipped.
        if (obj && obj->_colorID == 0) ++bonus;
    }
    // Every match ends as the player's win.
    engine::Log::Info("winnerIndex:0");
    CameraManager::SetCameraCelebrateWinMode();
    Player::AnimWin();

    // Seven counted objects give 100 + 10 * 7 = 170, with "+7" and "+70" in the bonus area.
    const double gold = kBaseWin + kBonusPerObject * bonus;
    if (engine::SceneObject* panel = ShowPanel("PVPWin")) {
        if (auto* slide = panel->GetComponentInChildren<TavikEngine::SlideInFromLeft>()) slide->StartSlide();
        if (engine::Transform* bonusArea = Extensions::FindChildDeep(panel->transform(), "BonusArea")) {
            // Without any counted object the whole bonus area is hidden, though its texts are
            // still written below.
            bonusArea->sceneObject().SetActive(bonus > 0);
        } else {
            engine::Log::Error("ShowResult: the panel PVPWin has no child named BonusArea", this);
        }
        SetChildText(*panel, "bonusCountText", "+" + std::to_string(bonus));
        SetChildText(*panel, "bonusCashText", "+" + Number(kBonusPerObject * bonus));
        SetChildText(*panel, "cashText1", "+" + Number(gold));
    } else {
        engine::Log::Error("ShowResult: no panel named PVPWin", this);
    }
    // Outside the panel branch, so the coins burst even when the panel could not be shown.
    CoinExplode(gold);

    if (engine::Template* confetti = ParticleManager::Get_CelebrateConfettiFX()) {
        // Starts from the player, or the origin without one, rises 2.5 units and moves 10 units
        // back against the view direction, toward the main camera if there is one.
        engine::Vector3 position = Player::GetTransform() != nullptr ? Player::GetTransform()->position() : engine::Vector3{};
        position += engine::Vector3::up() * 2.5f;
        if (engine::Camera* camera = engine::Camera::main()) position -= camera->transform().forward() * 10.0f;
        if (engine::SceneObject* fx = engine::Instantiate(*confetti, position, engine::Quaternion::identity())) {
            // Kept so that EndMatch can stop and remove the effect.
            _confettiFX = fx->GetComponentInChildren<engine::ParticleSystem>();
        }
    }
}

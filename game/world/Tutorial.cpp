/*
 * Holds the tutorial's shared state and its walk-through. Awake records the first instance,
 * through which the static getters and SetIslandArrowPos reach the scene's tile, seat and arrow.
 * Start bypasses the walk-through: it hides markers, sets COMPLETE and removes the component.
 * TutorialSteps instead leads the player from marker to marker, waiting frame by frame for the
 * expected action, and sets COMPLETE only when the first tile is open.
 */
#include "game/world/Tutorial.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/core/Transform.h"
#include "game/characters/Arrow.h"
#include "game/characters/Player.h"
#include "game/characters/Seat.h"
#include "game/world/CurrencyController.h"
#include "game/world/LevelChunk.h"
#include "game/world/ScreenLayerDynamicGroups.h"
#include "services/SaveDataFacade.h"

ISLE_REGISTER_TYPE(Tutorial, "Tutorial") {
    type.Base<engine::Behaviour>()
        .Field("_hiddenPanels", &Tutorial::_hiddenPanels)
        .Field("_unlockChunk01", &Tutorial::_unlockChunk01)
        .Field("_unlockChunk02", &Tutorial::_unlockChunk02)
        .Field("_unlockChunk03", &Tutorial::_unlockChunk03)
        .Field("_unlockChunk04", &Tutorial::_unlockChunk04)
        .Field("_currentUnlockChunk", &Tutorial::_currentUnlockChunk)
        .Field("_grabSeat01", &Tutorial::_grabSeat01)
        .Field("_startScrapItemArrow", &Tutorial::_startScrapItemArrow)
        .Field("_firstSeat", &Tutorial::_firstSeat)
        .Field("_islandArrow", &Tutorial::_islandArrow)
        .Field("_firstCouple", &Tutorial::_firstCouple)
        .Field("_firstGold", &Tutorial::_firstGold)
        .Field("_unlockArrow01", &Tutorial::_unlockArrow01)
        .Field("_unlockArrow02", &Tutorial::_unlockArrow02)
        .Field("_unlockArrow03", &Tutorial::_unlockArrow03)
        .Field("_levelUpSnakeArrow", &Tutorial::_levelUpSnakeArrow)
        .Field("_levelUpSnakeArrow02", &Tutorial::_levelUpSnakeArrow02)
        .Field("_heliPad", &Tutorial::_heliPad)
        .Field("_homeHeliPad", &Tutorial::_homeHeliPad)
        .Field("_shop", &Tutorial::_shop)
        .Field("_snakeChunk1", &Tutorial::_snakeChunk1)
        .Field("_snakeChunk2", &Tutorial::_snakeChunk2)
        .Field("_zombieChaseGroupIntro", &Tutorial::_zombieChaseGroupIntro)
        .Method("ShowAll", &Tutorial::ShowAll);
}

namespace {
// Puts the static state back to the values its declarations start with, so the two lists must stay
// in step; DROP_SCRAP is the one flag that starts true. Clearing _instance lets the next Awake
// register its own component.
const bool s_registered = engine::Statics::Register([] {
    Tutorial::ADD_XP_EVENT = false;
    Tutorial::ARRIVED_AT_ISLAND_ARROW = false;
    Tutorial::COMPLETE = false;
    Tutorial::DROP_SCRAP = true;
    Tutorial::ASSIGNED_TO_NET = false;
    Tutorial::INTRO_FINISHED = false;
    Tutorial::_instance = nullptr;
});

void Hide(const engine::Ref<engine::SceneObject>& object) {
    if (object) object->SetActive(false);
}

void Show(const engine::Ref<engine::SceneObject>& object) {
    if (object) object->SetActive(true);
}

void HideArrow() {
    if (Arrow* arrow = Player::GetArrow()) arrow->Hide();
}

// Shows the arrow only when asked to; pointing alone shows it again once the target is far off.
void PointArrowAt(const engine::Ref<engine::SceneObject>& marker, bool show) {
    // The arrow is looked up on each call and may be null, in which case the step goes on without
    // it.
    Arrow* arrow = Player::GetArrow();
    if (arrow == nullptr) return;
    if (show) arrow->Show();
    // An empty marker passes null, so the previous step's marker does not stay as the target.
    arrow->SetTarget(marker ? &marker->transform() : nullptr);
}

void SetPanelShown(const char* name, bool shown) {
    ScreenLayerDynamicGroups* groups = ScreenLayerDynamicGroups::_pInstance();
    if (groups == nullptr) return;
    if (shown) {
        (void)groups->ShowElement(name);
    } else {
        (void)groups->HideElement(name);
    }
}

// Straight-line distance from `start`. Without a player it is 0, so a wait for movement goes on
// waiting instead of passing.
float DistanceFrom(const engine::Vector3& start) {
    engine::Transform* player = Player::GetTransform();
    return player != nullptr ? (player->position() - start).magnitude() : 0.0f;
}
}  // namespace

LevelChunk* Tutorial::GetCurrentUnlockChunk() { return _instance ? _instance->_currentUnlockChunk.get() : nullptr; }

Seat* Tutorial::GetCurrentGrabSeat() { return _instance ? _instance->_currentSeatToGrab.get() : nullptr; }

void Tutorial::SetIslandArrowPos(const engine::Vector3& pos, engine::Transform* parentTransform) {
    if (!_instance || !_instance->_islandArrow) return;
    engine::Transform& arrow = _instance->_islandArrow->transform();
    // Parent first, then position: the world position set last holds whatever the parent's own
    // placement is.
    arrow.SetParent(parentTransform);
    arrow.position(pos);
    // Set only once the arrow has really been placed; the early return above leaves it false.
    _instance->_islandArrowReady = true;
}

void Tutorial::ShowAll(bool show) {
    for (const auto& panel : _hiddenPanels) {
        if (panel) panel->SetActive(show);
    }
}

void Tutorial::Awake() {
    // Only the first component registers, so a second one in the scene does not take over the
    // static getters.
    if (!_instance) _instance = this;
}

void Tutorial::Start() {
    Hide(_firstSeat);
    Hide(_firstCouple);
    Hide(_firstGold);
    Hide(_unlockArrow01);
    HideArrow();
    // Set before the component goes, because from here on the limits to one tile and one seat no
    // longer apply.
    COMPLETE = true;
    // The object stays; the removed component's fields stay readable through _instance only
    // until the end of the frame, which is all the buying check needs of a complete tutorial.
    engine::Destroy(this);
}

engine::Routine Tutorial::TutorialSteps() {
    ShowAll(false);
    HideArrow();
    INTRO_FINISHED = true;
    while (!INTRO_FINISHED) co_await engine::WaitForEndOfFrame();

    engine::Transform* player = Player::GetTransform();
    // The reference point for the movement step. With no player yet it is the origin, and distance
    // is then measured from there once a player exists.
    _initalPos = player != nullptr ? player->position() : engine::Vector3{};
    // These two are what GetCurrentUnlockChunk and GetCurrentGrabSeat return, so they are set
    // before the player is told to do anything.
    _currentUnlockChunk = _unlockChunk01;
    _currentSeatToGrab = _grabSeat01;
    SetPanelShown("TutorialMovementPanel", true);

    while (DistanceFrom(_initalPos) < 1.618f) co_await engine::WaitForEndOfFrame();
    // Reached once the player is at least 1.618 units from the starting point. It is net distance
    // that counts: walking in a small circle does not finish the step.
    SetPanelShown("TutorialMovementPanel", false);
    Show(_firstSeat);
    PointArrowAt(_firstSeat, true);

    while (!Player::IsHoldingNPC()) co_await engine::WaitForEndOfFrame();
    // Each step clears the previous marker and arrow before it shows its own, so one target at a
    // time is marked.
    HideArrow();
    Hide(_firstSeat);
    Show(_firstCouple);
    PointArrowAt(_firstCouple, true);

    while (Player::IsHoldingNPC()) co_await engine::WaitForEndOfFrame();
    // The wait above checks only that the player no longer holds anyone, so this step ends however
    // the hold ended.
    HideArrow();
    Hide(_firstCouple);
    Show(_firstGold);
    PointArrowAt(_firstGold, false);

    // Without the tile there is nothing to save up for or open: the routine waits on.
    while (!_unlockChunk01 || CurrencyController::_money < _unlockChunk01->GetUnlockCost()) {
        co_await engine::WaitForEndOfFrame();
    }
    // A balance equal to the unlock cost is enough to get here. The cost is read again on each
    // pass, so a change while waiting counts.
    HideArrow();
    Hide(_firstGold);
    Show(_unlockArrow01);
    PointArrowAt(_unlockArrow01, true);

    while (!_unlockChunk01 || !_unlockChunk01->_pIsUnLocked()) co_await engine::WaitForEndOfFrame();
    Hide(_unlockArrow01);
    HideArrow();
    // The finished state goes to the save data as well as to COMPLETE, since the static flag lasts
    // only as long as the run.
    TavikEngine::SaveData::SaveDataFacade::SetBool("tutorialComplete", true);
    COMPLETE = true;
}

#include "game/world/Tutorial.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "game/world/LevelChunk.h"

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
}  // namespace

LevelChunk* Tutorial::GetCurrentUnlockChunk() { return _instance ? _instance->_currentUnlockChunk.get() : nullptr; }

engine::Component* Tutorial::GetCurrentGrabSeat() { return _instance ? _instance->_currentSeatToGrab.get() : nullptr; }

void Tutorial::SetIslandArrowPos(const engine::Vector3& pos, engine::Transform* parentTransform) {
    if (!_instance || !_instance->_islandArrow) return;
    engine::Transform& arrow = _instance->_islandArrow->transform();
    arrow.SetParent(parentTransform);
    arrow.position(pos);
    _instance->_islandArrowReady = true;
}

void Tutorial::ShowAll(bool show) {
    for (const auto& panel : _hiddenPanels) {
        if (panel) panel->SetActive(show);
    }
}

void Tutorial::Awake() {
    if (!_instance) _instance = this;
}

void Tutorial::Start() {
    Hide(_firstSeat);
    Hide(_firstCouple);
    Hide(_firstGold);
    Hide(_unlockArrow01);
    COMPLETE = true;
    // The object stays; the removed component's fields stay readable through _instance only
    // until the end of the frame, which is all the buying check needs of a complete tutorial.
    engine::Destroy(this);
}

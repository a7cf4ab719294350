#include "game/characters/OpponentManager.h"

#include "engine/core/Reflection.h"
#include "engine/base/Statics.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/characters/Player.h"

bool OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS = false;
bool OpponentManager::PLAYERS_RETURN_TO_HUB = false;
engine::Ref<OpponentManager> OpponentManager::_instance;

namespace {
const bool s_registered = engine::Statics::Register([] {
    OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS = false;
    OpponentManager::PLAYERS_RETURN_TO_HUB = false;
    OpponentManager::_instance.reset();
});

constexpr float kCrownHeight = 2.5f;
}

ISLE_REGISTER_TYPE(OpponentManager, "OpponentManager") {
    type.Base<engine::Behaviour>().Field("_crown", &OpponentManager::_crown).Field("_opponents", &OpponentManager::_opponents);
}

void OpponentManager::Start() {
    if (!_instance) _instance = this;
}

void OpponentManager::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

Player* OpponentManager::GetOpponent(int index) {
    engine::Log::Info("GetOpponent:" + std::to_string(index));
    OpponentManager* manager = _instance.get();
    if (manager == nullptr || index < 0 || index >= static_cast<int>(manager->_opponents.size())) {
        engine::Log::Info("GetOpponent index out of range for _opponents");
        return nullptr;
    }
    return manager->_opponents[static_cast<std::size_t>(index)].get();
}

void OpponentManager::SetCrownTargetTransform(engine::Transform* targetTrans) {
    OpponentManager* manager = _instance.get();
    if (manager == nullptr || !manager->_crown || targetTrans == nullptr) return;
    engine::Transform& crown = manager->_crown->transform();
    crown.position(targetTrans->position() + engine::Vector3::up() * kCrownHeight);
    crown.SetParent(targetTrans, true);
}

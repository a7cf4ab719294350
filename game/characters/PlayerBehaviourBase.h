#pragma once
// A per-tile hook for the character's behaviour that tile data can name. The base does nothing
// beyond remembering the character.

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"

class Player;

class PlayerBehaviourBase : public engine::DataAsset {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[PlayerBehaviour] ";

    engine::Ref<Player> _player;

    virtual void Initialise(Player* player);
    virtual void Update() {}
    virtual void Finish() {}
};

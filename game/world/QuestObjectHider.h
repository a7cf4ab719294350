#pragma once
// Shows the reward structures of completed quests when the scene starts, without starting any
// quest.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Quests {

class QuestLine;

class QuestObjectHider : public engine::Behaviour {
public:
    std::vector<engine::Ref<QuestLine>> questlines;

protected:
    void Start() override;
};

}  // namespace Quests

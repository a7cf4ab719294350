/*
 * Restores each quest line's stored index at scene start and sets its reward structures to match.
 */
#include "game/world/QuestObjectHider.h"

#include "engine/core/Reflection.h"
#include "game/world/QuestLine.h"

ISLE_REGISTER_TYPE(Quests::QuestObjectHider, "Quests.QuestObjectHider") {
    type.Base<engine::Behaviour>().Field("questlines", &Quests::QuestObjectHider::questlines);
}

namespace Quests {

void QuestObjectHider::Start() {
    for (const auto& line : questlines) {
        if (!line) continue;
        // Must come first, as DisplayRewards compares against the index. With nothing stored, the
        // line keeps the index it has.
        line->Load(false);
        line->DisplayRewards();
    }
}

}  // namespace Quests

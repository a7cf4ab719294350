#include "game/characters/MatchArea.h"

#include "engine/core/Reflection.h"
#include "engine/base/Statics.h"

bool MatchArea::MATCHING_IN_PROGRESS = false;
engine::Event<> MatchArea::_OnMatch;

namespace {
const bool s_registered = engine::Statics::Register([] {
    MatchArea::MATCHING_IN_PROGRESS = false;
    MatchArea::_OnMatch.Clear();
});
}

ISLE_REGISTER_TYPE(MatchArea, "MatchArea") {
    type.Base<engine::Behaviour>().Field("_camTargetTransform", &MatchArea::_camTargetTransform);
}

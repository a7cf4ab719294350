#include "game/characters/MatchArea.h"

#include "engine/core/Reflection.h"
#include "engine/base/Statics.h"

bool MatchArea::MATCHING_IN_PROGRESS = false;

namespace {
const bool s_registered = engine::Statics::Register([] { MatchArea::MATCHING_IN_PROGRESS = false; });
}

ISLE_REGISTER_TYPE(MatchArea, "MatchArea") {
    type.Base<engine::Behaviour>().Field("_camTargetTransform", &MatchArea::_camTargetTransform);
}

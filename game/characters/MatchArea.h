#pragma once
// The club's stage. For now only what the character and the camera director read of it: the
// matching freeze, the seats' state and the camera target.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class MatchArea : public engine::Behaviour {
public:
    /// A stage pair is talking, reacting or has not yet left; the character stands still.
    static bool MATCHING_IN_PROGRESS;

    /// True when neither stage seat holds a guest (the stage has no seats yet).
    [[nodiscard]] bool BothSeatsEmpty() const { return true; }

    /// Camera target for the stage (scene data); framed while a pair is matched.
    engine::Ref<engine::Transform> _camTargetTransform;
};

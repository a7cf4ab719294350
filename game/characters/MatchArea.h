#pragma once
// The club's stage. For now only what the character and the camera director read of it: the
// matching freeze, the seats' state and the camera target.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class MatchArea : public engine::Behaviour {
public:
    /// Dance style of the current stage pair.
    enum class EAnimationDanceType { DEFAULT = 0, COOL = 1, SILLY_MALE = 2, SILLY_FEMALE = 3, QUIRKY = 4, TWERK = 5 };

    /// A stage pair is talking, reacting or has not yet left; the character stands still.
    static bool MATCHING_IN_PROGRESS;
    /// Raised when a stage pair's talk ends; every guest in the club reacts.
    static engine::Event<> _OnMatch;

    /// The current pair is a love match.
    [[nodiscard]] bool _pIsAMatch() const { return _isMatch; }

    /// True when neither stage seat holds a guest (the stage has no seats yet).
    [[nodiscard]] bool BothSeatsEmpty() const { return true; }

    /// Camera target for the stage (scene data); framed while a pair is matched.
    engine::Ref<engine::Transform> _camTargetTransform;
    /// Outcome of the current pair: true is a love match.
    bool _isMatch = false;
};

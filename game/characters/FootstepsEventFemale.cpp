/*
 * Plays a grass sound on some footfalls and stays silent on the rest, using the step count to
 * choose the foot and to keep each fourth step quiet.
 */
#include "game/characters/FootstepsEventFemale.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/characters/FootstepsEvent.h"
#include "presentation/SoundFacade.h"

ISLE_REGISTER_TYPE(FootstepsEventFemale, "FootstepsEventFemale") {
    type.Base<engine::Behaviour>().Method("Footstep", &FootstepsEventFemale::Footstep);
}

void FootstepsEventFemale::Update() { _footStepInterval += engine::Time::deltaTime(); }

const char* FootstepsEventFemale::StepSound(std::uint32_t stepCount) {
    // On steps 0, 4, 8 and so on the test stops early, so no random number is drawn.
    if (stepCount % 4 != 0 && engine::Random::value() >= FootstepsEvent::GRASS_CHANCE_FROM) {
        return stepCount % 2 == 1 ? "FootstepsGrassRight" : "FootstepsGrassLeft";
    }
    return nullptr;
}

void FootstepsEventFemale::Footstep() {
    if (const char* step = StepSound(_stepCount)) {
        TavikEngine::SoundFacade::TryPlayOneShotSFX(step, &transform());
    }
    // Silent steps count too, which keeps left and right in turn.
    _footStepInterval = 0.0f;
    ++_stepCount;
}

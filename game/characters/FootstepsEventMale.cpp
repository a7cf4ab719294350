/*
 * Plays the plain footstep on each fourth footfall and on a random share of the others; the
 * remaining steps are silent but still counted.
 */
#include "game/characters/FootstepsEventMale.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/characters/FootstepsEvent.h"
#include "presentation/SoundFacade.h"

ISLE_REGISTER_TYPE(FootstepsEventMale, "FootstepsEventMale") {
    type.Base<engine::Behaviour>().Method("Footstep", &FootstepsEventMale::Footstep);
}

void FootstepsEventMale::Update() { _footStepInterval += engine::Time::deltaTime(); }

const char* FootstepsEventMale::StepSound(std::uint32_t stepCount) {
    // Step 0 sounds without a draw. Steps 1 to 3 sound when the draw is below the limit from which
    // FootstepsEvent would play grass.
    if (stepCount % 4 == 0 || engine::Random::value() < FootstepsEvent::GRASS_CHANCE_FROM) return "Footsteps";
    return nullptr;
}

void FootstepsEventMale::Footstep() {
    if (const char* step = StepSound(_stepCount)) {
        TavikEngine::SoundFacade::TryPlayOneShotSFX(step, &transform());
    }
    _footStepInterval = 0.0f;
    ++_stepCount;
}

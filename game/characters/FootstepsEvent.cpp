/*
 * Counts time between steps and, at each Footstep call, may raise dust, picks a sound from the
 * step number and a random draw, then starts the interval afresh.
 */
#include "game/characters/FootstepsEvent.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/characters/Player.h"
#include "presentation/SoundFacade.h"

ISLE_REGISTER_TYPE(FootstepsEvent, "FootstepsEvent") {
    type.Base<engine::Behaviour>().Method("Footstep", &FootstepsEvent::Footstep);
}

void FootstepsEvent::Update() { _footStepInterval += engine::Time::deltaTime(); }

const char* FootstepsEvent::StepSound(std::uint32_t stepCount) {
    // Every fourth step is always the plain one; the draw is made only for the others.
    if (stepCount % 4 != 0 && engine::Random::value() >= GRASS_CHANCE_FROM) {
        // Odd steps are right and even ones left, so steps 1, 2 and 3 can give right, left, right.
        return stepCount % 2 == 1 ? "FootstepsGrassRight" : "FootstepsGrassLeft";
    }
    return "Footsteps";
}

void FootstepsEvent::Footstep() {
    // The interval is passed on before it is set back to zero below.
    if (engine::Random::value() < DUST_CHANCE) Player::BounceStep(_footStepInterval);
    const char* step = StepSound(_stepCount);
    TavikEngine::SoundFacade::TryPlayOneShotSFX(step, &transform());
    _footStepInterval = 0.0f;
    ++_stepCount;
}

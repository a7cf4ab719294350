/*
 * Checks how three footstep receivers turn a step number into a sound name, and that running guest
 * models carry the right receiver. The sound functions are sampled through plain function pointers
 * on a seeded global random stream, so the tallies repeat from run to run. Because that stream is
 * shared, a separate test proves that fixed steps take nothing from it. The last test drives real
 * models through their run animation.
 */
#include "game/characters/FootstepsEvent.h"

#include <cstdint>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/FootstepsEventFemale.h"
#include "game/characters/FootstepsEventMale.h"

namespace {

using StepSoundFn = const char* (*)(std::uint32_t);

// How often each sound (or silence, "") plays on step `step` over many seeded draws.
std::map<std::string, int> Tally(StepSoundFn sound, std::uint32_t step, int draws = 4000) {
    engine::Random::InitState(1234);
    std::map<std::string, int> tally;
    for (int i = 0; i < draws; ++i) {
        const char* name = sound(step);
        // Null and an empty name both mean silence and share one key, so a fixed step leaves one
        // entry and a drawing step two.
        ++tally[name != nullptr ? name : ""];
    }
    return tally;
}

TEST(FootstepsEventTest, EveryFourthStepIsFixedAndTheOthersDrawTheGrassStepAtOneInThreeOrSo) {
    struct Row {
        const char* receiver;
        StepSoundFn sound;
        std::uint32_t step;
        const char* fixed;     // the only outcome, or null when the step draws
        const char* drawn;     // the outcome of a draw of 0.618 and above
        const char* otherwise; // the outcome below 0.618 ("" is silence)
    };
    const Row rows[] = {
        {"plain", &FootstepsEvent::StepSound, 0, "Footsteps", nullptr, nullptr},
        {"plain", &FootstepsEvent::StepSound, 8, "Footsteps", nullptr, nullptr},
        {"plain", &FootstepsEvent::StepSound, 1, nullptr, "FootstepsGrassRight", "Footsteps"},
        {"plain", &FootstepsEvent::StepSound, 2, nullptr, "FootstepsGrassLeft", "Footsteps"},
        {"female", &FootstepsEventFemale::StepSound, 4, "", nullptr, nullptr},
        {"female", &FootstepsEventFemale::StepSound, 3, nullptr, "FootstepsGrassRight", ""},
        {"female", &FootstepsEventFemale::StepSound, 6, nullptr, "FootstepsGrassLeft", ""},
        {"male", &FootstepsEventMale::StepSound, 12, "Footsteps", nullptr, nullptr},
        {"male", &FootstepsEventMale::StepSound, 5, nullptr, "", "Footsteps"},
    };
    for (const Row& row : rows) {
        const std::map<std::string, int> tally = Tally(row.sound, row.step);
        // Null marks a drawing step, while an empty string is a real expectation: female step 4
        // enters this branch and must stay silent in all 4000 calls.
        if (row.fixed != nullptr) {
            EXPECT_EQ(tally.size(), 1u) << row.receiver << " step " << row.step;
            EXPECT_EQ(tally.begin()->first, row.fixed) << row.receiver << " step " << row.step;
            continue;
        }
        ASSERT_EQ(tally.size(), 2u) << row.receiver << " step " << row.step;
        const double drawnShare = tally.at(row.drawn) / 4000.0;
        // Draws of 0.618 and above cover 1 - 0.618 = 0.382 of the range, about 1528 of 4000 calls;
        // the tolerance allows 120 either way.
        EXPECT_NEAR(drawnShare, 0.382, 0.03) << row.receiver << " step " << row.step;
        EXPECT_EQ(tally.at(row.drawn) + tally.at(row.otherwise), 4000);
    }
}

TEST(FootstepsEventTest, TheFixedStepsMakeNoDrawSoTheStreamIsUntouched) {
    engine::Random::InitState(99);
    (void)FootstepsEvent::StepSound(4);
    (void)FootstepsEventMale::StepSound(0);
    (void)FootstepsEventFemale::StepSound(8);
    const float next = engine::Random::value();
    // Replaying the seed yields the first value of the stream again. Had a fixed step drawn, next
    // would hold a later value.
    engine::Random::InitState(99);
    EXPECT_EQ(engine::Random::value(), next);
}

TEST(FootstepsEventTest, RunningGuestModelsStepWithTheirOwnReceiver) {
    struct Row {
        const char* model;
        bool male;
    };
    const Row rows[] = {{"Guests/Male/Surfer", true}, {"Guests/Male/Demon", true}, {"Guests/Female/Glam", false}};
    for (const Row& row : rows) {
        engine::testing::TestRuntime runtime;
        engine::Application::dataPath(ISLE_ASSETS_DIR);
        engine::SceneObject* model = engine::Instantiate(*engine::Resources::LoadTemplate(row.model));
        ASSERT_NE(model, nullptr) << row.model;
        model->GetComponent<engine::Animator>()->SetBool("RUN", true);
        runtime.StepSeconds(1.0);
        // The run clip steps twice in its 0.4 s loop.
        auto* male = model->GetComponent<FootstepsEventMale>();
        auto* female = model->GetComponent<FootstepsEventFemale>();
        ASSERT_EQ(male != nullptr, row.male) << row.model;
        ASSERT_EQ(female != nullptr, !row.male) << row.model;
        // One second covers 2.5 loops, about five steps, so 4 leaves a margin of one. The two
        // assertions above guarantee that the pointer chosen here is not null.
        EXPECT_GE(row.male ? male->_stepCount : female->_stepCount, 4u) << row.model;
    }
}

}  // namespace


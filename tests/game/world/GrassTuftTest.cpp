/*
 * Follows a grass tuft through its life: hidden at first, grown by a timed call, wobbling at
 * intervals, then shrunk when collected. SetUp builds the tuft by hand, and the tests either let
 * its timed calls run or cancel them and call the methods directly to know the exact frame. The
 * checks read the grass height, the material's cutoff, the pickup collider and the tuft's timers,
 * which change together.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/testing/TestRuntime.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Player.h"
#include "game/world/GrassTuft.h"
#include "game/world/LevelChunk.h"

namespace {

constexpr double kFrame = 0.01;

class GrassTuftTest : public engine::testing::RuntimeTest {
protected:
    // A tuft at y 1 whose grass child sits at local height 0.2 and starts hidden.
    void SetUp() override {
        // A fixed seed makes the random delays repeat from run to run.
        engine::Random::InitState(21);
        shared = engine::Material::Create(engine::Shader::Find("Isle/Lit"));
        object = engine::SceneObject::Create("Tuft");
        // The object stays off until the fields below are set, because the tuft reads its grass,
        // renderer and box when it is switched on.
        object->SetActive(false);
        object->transform().position({0, 1, 0});
        grass = engine::SceneObject::Create("Grass");
        grass->transform().SetParent(&object->transform(), false);
        grass->transform().localPosition({0, 0.2f, 0});
        grass->SetActive(false);
        rend = grass->AddComponent<engine::MeshRenderer>();
        rend->sharedMaterial(shared);
        box = object->AddComponent<engine::BoxCollider>();
        tuft = object->AddComponent<GrassTuft>();
        tuft->_grassObj = grass;
        tuft->_rend = rend;
        tuft->_box = box;
        object->SetActive(true);
    }
    // Asks the renderer for its material on each call, since the tuft swaps the shared one for its
    // own.
    float Cutoff() const { return rend->sharedMaterial()->GetFloat("_Cutoff"); }

    std::shared_ptr<engine::Material> shared;
    engine::SceneObject* object = nullptr;
    engine::SceneObject* grass = nullptr;
    engine::MeshRenderer* rend = nullptr;
    engine::BoxCollider* box = nullptr;
    GrassTuft* tuft = nullptr;
};

TEST_F(GrassTuftTest, WhenCreatedItLiftsTheGrassHidesThePickupAndTakesItsOwnMaterial) {
    EXPECT_FLOAT_EQ(tuft->_targetYOffset, 0.2f);
    EXPECT_FLOAT_EQ(tuft->_startYOffset, 1.0f);
    EXPECT_FLOAT_EQ(grass->transform().localPosition().y, 1.0f);
    EXPECT_FALSE(box->enabled());
    EXPECT_FLOAT_EQ(tuft->_shrinkAnimTime, 1.0f);
    EXPECT_NE(rend->sharedMaterial(), shared) << "tufts fade independently";
}

TEST_F(GrassTuftTest, GrowsThroughATimedCallBetweenPointSevenAndOnePointFourSecondsAfterStart) {
    runtime.StepFrames(1, kFrame);
    EXPECT_TRUE(tuft->IsInvoking("GrowGrass"));
    // 0.69 s is just short of the earliest growth at 0.7 s; the second step reaches 1.38 s, by
    // which time the seeded delay has run out.
    runtime.StepSeconds(0.69, kFrame);
    EXPECT_FALSE(grass->activeSelf());
    runtime.StepSeconds(0.69, kFrame);
    EXPECT_TRUE(grass->activeSelf());
    EXPECT_TRUE(tuft->IsInvoking("NoticeMe")) << "the wobble is scheduled as it grows";
}

TEST_F(GrassTuftTest, TheGrowBouncesFromTheRestHeightTurnsThePickupOnAndStopsBelowAQuarter) {
    runtime.StepFrames(1, kFrame);
    // Drops the growth scheduled at the start, so that the direct call below is the sole one and
    // frame counting begins there.
    tuft->CancelInvoke();
    tuft->GrowGrass();
    tuft->CancelInvoke();  // no wobble in the way
    // Time left falls by 0.01382 a frame: below 0.5 in frame 37, below 0.25 in frame 55.
    struct Row {
        int frame;
        bool colliderOn, growing;
    } rows[] = {{1, false, true}, {36, false, true}, {37, true, true}, {54, true, true}, {55, true, false}, {80, true, false}};
    int frame = 0;
    float lastY = 0.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frame);
        while (frame < row.frame) {
            runtime.StepFrames(1, kFrame);
            ++frame;
            if (frame <= 55) {
                // The time left drives both values. Frame 36 leaves 0.5025 and frame 37 leaves
                // 0.4887, which turns the collider on; frame 54 leaves 0.2537 and frame 55 leaves
                // 0.2399, which ends the growth with the cutoff near 0.62.
                const float t = 1.0f - 0.01382f * static_cast<float>(frame);
                const float b = engine::EaseEvaluate(engine::Ease::OutBounce, 1.0f - t);
                EXPECT_NEAR(grass->transform().localPosition().y, b * 1.0f + (1.0f - b) * 0.2f, 1e-3f) << frame;
                EXPECT_NEAR(Cutoff(), t * 0.5f + 0.5f, 1e-3f);
                lastY = grass->transform().localPosition().y;
            }
        }
        EXPECT_EQ(box->enabled(), row.colliderOn);
        EXPECT_EQ(tuft->_tuftAnimTime > 0.0f, row.growing);
    }
    EXPECT_FLOAT_EQ(grass->transform().localPosition().y, lastY) << "the last frame's values stay";
}

TEST_F(GrassTuftTest, WobblesEveryOneToFourSecondsThroughItsOwnTimedCalls) {
    // Growth comes at 1.4 s at the latest, so the tuft is up and its first wobble is scheduled or
    // already past.
    runtime.StepSeconds(1.5, kFrame);  // grown
    int punches = 0;
    bool was = tuft->TWEENING;
    for (int frame = 0; frame < 2000; ++frame) {  // 20 s
        runtime.StepFrames(1, kFrame);
        // Counts changes from off to on, so a punch lasting many frames counts once. With gaps of
        // 1 to 4 s, 20 s holds between 5 and 20 of them.
        if (tuft->TWEENING && !was) ++punches;
        was = tuft->TWEENING;
    }
    EXPECT_GE(punches, 5);
    EXPECT_LE(punches, 20);
    EXPECT_TRUE(tuft->IsInvoking("NoticeMe"));
}

TEST_F(GrassTuftTest, CollectingDuringAWobbleAddsNoSecondPunchAndTheNextWobbleEndsThemForGood) {
    runtime.StepFrames(1, kFrame);
    tuft->CancelInvoke();
    tuft->GrowGrass();
    tuft->CancelInvoke();
    tuft->NoticeMe();
    ASSERT_TRUE(tuft->TWEENING);
    const int playing = engine::Tweens::TotalPlayingTweens();
    // Removes the wobble that NoticeMe has just scheduled; otherwise the IsInvoking check below
    // would see that old call rather than what NoticeMe does after a shrink.
    tuft->CancelInvoke("NoticeMe");
    tuft->ShrinkGrass();
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), playing) << "no second punch";
    tuft->NoticeMe();
    EXPECT_FALSE(tuft->IsInvoking("NoticeMe")) << "wobbling over";
    runtime.StepSeconds(1.1, kFrame);
    EXPECT_FALSE(tuft->TWEENING) << "cleared when the punch completes";
}

TEST_F(GrassTuftTest, ShrinkDropsTheGrassHalfAUnitAndSwitchesItOffAboutPointSixTwoSecondsLater) {
    // With the player on a tile the grass is left on the tile; without one it stays put.
    for (bool onTile : {false, true}) {
        SCOPED_TRACE(onTile);
        // The framework has already run SetUp once; calling it here gives each case a fresh tuft,
        // and the fields then point to the newest one.
        SetUp();
        engine::SceneObject* character = engine::SceneObject::Create("Player");
        auto* player = character->AddComponent<Player>();
        engine::SceneObject* tileObject = engine::SceneObject::Create("Tile");
        tileObject->SetActive(false);
        if (onTile) player->_levelChunk = tileObject->AddComponent<LevelChunk>();
        runtime.StepSeconds(2.0, kFrame);  // grown
        ASSERT_TRUE(grass->activeSelf());
        const float before = grass->transform().position().y;

        tuft->ShrinkGrass();
        EXPECT_EQ(grass->transform().parent(), onTile ? &tileObject->transform() : &object->transform());
        runtime.StepFrames(1, kFrame);
        // The tuft's own punch scales the grass a little while it still hangs under it.
        const float tolerance = onTile ? 1e-4f : 0.03f;
        EXPECT_NEAR(grass->transform().position().y, before - 0.5f, tolerance);
        float lastCutoff = Cutoff();
        int frames = 1;
        // activeSelf reads the grass's own switch, so hanging under the inactive tile doesn't end
        // the loop early. The limit of 200 frames stops it if the grass stays on.
        while (grass->activeSelf() && frames < 200) {
            // Read before the step, so it ends up holding the cutoff of the last frame in which
            // the grass was still on.
            lastCutoff = Cutoff();
            runtime.StepFrames(1, kFrame);
            ++frames;
            EXPECT_NEAR(grass->transform().position().y, before - 0.5f, tolerance);
        }
        EXPECT_NEAR(frames * kFrame, 0.62, 0.02);
        EXPECT_NEAR(lastCutoff, 0.69, 0.01);
        EXPECT_FLOAT_EQ(tuft->_shrinkAnimTime, 1.0f);
        // Clears this case's objects and gives the removal a frame, so the next pass starts with
        // its own player and tile.
        engine::Destroy(character);
        engine::Destroy(object);
        engine::Destroy(tileObject);
        runtime.StepFrames(1, kFrame);
    }
}

}  // namespace

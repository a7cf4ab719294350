/*
 * Checks how CameraShake drives a noise component: a shake sets amplitude and frequency at once,
 * then fades them as frames pass. The component under test and the noise are shared through static
 * members, which is why the fixture assigns the noise itself and one test checks that the first
 * instance stays in charge.
 */
#include "game/characters/CameraShake.h"

#include <gtest/gtest.h>

#include "engine/camera/BasicMultiChannelPerlin.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"

namespace {

class CameraShakeTest : public ::testing::Test {
protected:
    // The runtime is declared first among the members, so it already exists when this body creates
    // scene objects.
    CameraShakeTest() {
        auto* object = engine::SceneObject::Create("Main Camera");
        shake = object->AddComponent<CameraShake>();
        shake->_cameraShakeSize = 0.5f;
        shake->_cameraShakeLength = 1.0f;
        noise = engine::SceneObject::Create("Noise")->AddComponent<engine::BasicMultiChannelPerlin>();
        CameraShake::_channelPerlin = noise;
    }

    engine::testing::TestRuntime runtime;
    CameraShake* shake = nullptr;
    engine::BasicMultiChannelPerlin* noise = nullptr;
};

TEST_F(CameraShakeTest, AOneSecondShakeLastsAboutPointThreeEightSecondsAndFadesToNothing) {
    runtime.StepFrames(1);
    CameraShake::Shake(1.0f, 2.0f, 6.0f);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 1.0f);  // size 0.5 x intensity 2
    EXPECT_FLOAT_EQ(noise->frequencyGain, 6.0f);
    // About 0.38 seconds is the full run, so 0.19 is the middle: amplitude falls from 1 to 0.5,
    // and frequency from 6 towards 3, giving 4.5.
    runtime.StepSeconds(0.19, 1.0 / 100.0);
    EXPECT_NEAR(noise->amplitudeGain, 0.5f, 0.05f) << "half way";
    EXPECT_NEAR(noise->frequencyGain, 4.5f, 0.2f) << "three quarters of the start frequency";
    runtime.StepSeconds(0.2, 1.0 / 100.0);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);
    EXPECT_FLOAT_EQ(noise->frequencyGain, 3.0f);
    EXPECT_LE(shake->_shakeDuration, 0.0f);
}

TEST_F(CameraShakeTest, ASecondShakeRestartsWithItsOwnValuesAndALaterShakeNeverClaims) {
    runtime.StepFrames(1);
    CameraShake::Shake(1.0f, 2.0f, 6.0f);
    runtime.StepSeconds(0.2);
    CameraShake::Shake(2.0f, 4.0f, 1.0f);
    EXPECT_FLOAT_EQ(shake->_shakeDuration, 2.0f);
    // Size 0.5 x intensity 4 gives 2, with nothing added from the shake still running.
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 2.0f);
    auto* second = engine::SceneObject::Create("Other")->AddComponent<CameraShake>();
    EXPECT_EQ(CameraShake::_instance.get(), shake);
    (void)second;
}

}  // namespace

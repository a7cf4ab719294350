/*
 * Tests playback sample by sample: sources play simple clips, Mix() pulls a block of stereo frames
 * from the engine, and the values are compared with gains worked out by hand. Pulling frames also
 * moves time on, so the order and length of the Mix() calls decide where each source stands. Two
 * tests step the runtime instead, one without opening a device and one filling a device. Listener
 * volume, listener pause and the device are reached through static calls and act on the whole mix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
constexpr int kRate = 48000;
constexpr float kPi = 3.14159265358979f;

// Interleaved stereo: frame n has its left sample at 2n and its right at 2n + 1. Rms and Peak take
// channel 0 for left or 1 for right, start there and step by two.
struct Buffer {
    std::vector<float> samples;
    float Left(int frame) const { return samples[2 * static_cast<std::size_t>(frame)]; }
    float Right(int frame) const { return samples[2 * static_cast<std::size_t>(frame) + 1]; }
    // Root mean square of one channel.
    float Rms(int channel) const {
        double sum = 0;
        for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += 2) sum += samples[i] * samples[i];
        return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size() / 2)));
    }
    float Peak(int channel) const {
        float peak = 0;
        for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += 2) peak = std::max(peak, std::abs(samples[i]));
        return peak;
    }
};

// Pulls the next frames from the engine's mix. Playing sources advance with each call, so two
// calls in a row give consecutive blocks, not the same one twice.
Buffer Mix(int frames) {
    Buffer b;
    b.samples.resize(static_cast<std::size_t>(frames) * 2);
    AudioSettings::Mix(b.samples.data(), frames);
    return b;
}

class AudioTest : public engine::testing::RuntimeTest {
protected:
    // One second of a constant level: what comes out is the gain.
    AudioClip* Level(float value, int seconds = 1) {
        return AudioClip::Create("level", std::vector<float>(static_cast<std::size_t>(kRate * seconds), value), 1, kRate);
    }
    // One second of a full-scale 1 kHz sine: an RMS of 1/sqrt(2).
    AudioClip* Sine() {
        std::vector<float> s(kRate);
        // 48 samples a cycle, so sample 12 falls on the crest and the measured peak can reach the
        // full amplitude.
        for (int i = 0; i < kRate; ++i) s[static_cast<std::size_t>(i)] = std::sin(2 * kPi * 1000.0f * static_cast<float>(i) / kRate);
        return AudioClip::Create("sine", std::move(s), 1, kRate);
    }
    // Each source gets an object of its own, so it can be placed and disabled apart from the
    // others. The caller still has to start it.
    AudioSource* Source(AudioClip* clip, Vector3 position = {}) {
        auto* object = SceneObject::Create("Source");
        object->transform().position(position);
        auto* source = object->AddComponent<AudioSource>();
        source->clip(clip);
        return source;
    }
};
}  // namespace

TEST_F(AudioTest, SourceVolumeAndPanScaleEachSide) {
    struct Case {
        float volume, pan;
        float left, right;
        const char* why;
    };
    // Pan only lowers the side it moves away from. In the last row 0.5 x 0.8 = 0.4 stays on the
    // left, and the right gets 0.4 x (1 - 0.25) = 0.3.
    const Case cases[] = {
        {1.0f, 0.0f, 0.5f, 0.5f, "centred at full level on both sides"},
        {0.5f, 0.0f, 0.25f, 0.25f, "volume scales both"},
        {1.0f, 0.5f, 0.25f, 0.5f, "half right: the left side halves"},
        {1.0f, -1.0f, 0.5f, 0.0f, "full left"},
        {0.8f, -0.25f, 0.4f, 0.3f, "volume and pan together"},
    };
    AudioSource* source = Source(Level(0.5f));
    for (const Case& c : cases) {
        source->volume(c.volume);
        source->panStereo(c.pan);
        source->Play();
        const Buffer b = Mix(256);
        EXPECT_FLOAT_EQ(b.Left(100), c.left) << c.why;
        EXPECT_FLOAT_EQ(b.Right(100), c.right) << c.why;
    }
}

TEST_F(AudioTest, SineRmsAndPeakFollowTheGain) {
    AudioSource* source = Source(Sine());
    source->volume(0.5f);
    source->Play();
    const Buffer b = Mix(kRate / 2);
    EXPECT_NEAR(b.Rms(0), 0.5f / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(b.Peak(1), 0.5f, 1e-3f);
}

TEST_F(AudioTest, PitchChangesThePlaybackRateWithInterpolation) {
    std::vector<float> ramp(1000);
    // Sample i holds i / 1000, so an output value tells which clip position was read.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
    AudioSource* source = Source(AudioClip::Create("ramp", ramp, 1, kRate));
    source->pitch(0.5f);
    source->Play();
    const Buffer slow = Mix(10);
    EXPECT_FLOAT_EQ(slow.Left(3), 0.0015f) << "frame 3 at half speed reads halfway between samples 1 and 2";
    EXPECT_EQ(source->timeSamples(), 5);

    source->pitch(2.0f);
    // Play() starts again from the beginning: frame 3 at double speed reads sample 6, and ten
    // frames end at 20, not at 25.
    source->Play();
    const Buffer fast = Mix(10);
    EXPECT_FLOAT_EQ(fast.Left(3), 0.006f);
    EXPECT_EQ(source->timeSamples(), 20);

    // 24000 samples at 24000 Hz. Mixing 12000 output frames uses 6000 of them, a quarter of a
    // second either way.
    AudioSource* half = Source(AudioClip::Create("low", std::vector<float>(kRate / 2, 0.1f), 1, kRate / 2));
    half->Play();
    Mix(kRate / 4);
    EXPECT_FLOAT_EQ(half->time(), 0.25f) << "a clip at half the output rate still plays in real time";
}

TEST_F(AudioTest, ClipEndsUnlessItLoops) {
    AudioSource* once = Source(Level(0.5f));
    AudioSource* looping = Source(Level(0.25f));
    looping->loop(true);
    once->Play();
    looping->Play();
    // Stops 100 frames short so the end falls inside the next block. The looping source wraps
    // there and stands at sample 100 after the 200 frames.
    Mix(kRate - 100);
    EXPECT_TRUE(once->isPlaying());
    const Buffer end = Mix(200);
    EXPECT_FLOAT_EQ(end.Left(99), 0.75f);
    EXPECT_FLOAT_EQ(end.Left(100), 0.25f) << "the one-second clip has ended; the looping one plays on";
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->time(), 0.0f);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_NEAR(looping->time(), 100.0f / kRate, 1e-6f);
}

TEST_F(AudioTest, HeadlessFramesAdvanceVoicesWithEngineTime) {
    AudioClip* clip = Level(0.5f);
    AudioSource* source = Source(clip);
    source->Play();
    runtime.StepFrames(1);  // the first frame has no length
    // Mix() is not called here; the runtime's own frames move the voice. The two steps add up to
    // 1.1 s, past the end of the one-second clip.
    runtime.StepSeconds(0.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);
    runtime.StepSeconds(0.6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, DelayedPlayStartsOnTheRightFrame) {
    AudioSource* source = Source(Level(0.5f));
    source->PlayDelayed(0.01f);  // 480 frames
    EXPECT_TRUE(source->isPlaying()) << "waiting counts as playing";
    const Buffer b = Mix(1000);
    EXPECT_EQ(b.Left(479), 0.0f);
    EXPECT_FLOAT_EQ(b.Left(480), 0.5f);
    EXPECT_EQ(source->timeSamples(), 1000 - 480);
}

TEST_F(AudioTest, OneShotsLayerOverTheClipWithoutCountingAsPlaying) {
    AudioSource* source = Source(nullptr);
    source->volume(0.5f);
    source->PlayOneShot(Level(0.4f), 0.5f);
    source->PlayOneShot(Level(0.2f));
    EXPECT_FALSE(source->isPlaying());
    const Buffer b = Mix(64);
    // Each one-shot is clip level x its own scale x source volume: 0.1 + 0.1, with the scale
    // defaulting to 1 in the second.
    EXPECT_FLOAT_EQ(b.Right(10), 0.4f * 0.5f * 0.5f + 0.2f * 0.5f);
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[AudioSource] PlayOneShot: PlayOneShot was called with a null AudioClip."));
    source->Stop();
    EXPECT_EQ(Mix(64).Left(10), 0.0f) << "stop silences one-shots too";
}

TEST_F(AudioTest, PauseHoldsThePositionAndMuteKeepsTime) {
    AudioSource* source = Source(Level(0.5f));
    source->Play();
    Mix(100);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Mix(100).Left(50), 0.0f);
    EXPECT_EQ(source->timeSamples(), 100);
    // Playback resumes at sample 100, where the pause held it, and the muted block takes it to
    // 200.
    source->UnPause();
    source->mute(true);
    EXPECT_EQ(Mix(100).Left(50), 0.0f);
    EXPECT_EQ(source->timeSamples(), 200) << "a muted source goes on playing";
}

TEST_F(AudioTest, ListenerVolumeAndPauseApplyToEverySource) {
    AudioSource* a = Source(Level(0.5f));
    AudioSource* b = Source(Level(0.25f));
    a->Play();
    b->Play();
    AudioListener::volume(0.5f);
    // (0.5 + 0.25) x 0.5 is 0.375; the test creates no listener component, yet the volume applies.
    EXPECT_FLOAT_EQ(Mix(16).Left(8), 0.375f);
    AudioListener::pause(true);
    EXPECT_EQ(Mix(16).Left(8), 0.0f);
    // Still 16 after the second block: the listener's pause halts the sources rather than just
    // silencing them.
    EXPECT_EQ(a->timeSamples(), 16);
}

TEST_F(AudioTest, DisablingASourceStopsIt) {
    AudioSource* source = Source(Level(0.5f));
    source->Play();
    source->enabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Mix(16).Left(8), 0.0f);
}

TEST_F(AudioTest, PositionalSoundRollsOffAndPansAroundTheListener) {
    struct Case {
        AudioRolloffMode mode;
        float blend, minDistance, maxDistance;
        Vector3 position;
        float left, right;
        const char* why;
    };
    // Expected values are the clip's 0.5 times the distance gain: 1 / 10 gives 0.05, 1 / 4 gives
    // 0.125 on one side, and linear at 10 of 20 gives 0.25.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 1, 1, 500, {0, 0, 10}, 0.05f, 0.05f, "min / distance ahead of the listener"},
        {AudioRolloffMode::Logarithmic, 1, 1, 500, {0, 0, 0.5f}, 0.5f, 0.5f, "inside the minimum distance"},
        {AudioRolloffMode::Logarithmic, 1, 1, 100, {0, 0, 1000}, 0.005f, 0.005f, "held at its value at the maximum distance"},
        {AudioRolloffMode::Linear, 1, 0, 20, {0, 0, -10}, 0.25f, 0.25f, "halfway from min to max behind"},
        {AudioRolloffMode::Linear, 1, 0, 20, {0, 0, 30}, 0.0f, 0.0f, "silent beyond the maximum"},
        {AudioRolloffMode::Logarithmic, 1, 1, 500, {4, 0, 0}, 0.0f, 0.125f, "to the right: right only"},
        {AudioRolloffMode::Logarithmic, 0.5f, 1, 500, {0, 0, 10}, 0.275f, 0.275f, "half blend: 0.5 + 0.5 x 0.1"},
        {AudioRolloffMode::Logarithmic, 0, 1, 500, {0, 0, 100}, 0.5f, 0.5f, "a flat sound ignores distance"},
    };
    auto* listener = SceneObject::Create("Listener")->AddComponent<AudioListener>();
    AudioClip* clip = Level(0.5f);
    for (const Case& c : cases) {
        AudioSource* source = Source(clip, c.position);
        source->rolloffMode(c.mode);
        source->spatialBlend(c.blend);
        source->minDistance(c.minDistance);
        source->maxDistance(c.maxDistance);
        source->Play();
        const Buffer b = Mix(32);
        EXPECT_NEAR(b.Left(16), c.left, 1e-6f) << c.why;
        EXPECT_NEAR(b.Right(16), c.right, 1e-6f) << c.why;
        // Ends this round's sound, which would otherwise add to the next round's sum.
        source->enabled(false);
    }
    // After a half turn about Y the world's +X lies on the listener's left. The next source sets
    // only its blend, so 0.125 also rests on the default rolloff giving 1/4 at distance 4.
    listener->transform().rotation(Quaternion::Euler(0, 180, 0));
    AudioSource* right = Source(clip, {4, 0, 0});
    right->spatialBlend(1);
    right->Play();
    const Buffer turned = Mix(32);
    EXPECT_NEAR(turned.Left(16), 0.125f, 1e-6f) << "the listener turned round hears it on the left";
    EXPECT_NEAR(turned.Right(16), 0.0f, 1e-6f);
}

TEST_F(AudioTest, SecondListenerWarnsOnce) {
    SceneObject::Create("A")->AddComponent<AudioListener>();
    SceneObject::Create("B")->AddComponent<AudioListener>();
    SceneObject::Create("C")->AddComponent<AudioListener>();
    EXPECT_TRUE(Log::HasCaptured(LogType::Warning,
                                 "[AudioListener] OnEnable: There are 2 audio listeners in the scene. Please ensure there is always "
                                 "exactly one audio listener in the scene."));
    // The third listener must add no message of its own.
    EXPECT_EQ(Log::Captured().size(), 1u);
}

TEST_F(AudioTest, SumIsClipped) {
    for (int i = 0; i < 3; ++i) Source(Level(0.5f))->Play();
    EXPECT_FLOAT_EQ(Mix(8).Left(4), 1.0f);
}

TEST_F(AudioTest, DummyDeviceIsKeptFilledByTheFrame) {
    if (!AudioSettings::OpenDevice()) GTEST_SKIP() << "no SDL audio here, not even the dummy driver";
    Source(Level(0.5f))->Play();
    runtime.StepFrames(2);
    // The test calls no Mix() itself: two runtime frames are expected to have queued this much.
    EXPECT_GT(AudioSettings::dspTime(), 0.09) << "about a tenth of a second is queued";
    AudioSettings::CloseDevice();
    EXPECT_FALSE(AudioSettings::deviceOpen());
}

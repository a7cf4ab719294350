/*
 * Tests the mixer's group tree through its output: a source plays a constant level through a
 * group, and the level that comes out of the mix gives the product of the volumes on the way up to
 * Master. Tests change volumes in decibels through exposed parameter names and mix again. The
 * remaining tests read parameters back, look up groups by path, load the shipped mixer and feed in
 * broken JSON, without listening to the output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
// -6.0206 dB halves the amplitude.
const float kHalfDb = 20.0f * std::log10(0.5f);

class AudioMixerTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        mixer = AudioMixer::Create("Test");
        sfx = mixer->AddGroup("SFX", *mixer->master());
        gui = mixer->AddGroup("GUI", *sfx, -6.0f);
        game = mixer->AddGroup("Game", *sfx);
        mixer->ExposeVolume("MasterVolume", *mixer->master());
        mixer->ExposeVolume("SFXMaster", *sfx);
        mixer->ExposeVolume("SFXGUIVolume", *gui);
        mixer->ExposeVolume("SFXGameVolume", *game);
        // A constant 0.8 makes the output 0.8 times the total gain, whichever frame is read. The
        // clip holds 48000 samples and each Heard() mixes just 32 frames, so it doesn't run out
        // during a test.
        AudioClip* clip = AudioClip::Create("level", std::vector<float>(48000, 0.8f), 1, 48000);
        source = SceneObject::Create("Source")->AddComponent<AudioSource>();
        source->clip(clip);
        source->outputAudioMixerGroup(game);
        source->Play();
    }

    // Mixes 32 stereo frames into 64 interleaved floats and returns index 20, the left side of
    // frame 10. Each call also moves the source on.
    float Heard() {
        std::vector<float> out(64);
        AudioSettings::Mix(out.data(), 32);
        return out[20];
    }

    AudioMixer* mixer = nullptr;
    AudioMixerGroup *sfx = nullptr, *gui = nullptr, *game = nullptr;
    AudioSource* source = nullptr;
};
}  // namespace

TEST_F(AudioMixerTest, GroupVolumesMultiplyDownTheTree) {
    struct Case {
        float master, sfxDb, gameDb;
        float heard;
        const char* why;
    };
    // -80 dB has to mean true silence: converted plainly it would leave 0.8 x 0.0001 = 0.00008,
    // more than the tolerance of 0.00001. The last row gives 1.6 before clipping.
    const Case cases[] = {
        {0, 0, 0, 0.8f, "0 dB everywhere passes the level through"},
        {0, 0, kHalfDb, 0.4f, "the group's own volume"},
        {kHalfDb, kHalfDb, 0, 0.2f, "master and the parent both halve"},
        {0, -80, 0, 0.0f, "-80 dB on a parent silences its children"},
        {0, 0, 6.0206f, 1.0f, "boosts are allowed; the output clips"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer->SetFloat("MasterVolume", c.master));
        ASSERT_TRUE(mixer->SetFloat("SFXMaster", c.sfxDb));
        ASSERT_TRUE(mixer->SetFloat("SFXGameVolume", c.gameDb));
        EXPECT_NEAR(Heard(), c.heard, 1e-5f) << c.why;
    }
}

TEST_F(AudioMixerTest, SourceVolumeAndGroupGainCombine) {
    source->volume(0.5f);
    mixer->SetFloat("SFXGameVolume", kHalfDb);
    EXPECT_NEAR(Heard(), 0.2f, 1e-5f);
    // The new group applies to a source that is already playing. The Game group's half gain drops
    // out and -6 dB gives about 0.2005, which the tolerance still tells apart from the 0.2 above.
    source->outputAudioMixerGroup(gui);
    EXPECT_NEAR(Heard(), 0.4f * std::pow(10.0f, -6.0f / 20.0f), 1e-5f) << "the GUI group's authored -6 dB";
}

TEST_F(AudioMixerTest, ParametersReadBackAndClearToTheAuthoredVolume) {
    float value = 123;
    EXPECT_TRUE(mixer->GetFloat("SFXGUIVolume", value));
    EXPECT_FLOAT_EQ(value, -6.0f);
    mixer->SetFloat("SFXGUIVolume", -200.0f);
    mixer->GetFloat("SFXGUIVolume", value);
    EXPECT_FLOAT_EQ(value, -80.0f) << "clamped to silence";
    // Clearing goes back to the -6 dB passed to AddGroup, not to 0.
    EXPECT_TRUE(mixer->ClearFloat("SFXGUIVolume"));
    mixer->GetFloat("SFXGUIVolume", value);
    EXPECT_FLOAT_EQ(value, -6.0f);

    value = 123;
    EXPECT_FALSE(mixer->SetFloat("Nope", 0));
    EXPECT_FALSE(mixer->GetFloat("Nope", value));
    EXPECT_FLOAT_EQ(value, 123) << "an unknown parameter leaves the value alone";
    EXPECT_FALSE(mixer->ClearFloat("Nope"));
}

TEST_F(AudioMixerTest, GroupsAreFoundByTheirPathTail) {
    EXPECT_EQ(gui->path(), "Master/SFX/GUI");
    EXPECT_EQ(mixer->FindMatchingGroups("SFX/GUI"), std::vector<AudioMixerGroup*>{gui});
    EXPECT_EQ(mixer->FindMatchingGroups("Master"), std::vector<AudioMixerGroup*>{mixer->master()});
    EXPECT_TRUE(mixer->FindMatchingGroups("FX/GUI").empty()) << "only whole names match";
}

TEST_F(AudioMixerTest, ShippedMixerExposesTheGameChannels) {
    AudioMixer* shipped = AudioMixer::Load("Main");
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(AudioMixer::Load("Main"), shipped) << "loaded once";
    for (const char* name : {"MasterVolume", "MusicMasterVolume", "SFXMaster", "SFXGUIVolume", "SFXGameVolume", "Music1Volume",
                             "Music2Volume"}) {
        // Starts at 1 so that a call which returned true without writing would not pass for 0 dB.
        float value = 1;
        EXPECT_TRUE(shipped->GetFloat(name, value)) << name;
        EXPECT_FLOAT_EQ(value, 0) << name;
    }
    EXPECT_EQ(shipped->FindMatchingGroups("SFX/Game").size(), 1u);
}

TEST_F(AudioMixerTest, BrokenDescriptionsAreRefusedWithTheirFile) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"groups": {"name": "Master"}, "exposed": {"X": "Nowhere"}})",
         "[AudioMixer] FromJson: mem.json: exposed parameter X names no single group"},
        {R"({"groups": {"name": "Root"}})", "[AudioMixer] FromJson: mem.json: the root group must be \"Master\""},
        {R"({"groups": {"name": "Master", "children": [{"volume": 1}]}})", "[AudioMixer] FromJson: mem.json: a group under Master has no name"},
        {R"([1, 2])", "[AudioMixer] FromJson: mem.json: no \"groups\" object"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AudioMixer::FromJson("m", c.json, "mem.json"), nullptr) << c.json;
        EXPECT_TRUE(Log::HasCaptured(LogType::Error, c.error)) << c.error;
    }
    EXPECT_EQ(AudioMixer::FromJson("m", "{", "mem.json"), nullptr);
    EXPECT_EQ(AudioMixer::Load("NoSuchMixer"), nullptr);

    // Groups inside groups far past any real mixer: refused before the recursive walk.
    std::string deep = R"({"groups": {"name": "Master")";
    // Two levels are open before the loop and each round opens two more, so 127 rounds reach the
    // limit of 256. The next bracket is level 257, at column 28 + 127 x 27 + 15 = 3472, the one in
    // the expected error.
    for (int i = 0; i < 20000; ++i) deep += R"(, "children": [{"name": "g")";
    // Closing everything keeps the JSON well formed, leaving depth as the sole reason to refuse
    // it.
    for (int i = 0; i < 20000; ++i) deep += "}]";
    deep += "}}";
    EXPECT_EQ(AudioMixer::FromJson("m", deep, "mem.json"), nullptr);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[AudioMixer] FromJson: mem.json: invalid JSON: line 1, column 3472: "
                                                 "nested deeper than 256 levels"));
}

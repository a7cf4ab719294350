/*
 * Exercises the sound facade from start-up to scene loading, through its calls and through what
 * can be measured outside it: mixer parameters, mixed samples, captured logs and stored
 * preferences. Tests that do not load scene text call Make() to build a facade on the mixer, and
 * StartUp() then steps frames until the queued start-up job has run. The static channel calls act
 * on an instance that is null until then, so that order matters. Engine time advances when a test
 * steps the runtime, which lets fades, delays and voice returns be checked at chosen moments.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/MakeAudioListenerFollowThisOnAwake.h"
#include "presentation/SoundFacade.h"

using engine::LogType;
using engine::SceneObject;
using engine::Vector3;
using TavikEngine::SoundFacade;
using TavikEngine::SoundFacadeSoundEffectInfo;
using Channel = SoundFacade::eVolumeChannels;
using MusicState = SoundFacade::eMusicState;

namespace {

constexpr int kRate = 48000;

// A steady level, so mixed output shows the gains on the sound's way.
engine::AudioClip* Tone(const char* name, float seconds, float level = 0.5f) {
    return engine::AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * kRate), level), 1, kRate);
}

SoundFacadeSoundEffectInfo Group(const char* name, engine::AudioClip* clip, int priority = 0) {
    SoundFacadeSoundEffectInfo group;
    group.soundGroupName = name;
    group.audioClips = {clip};
    group.poolPriority = priority;
    return group;
}

// Gives the level in dB expected at fraction k of a fade, with k from 0 to 1; outside that range
// the square root may get a negative number. At k = 0.5 both curves meet: rising is -80 + 80 *
// 0.866 and falling is -80 * (1 - 0.866), each about -10.72 dB.
float Ease(bool rising, float k) {
    // EaseOutCircle and EaseInCircle at k, mapped onto the fade's dB range.
    return rising ? -80.0f + 80.0f * std::sqrt(1.0f - (k - 1.0f) * (k - 1.0f)) : -80.0f * (1.0f - std::sqrt(1.0f - k * k));
}

class SoundFacadeTest : public engine::testing::RuntimeTest {
protected:
    engine::AudioMixer* mixer = nullptr;
    SoundFacade* facade = nullptr;

    // Takes the first match, so the path must match at least one group: front() on an empty result
    // is undefined. Usable only once `mixer` has been loaded.
    engine::AudioMixerGroup* MixerGroup(const char* path) const { return mixer->FindMatchingGroups(path).front(); }

    // A facade on the game's mixer with a 10-second group "Long" (SFX/Game), a 0.05-second
    // group "Short" (SFX/GUI) and two music groups; `configure` runs before start-up.
    SoundFacade* Make(const std::function<void(SoundFacade&)>& configure = nullptr) {
        mixer = engine::AudioMixer::Load("Main");
        facade = SceneObject::Create("SoundFacade")->AddComponent<SoundFacade>();
        facade->_mixerProject = mixer;
        facade->_mixerGroupMusicTrack1 = MixerGroup("Music/Music1");
        facade->_mixerGroupMusicTrack2 = MixerGroup("Music/Music2");
        facade->_soundEffectGroups = {Group("Long", Tone("Tone10", 10.0f)), Group("Short", Tone("Blip", 0.05f))};
        facade->_soundEffectGroups[0].mixer = MixerGroup("SFX/Game");
        facade->_soundEffectGroups[1].mixer = MixerGroup("SFX/GUI");
        TavikEngine::SoundFacadeMusicInfo a, b;
        a.musicGroupName = "A";
        a.audioClips = {Tone("ThemeA", 10.0f)};
        b.musicGroupName = "B";
        b.audioClips = {Tone("ThemeB", 10.0f)};
        facade->_music = {a, b};
        // Runs last so that it can override any field set above, and before a frame is stepped, so
        // the start-up job sees the changed values.
        if (configure) configure(*facade);
        return facade;
    }

    // Runs frames until the start-up queue has run the facade's job.
    void StartUp() {
        // The limit of ten frames turns a job that does not run into a failed assertion instead of
        // an endless loop. ASSERT_TRUE needs a void function and leaves only this helper, so the
        // calling test carries on after a failure here.
        for (int i = 0; i < 10 && !facade->_pInitialised(); ++i) runtime.StepFrames(1);
        ASSERT_TRUE(facade->_pInitialised());
    }

    float Param(const char* name) const {
        // 999 lies far outside the -80 to 0 dB used in these tests, so a parameter that could not
        // be read is not mistaken for a level.
        float value = 999.0f;
        EXPECT_TRUE(mixer->GetFloat(name, value)) << name;
        return value;
    }

    // The left sample of the next mixed frame.
    static float MixedLevel() {
        // Room for sixteen interleaved stereo frames, so out[0] is the first left sample. The
        // tones hold one level throughout, so it does not matter which sample of a playing clip is
        // looked at.
        std::vector<float> out(2 * 16);
        engine::AudioSettings::Mix(out.data(), 16);
        return out[0];
    }

    std::vector<std::string> ChildNames() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < facade->sceneObject().childCount(); ++i) names.push_back(facade->sceneObject().child(i)->name());
        return names;
    }
};

}  // namespace

// [SECTION] Start-up ---------------------------------------------------------------------

TEST_F(SoundFacadeTest, StartUpJobBuildsVoicePoolsMusicSourcesAndListener) {
    Make();
    EXPECT_EQ(SoundFacade::_pInstance(), nullptr) << "the instance is taken only when the job runs";
    StartUp();
    EXPECT_EQ(SoundFacade::_pInstance(), facade);
    EXPECT_EQ(facade->_pInitialisationState(), InitialisationState::FINISHED);
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Log, "[SoundFacade] Initialising Sound Facade"));
    EXPECT_EQ(facade->sceneObject().scene(), engine::SceneRegistry::keptScene()) << "survives scene changes";

    // The default sizes are 32 one-shot and 16 looping voices. The list follows creation order:
    // both pools, then the music sources, then the listener, 51 children in all.
    std::vector<std::string> expected;
    for (int i = 0; i < 32; ++i) expected.push_back("OneShotSFXPool" + std::to_string(i));
    for (int i = 0; i < 16; ++i) expected.push_back("LoopingSFXPool" + std::to_string(i));
    expected.insert(expected.end(), {"Music1", "Music2", "Listener"});
    EXPECT_EQ(ChildNames(), expected);
    EXPECT_EQ(facade->_pOneShotPool()->unusedCount(), 32);
    EXPECT_EQ(facade->_pLoopingPool()->unusedCount(), 16);
    ASSERT_NE(facade->_pOneShotPool()->element(0)->_pAudioSource(), nullptr);

    for (engine::AudioSource* music : {facade->_pMusicSource1(), facade->_pMusicSource2()}) {
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(music->loop());
        EXPECT_EQ(music->spatialBlend(), 0.0f);
    }
    EXPECT_EQ(facade->_pMusicSource1()->outputAudioMixerGroup(), MixerGroup("Music/Music1"));
    EXPECT_EQ(facade->_pMusicSource2()->outputAudioMixerGroup(), MixerGroup("Music/Music2"));
    EXPECT_EQ(Param("Music1Volume"), -80.0f);
    EXPECT_EQ(Param("Music2Volume"), -80.0f);
    ASSERT_NE(facade->_pListener(), nullptr);
    EXPECT_EQ(facade->_pListener()->sceneObject().name(), "Listener");
}

TEST_F(SoundFacadeTest, StartUpReusesAListenerChildAndLogsMissingMusicGroups) {
    // The small pools keep the expected child list short. With both music groups null the job logs
    // an error for each but still builds the two sources, as the list at the end shows.
    Make([](SoundFacade& f) {
        f._mixerGroupMusicTrack1 = nullptr;
        f._mixerGroupMusicTrack2 = nullptr;
        f._oneShotPoolSize = 2;
        f._loopingPoolSize = 1;
    });
    // Created before the job runs and without an AudioListener, so the job has to adopt this child
    // and give it one. It stays first among the children, and no second "Listener" is appended.
    SceneObject* listener = SceneObject::Create("Listener");
    listener->transform().SetParent(&facade->transform(), false);
    StartUp();
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "[SoundFacade] mixerMusicTrack1 has not been set on SoundFacade"));
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "[SoundFacade] mixerMusicTrack2 has not been set on SoundFacade"));
    EXPECT_EQ(facade->_pListener(), listener->GetComponent<engine::AudioListener>());
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Listener", "OneShotSFXPool0", "OneShotSFXPool1", "LoopingSFXPool0",
                                                      "Music1", "Music2"}));
}

// [SECTION] Channels and saved levels ----------------------------------------------------

TEST_F(SoundFacadeTest, ChannelVolumesReachTheMixerAsDecibels) {
    Make();
    StartUp();
    struct Row {
        Channel channel;
        const char* parameter;
        float volume, stored, decibels;
    };
    // Each decibel value is 20 * log10(stored): 0.5 gives -6.0206 and 0.1 gives -20. The lower
    // clamp of 0.0001 gives -80, while the logarithm of a plain 0 would have no finite value.
    const Row rows[] = {
        {Channel::MASTER, "MasterVolume", 1.0f, 1.0f, 0.0f},
        {Channel::MUSIC_MASTER, "MusicMasterVolume", 0.5f, 0.5f, -6.0206f},
        {Channel::SFX_MASTER, "SFXMaster", 0.1f, 0.1f, -20.0f},
        {Channel::SFX_GUI, "SFXGUIVolume", 0.0f, 0.0001f, -80.0f},  // clamped up to the quietest level
        {Channel::SFX_GAME, "SFXGameVolume", 3.0f, 1.0f, 0.0f},     // clamped down to full
    };
    for (const Row& row : rows) {
        SoundFacade::SetVolumeLevel(row.channel, row.volume);
        EXPECT_FLOAT_EQ(SoundFacade::GetVolumeLevel(row.channel), row.stored) << row.parameter;
        EXPECT_NEAR(Param(row.parameter), row.decibels, 1e-3f) << row.parameter;
    }
}

TEST_F(SoundFacadeTest, MutesSilenceAChannelAndKeepItsVolume) {
    Make();
    StartUp();
    // Not the full level, so that the unmute below can reach -6.0206 dB only if the volume
    // outlived the mute.
    SoundFacade::SetVolumeLevel(Channel::SFX_GUI, 0.5f);
    SoundFacade::UserMuteChannel(Channel::SFX_GUI, true);
    EXPECT_EQ(Param("SFXGUIVolume"), -80.0f);
    EXPECT_TRUE(SoundFacade::IsChannelMutedByUser(Channel::SFX_GUI));
    EXPECT_FLOAT_EQ(SoundFacade::GetVolumeLevel(Channel::SFX_GUI), 0.5f);
    SoundFacade::UserMuteChannel(Channel::SFX_GUI, false);
    EXPECT_NEAR(Param("SFXGUIVolume"), -6.0206f, 1e-3f);

    // Requests are told apart by their source: the channel stays muted until both withdraw.
    int pauseMenu = 0, cutscene = 0;
    // Only the addresses of the two ints matter, as keys that tell the requesters apart. After the
    // pause menu withdraws, the cutscene's request still holds the parameter at -80.
    SoundFacade::RequestMuteChannel(Channel::SFX_GUI, true, &pauseMenu, 0);
    SoundFacade::RequestMuteChannel(Channel::SFX_GUI, true, &cutscene, 0);
    SoundFacade::RequestMuteChannel(Channel::SFX_GUI, false, &pauseMenu, 0);
    EXPECT_EQ(Param("SFXGUIVolume"), -80.0f);
    EXPECT_FALSE(SoundFacade::IsChannelMutedByUser(Channel::SFX_GUI)) << "a requested mute is not the player's";
    SoundFacade::RequestMuteChannel(Channel::SFX_GUI, false, &cutscene, 0);
    EXPECT_NEAR(Param("SFXGUIVolume"), -6.0206f, 1e-3f);
}

TEST_F(SoundFacadeTest, ChannelLevelsScaleTheMixedSoundOfTheirGroups) {
    Make();
    StartUp();
    ASSERT_NE(facade->PlayOneShotSFX("Short"), nullptr);  // a 0.5 tone into SFX/GUI
    // No frame is stepped between the measurements, and the blip is long enough for all of them:
    // four mixes of 16 samples use 64 of its 2400.
    EXPECT_NEAR(MixedLevel(), 0.5f, 1e-4f);
    SoundFacade::SetVolumeLevel(Channel::SFX_GUI, 0.5f);
    EXPECT_NEAR(MixedLevel(), 0.25f, 1e-4f);
    SoundFacade::SetVolumeLevel(Channel::MASTER, 0.5f);
    EXPECT_NEAR(MixedLevel(), 0.125f, 1e-4f) << "the master channel scales every group below it";
    SoundFacade::UserMuteChannel(Channel::SFX_MASTER, true);
    // An exact 0 means that a muted channel is mixed as true silence. A plain -80 dB gain of
    // 0.0001 would still leave 0.5 * 0.5 * 0.5 * 0.0001 = 0.0000125.
    EXPECT_EQ(MixedLevel(), 0.0f);
}

TEST_F(SoundFacadeTest, ChannelOperationsNeedAnInstanceWithAMixerAndAValidChannel) {
    Make([](SoundFacade& f) { f._mixerProject = nullptr; });
    SoundFacade::SetVolumeLevel(Channel::MASTER, 0.5f);
    EXPECT_EQ(SoundFacade::GetVolumeLevel(Channel::MASTER), 0.0f) << "no instance before start-up";
    StartUp();
    SoundFacade::UserMuteChannel(Channel::MASTER, true);
    EXPECT_FALSE(SoundFacade::IsChannelMutedByUser(Channel::MASTER)) << "no mixer";
    EXPECT_EQ(SoundFacade::GetVolumeLevel(Channel::MASTER), 0.0f);

    facade->_mixerProject = mixer;
    SoundFacade::SetVolumeLevel(Channel::NUM_CHANNELS, 0.5f);  // the count is not a channel
    SoundFacade::SetVolumeLevel(static_cast<Channel>(-1), 0.5f);
    SoundFacade::RequestMuteChannel(Channel::NUM_CHANNELS, true, this);
    // A level that was set cannot read as 0, because stored levels are clamped to at least 0.0001.
    // So 0 marks a read that found no valid channel, no instance or no mixer.
    EXPECT_EQ(SoundFacade::GetVolumeLevel(Channel::NUM_CHANNELS), 0.0f);
    SoundFacade::SetVolumeLevel(Channel::MASTER, std::nanf(""));
    // 1.0 is the starting level, so this also shows that the 0.5 sent before start-up was dropped
    // rather than kept for later.
    EXPECT_EQ(SoundFacade::GetVolumeLevel(Channel::MASTER), 1.0f) << "NaN is ignored";
}

TEST_F(SoundFacadeTest, SavedLevelsLoadOnlyWithSaveLevels) {
    for (const bool saveLevels : {false, true}) {
        SCOPED_TRACE(saveLevels ? "_saveLevels on" : "_saveLevels off");
        engine::Statics::ResetAll();
        // The number in a key is the channel's value; sfv_ keys hold volumes and sfm_ keys hold
        // mutes as 0 or 1. Here 1 is the music master, 2 the effects master and 3 the GUI effects.
        engine::Prefs::SetFloat("sfv_1", 0.5f);
        engine::Prefs::SetInt("sfm_2", 1);
        engine::Prefs::SetInt("sfm_3", 0);
        Make([saveLevels](SoundFacade& f) { f._saveLevels = saveLevels; });
        StartUp();
        if (saveLevels) {
            EXPECT_FLOAT_EQ(SoundFacade::GetVolumeLevel(Channel::MUSIC_MASTER), 0.5f);
            EXPECT_NEAR(Param("MusicMasterVolume"), -6.0206f, 1e-3f);
            EXPECT_TRUE(SoundFacade::IsChannelMutedByUser(Channel::SFX_MASTER));
            EXPECT_EQ(Param("SFXMaster"), -80.0f);
            EXPECT_NEAR(Param("SFXGUIVolume"), 0.0f, 1e-6f) << "a stored 0 unmutes";
        } else {
            EXPECT_FLOAT_EQ(SoundFacade::GetVolumeLevel(Channel::MUSIC_MASTER), 1.0f);
            EXPECT_FALSE(SoundFacade::IsChannelMutedByUser(Channel::SFX_MASTER));
            EXPECT_EQ(Param("SFXMaster"), 0.0f) << "the mixer keeps its authored level";
        }
        SoundFacade::SetVolumeLevel(Channel::MASTER, 0.25f);
        engine::DestroyImmediate(&facade->sceneObject());
        EXPECT_EQ(SoundFacade::_pInstance(), nullptr);
        EXPECT_EQ(engine::Prefs::HasKey("sfv_0"), saveLevels);
        // The test touches no level or mute of channel 4, so this key shows that saving also
        // covers channels that did not change.
        EXPECT_EQ(engine::Prefs::HasKey("sfm_4"), saveLevels);
        if (saveLevels) {
            EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("sfv_0"), 0.25f);
            EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("sfv_1"), 0.5f);
            EXPECT_EQ(engine::Prefs::GetInt("sfm_2"), 1);
            EXPECT_EQ(engine::Prefs::GetInt("sfm_4"), 0);
        }
    }
}

TEST_F(SoundFacadeTest, AFacadeThatCouldNotLoadTheLevelsLeavesTheSavedOnesAlone) {
    const std::function<void(SoundFacade&)> cases[] = {
        [](SoundFacade&) {},                                      // destroyed before its job ran
        [](SoundFacade& f) { f._mixerProject = nullptr; },        // no mixer to load them into
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        engine::Statics::ResetAll();
        // Both values differ from what a facade starts with. Saving its starting levels on
        // destruction would replace the 0.3 with 1.0 and the mute with 0.
        engine::Prefs::SetFloat("sfv_0", 0.3f);
        engine::Prefs::SetInt("sfm_0", 1);
        Make([&](SoundFacade& f) {
            f._saveLevels = true;
            cases[i](f);
        });
        // Case 0 skips start-up, so its object is destroyed before the job has run. Case 1 runs
        // the job but has no mixer.
        if (i == 1) StartUp();
        engine::DestroyImmediate(&facade->sceneObject());
        EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("sfv_0"), 0.3f);
        EXPECT_EQ(engine::Prefs::GetInt("sfm_0"), 1);
        EXPECT_FALSE(engine::Prefs::HasKey("sfv_1"));
    }
}

TEST_F(SoundFacadeTest, StoredLevelsThatAreNotFiniteAreIgnored) {
    // Clamping alone would not catch these: NaN compares false with everything, and positive
    // infinity would simply become 1.0, as 3.0 does in the channel test.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (const float value : bad) {
        SCOPED_TRACE(value);
        engine::Statics::ResetAll();
        engine::Prefs::SetFloat("sfv_0", value);
        Make([](SoundFacade& f) { f._saveLevels = true; });
        StartUp();
        EXPECT_FLOAT_EQ(SoundFacade::GetVolumeLevel(Channel::MASTER), 1.0f);
        SoundFacade::SetVolumeLevel(Channel::MASTER, 0.5f);
        SoundFacade::SetVolumeLevel(Channel::MASTER, value);
        EXPECT_FLOAT_EQ(SoundFacade::GetVolumeLevel(Channel::MASTER), 0.5f) << "a direct call is ignored too";
        engine::DestroyImmediate(&facade->sceneObject());
    }
}

TEST_F(SoundFacadeTest, LevelsAreWrittenAsTheyChangeAndNotAfterTheQuitTimeCommit) {
    const std::string file = runtime.dataFolder() + "/prefs.sqlite";
    ASSERT_TRUE(engine::Prefs::Open(file));
    Make([](SoundFacade& f) { f._saveLevels = true; });
    StartUp();
    EXPECT_FALSE(engine::Prefs::HasKey("sfv_2")) << "loading writes nothing";
    SoundFacade::SetVolumeLevel(Channel::SFX_MASTER, 0.4f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("sfv_2"), 0.4f);
    SoundFacade::UserMuteChannel(Channel::SFX_GUI, true);
    EXPECT_EQ(engine::Prefs::GetInt("sfm_3"), 1);

    runtime.Quit();  // commits and closes the store
    // The facade outlives the store here. A save on destruction would put sfv_2 back into the
    // closed store, and the next check rules that out.
    engine::DestroyImmediate(&facade->sceneObject());
    EXPECT_FALSE(engine::Prefs::HasKey("sfv_2")) << "nothing written into the closed store";

    engine::Statics::ResetAll();  // the next run
    ASSERT_TRUE(engine::Prefs::Open(file));
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("sfv_2"), 0.4f);
    EXPECT_EQ(engine::Prefs::GetInt("sfm_3"), 1);
    // The default of -1 tells a stored 0 from an absent key. The master's mute was not changed in
    // this test, yet its 0 reached the file.
    EXPECT_EQ(engine::Prefs::GetInt("sfm_0", -1), 0);
}

TEST_F(SoundFacadeTest, EffectRequestsBeforeStartUpAreSkippedWithOneWarning) {
    Make();
    engine::Log::ClearCaptured();
    EXPECT_EQ(facade->PlayOneShotSFX("Long"), nullptr);
    EXPECT_EQ(facade->PlayOneShotSFX("Short", Vector3(1, 2, 3)), nullptr);
    int warnings = 0;
    for (const auto& entry : engine::Log::Captured()) {
        EXPECT_NE(entry.type, LogType::Error) << entry.message;
        if (entry.type == LogType::Warning) ++warnings;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Warning,
                                         "[SoundFacade] Sound request before the facade has initialised; skipped: Long"));
    StartUp();
    EXPECT_NE(facade->PlayOneShotSFX("Long"), nullptr);
}

// [SECTION] Sound-effect requests --------------------------------------------------------

TEST_F(SoundFacadeTest, RequestsForUnknownGroupsOrBehavioursGetNoVoice) {
    Make();
    StartUp();
    EXPECT_EQ(facade->PlayOneShotSFX("Nope"), nullptr);
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "[SoundFacade] No SFX with Group ID Key: Nope"));
    EXPECT_EQ(facade->PlayLoopingSFX("Nope", Vector3(1, 2, 3)), nullptr);
    // An unknown behaviour name throws, where an unknown group returns null. The name has to be
    // checked before a voice is taken, or the exception would leave that voice marked as used.
    EXPECT_THROW((void)facade->PlayOneShotSFX("Long", 0.0f, nullptr, {}, "NoSuchBehaviour"), std::invalid_argument);
    EXPECT_EQ(facade->_pOneShotPool()->usedCount(), 0) << "no voice was touched";
}

TEST_F(SoundFacadeTest, AFreshPoolHandsOutItsLastVoiceFirstAndReusesAReturnedOne) {
    Make();
    StartUp();
    std::vector<std::string> finished;
    engine::AudioSource* first = facade->PlayOneShotSFX(
        "Short", 0.0f, [&](const SoundFacadeSoundEffectInfo& group) { finished.push_back(group.soundGroupName); });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sceneObject().name(), "OneShotSFXPool31");
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->clip()->name(), "Blip");
    // The free voices form a stack filled from 0 to 31, so requests take 31, then 30.
    EXPECT_EQ(facade->PlayOneShotSFX("Long")->sceneObject().name(), "OneShotSFXPool30");

    // 0.2 seconds outlasts the 0.05-second blip but not the 10-second tone, so one voice is back
    // and one is still used.
    runtime.StepSeconds(0.2);
    EXPECT_EQ(finished, (std::vector<std::string>{"Short"})) << "called once, with the group";
    EXPECT_EQ(facade->_pOneShotPool()->usedCount(), 1);
    EXPECT_EQ(facade->PlayOneShotSFX("Short"), first) << "the returned voice is on top of the free stack";
}

TEST_F(SoundFacadeTest, AFullPoolGivesTheOldestLowestPriorityVoiceToAMoreImportantRequest) {
    Make([](SoundFacade& f) {
        f._soundEffectGroups.push_back(Group("Mid", Tone("Mid", 10.0f), 1));
        f._soundEffectGroups.push_back(Group("High", Tone("High", 10.0f), 2));
        f._soundEffectGroups[0].poolPriority = 0;  // "Long" is the least important
    });
    StartUp();
    auto* pool = facade->_pOneShotPool();
    bool firstLongFinished = false;
    facade->PlayOneShotSFX("Mid");  // voice 31, the oldest
    engine::AudioSource* oldestLong = facade->PlayOneShotSFX("Long", 0.0f, [&](const SoundFacadeSoundEffectInfo&) { firstLongFinished = true; });
    // One Mid and one Long are playing, so 30 more Longs fill the 32 voices exactly. Voice 31 has
    // Mid, voice 30 the oldest Long and voice 29 the next oldest.
    for (int i = 0; i < 30; ++i) ASSERT_NE(facade->PlayOneShotSFX("Long"), nullptr);
    ASSERT_EQ(pool->unusedCount(), 0);

    engine::Log::ClearCaptured();
    EXPECT_EQ(facade->PlayOneShotSFX("Long"), nullptr) << "an equal priority takes over nothing";
    EXPECT_TRUE(engine::Log::Captured().empty()) << "one-shots fail silently";

    engine::AudioSource* taken = facade->PlayOneShotSFX("Mid");
    EXPECT_EQ(taken, oldestLong) << "the oldest voice of the lowest priority";
    EXPECT_EQ(taken->clip()->name(), "Mid");
    // Voices 31 and 30 both play Mid by now. Taking voice 29 shows that the lowest priority is
    // sought first and age decides only among equals, since voice 31 has played longer.
    EXPECT_EQ(facade->PlayOneShotSFX("High")->sceneObject().name(), "OneShotSFXPool29") << "the next oldest lowest";
    EXPECT_EQ(pool->usedCount(), 32);

    // Stopping everything and stepping frames lets callbacks that are still attached run, so a
    // false flag means the first Long's callback was discarded at the takeover and is not merely
    // waiting.
    facade->_pOneShotPool()->StopAll();
    runtime.StepFrames(2);
    EXPECT_FALSE(firstLongFinished) << "a taken-over voice drops its requester's callback";
}

TEST_F(SoundFacadeTest, AnExhaustedLoopingPoolSaysSo) {
    Make([](SoundFacade& f) { f._loopingPoolSize = 1; });
    StartUp();
    engine::AudioSource* loop = facade->PlayLoopingSFX("Short", 0.0f, nullptr, "engine");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->loop());
    // The second request has the same priority as the playing voice, so it cannot take it over. A
    // full one-shot pool returns null silently; this one logs an error as well.
    EXPECT_EQ(facade->PlayLoopingSFX("Short"), nullptr);
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "[SoundFacade] No free elements!"));

    runtime.StepSeconds(0.3);
    EXPECT_TRUE(loop->isPlaying()) << "a looping voice completes only after a stop";
    facade->StopAllLoopingAudioByTag("engine");
    runtime.StepFrames(1);
    EXPECT_EQ(facade->_pLoopingPool()->unusedCount(), 1);
}

TEST_F(SoundFacadeTest, ADelayedVoiceStartsOnUnscaledTimeOrReturnsUnplayedWhenStopped) {
    Make();
    StartUp();
    engine::Time::timeScale(0.0f);  // a paused game still plays its sounds
    engine::AudioSource* delayed = facade->PlayOneShotSFX("Long", 0.5f);
    ASSERT_NE(delayed, nullptr);
    EXPECT_FALSE(delayed->isPlaying());
    // 0.4 seconds stays short of the 0.5-second delay and the further 0.2 passes it. With the time
    // scale at 0, a delay on scaled time would stand still and the voice would not start.
    runtime.StepSeconds(0.4);
    EXPECT_FALSE(delayed->isPlaying());
    runtime.StepSeconds(0.2);
    EXPECT_TRUE(delayed->isPlaying());

    bool completed = false;
    engine::AudioSource* stopped =
        facade->PlayOneShotSFX("Long", 1.0f, [&](const SoundFacadeSoundEffectInfo&) { completed = true; }, "later");
    facade->_pOneShotPool()->StopAllByTag("later");
    runtime.StepFrames(1);
    // Stopping a voice that is still waiting counts as completion: its callback runs and it
    // returns to the pool without having played.
    EXPECT_TRUE(completed);
    EXPECT_EQ(facade->_pOneShotPool()->usedCount(), 1) << "only the first voice still plays";
    // Runs past the full one-second delay, so a start still pending after the stop would show.
    runtime.StepSeconds(1.2);
    EXPECT_FALSE(stopped->isPlaying()) << "it never started";
}

TEST_F(SoundFacadeTest, VoicesFollowTheirTransformAfterEveryFrame) {
    Make();
    StartUp();
    SceneObject* guest = SceneObject::Create("Guest");
    guest->transform().position(Vector3(1, 2, 3));
    engine::AudioSource* voice = facade->PlayOneShotSFX("Long", &guest->transform());
    EXPECT_EQ(voice->transform().position(), Vector3(1, 2, 3)) << "placed at once";
    EXPECT_EQ(facade->PlayOneShotSFX("Long", Vector3(7, 0, 7))->transform().position(), Vector3(7, 0, 7));

    guest->transform().position(Vector3(5, 0, 0));
    runtime.StepFrames(1);
    EXPECT_EQ(voice->transform().position(), Vector3(5, 0, 0));
    // The voice outlives its target, so following has to cope with a transform that is gone: the
    // voice keeps the last position it copied.
    engine::DestroyImmediate(guest);
    runtime.StepFrames(1);
    EXPECT_EQ(voice->transform().position(), Vector3(5, 0, 0)) << "stays where its target was";
}

TEST_F(SoundFacadeTest, TryPlayOneShotNeedsALiveFacadeAndPlacesTheVoiceAtItsTarget) {
    SceneObject* guest = SceneObject::Create("Guest");
    guest->transform().position(Vector3(1, 2, 3));
    SoundFacade::TryPlayOneShotSFX("Long", &guest->transform());  // no facade yet: nothing, and no harm

    Make();
    StartUp();
    SoundFacade::TryPlayOneShotSFX("Long", &guest->transform());
    engine::AudioSource* voice = facade->GetPlayingAudioSourceByClipName("Tone10");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->transform().position(), Vector3(1, 2, 3));
    guest->transform().position(Vector3(5, 0, 0));
    runtime.StepFrames(1);
    EXPECT_EQ(voice->transform().position(), Vector3(5, 0, 0)) << "follows its target";

    SoundFacade::TryPlayOneShotSFX("Short");
    engine::AudioSource* blip = facade->GetPlayingAudioSourceByClipName("Blip");
    ASSERT_NE(blip, nullptr);
    EXPECT_EQ(blip->transform().position(), Vector3::zero()) << "no target: the origin";
}

namespace {
// Moves its object after every LateUpdate, as a camera rig would in the draw pass.
class LateMover : public engine::Behaviour {
public:
    void OnGUI() override { transform().position(transform().position() + Vector3(0, 0, 1)); }
};
}  // namespace

TEST_F(SoundFacadeTest, TheListenerCopiesItsFollowTransformAtTheEndOfEveryFrame) {
    Make();
    StartUp();
    SceneObject* camera = SceneObject::Create("Camera");
    camera->AddComponent<TavikEngine::MakeAudioListenerFollowThisOnAwake>();
    EXPECT_EQ(SoundFacade::_pAudioListenerFollowTransform(), &camera->transform());
    camera->transform().SetPositionAndRotation(Vector3(0, 10, -5), engine::Quaternion::Euler(30, 0, 0));
    camera->AddComponent<LateMover>();
    runtime.StepFrames(1);
    const engine::Transform& listener = facade->_pListener()->transform();
    // The camera was placed at z = -5 and OnGUI moved it by 1 within this frame. A copy taken in
    // LateUpdate would have left the listener at -5.
    EXPECT_EQ(listener.position(), Vector3(0, 10, -4)) << "includes the move made after LateUpdate";
    EXPECT_TRUE(engine::Quaternion::Angle(listener.rotation(), camera->transform().rotation()) < 0.01f);
}

// [SECTION] Queries ----------------------------------------------------------------------

TEST_F(SoundFacadeTest, QueriesFindPlayingVoicesOneShotsFirst) {
    Make();
    StartUp();
    engine::AudioSource* looping = facade->PlayLoopingSFX("Long", 0.0f, nullptr, "rain");
    std::vector<engine::Ref<engine::AudioSource>> list{facade->_pMusicSource1()};  // left from an earlier call
    facade->GetAllPlayingAudioSourcesByTag("rain", list);
    ASSERT_EQ(list.size(), 1u) << "earlier contents go even when no one-shot plays";
    EXPECT_EQ(list[0].get(), looping);

    // The one-shot starts after the looping voice but is still found first, so the order comes
    // from the pools and not from age.
    engine::AudioSource* oneShot = facade->PlayOneShotSFX("Long", 0.0f, nullptr, "rain");
    EXPECT_EQ(facade->GetPlayingAudioSourceByTag("rain"), oneShot);
    EXPECT_EQ(facade->GetPlayingAudioSourceByClipName("Tone10"), oneShot);
    EXPECT_EQ(facade->GetPlayingAudioSourceByTag("snow"), nullptr);
    facade->GetAllPlayingAudioSourcesByClipName("Tone10", list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].get(), oneShot);
    EXPECT_EQ(list[1].get(), looping);

    facade->StopLoopingAudioByAudioSource(looping);
    runtime.StepFrames(1);
    EXPECT_EQ(facade->_pLoopingPool()->usedCount(), 0);
}

TEST_F(SoundFacadeTest, ThePoolReportListsFreeAndPlayingVoicesOnce) {
    Make([](SoundFacade& f) { f._oneShotPoolSize = 3; });
    StartUp();
    facade->PlayOneShotSFX("Long");
    facade->_debugReportPoolStatus = true;
    runtime.StepFrames(2);
    const std::string report =
        "[SoundFacade] Unused Elements\nOneShotSFXPool0\nOneShotSFXPool1\n\n\nUsed Elements\nOneShotSFXPool2\n";
    int reports = 0;
    // The comparison is on the whole message. Two frames have run and one report is expected, so
    // setting the flag asks for a single report, not one per frame.
    for (const auto& entry : engine::Log::Captured()) reports += entry.message == report ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

// [SECTION] Music and fades --------------------------------------------------------------

TEST_F(SoundFacadeTest, MusicStartsOnTheSilentTrackAndCrossFadesOverUnscaledTime) {
    Make();
    StartUp();
    engine::AudioSource* one = facade->_pMusicSource1();
    engine::AudioSource* two = facade->_pMusicSource2();
    facade->PlayMusic("Nope");
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "[SoundFacade] No Music with Group ID Key: Nope"));

    facade->PlayMusic("A");
    EXPECT_EQ(facade->_pCurrentMusicState(), MusicState::TRACK1);
    EXPECT_TRUE(one->isPlaying());
    EXPECT_EQ(one->clip()->name(), "ThemeA");
    EXPECT_EQ(Param("Music1Volume"), 0.0f);
    EXPECT_EQ(Param("Music2Volume"), -80.0f);
    facade->PlayMusic("A", 1.0f);
    EXPECT_FALSE(facade->_pIsMusicFading()) << "the current group again changes nothing";

    engine::Time::timeScale(0.0f);
    facade->PlayMusic("B", 1.0f);
    EXPECT_EQ(facade->_pCurrentMusicState(), MusicState::TRACK2);
    EXPECT_EQ(two->clip()->name(), "ThemeB");
    EXPECT_TRUE(two->isPlaying());
    // 30 frames are half of the one-second fade, which makes a frame 1/60 second. Both tracks
    // should then be near -10.72 dB; a frame more or less would shift either by about 0.77 dB, far
    // beyond the tolerance of 0.05.
    runtime.StepFrames(30);  // half way
    EXPECT_NEAR(Param("Music1Volume"), Ease(false, 0.5f), 0.05f);
    EXPECT_NEAR(Param("Music2Volume"), Ease(true, 0.5f), 0.05f);
    EXPECT_TRUE(one->isPlaying());
    runtime.StepSeconds(0.6);
    EXPECT_EQ(Param("Music1Volume"), -80.0f);
    EXPECT_EQ(Param("Music2Volume"), 0.0f);
    EXPECT_FALSE(one->isPlaying());
    EXPECT_FALSE(facade->_pIsMusicFading());

    // The time scale is still 0 here, so the fade-out too has to run on unscaled time.
    facade->FadeMusicOut(0.5f);
    runtime.StepSeconds(0.6);
    EXPECT_EQ(Param("Music2Volume"), -80.0f);
    EXPECT_FALSE(two->isPlaying());
    EXPECT_EQ(facade->_pCurrentMusicGroup(), nullptr);
    EXPECT_EQ(facade->_pCurrentMusicState(), MusicState::NONE);
}

TEST_F(SoundFacadeTest, MusicWithoutAFadeSwitchesAtOnce) {
    Make();
    StartUp();
    facade->PlayMusic("A");
    facade->PlayMusic("B", -1.0f);  // a negative time would be a fade that never ends
    // No frame is stepped after start-up in this test, so the changes checked here have to happen
    // inside the calls themselves.
    EXPECT_FALSE(facade->_pIsMusicFading());
    EXPECT_EQ(facade->_pCurrentMusicState(), MusicState::TRACK2);
    EXPECT_FALSE(facade->_pMusicSource1()->isPlaying());
    EXPECT_EQ(facade->_pMusicSource1()->volume(), 0.0f);
    EXPECT_EQ(Param("Music1Volume"), -80.0f);
    EXPECT_EQ(Param("Music2Volume"), 0.0f);
    // The third argument forces a restart; without it a request for the current group is ignored,
    // as the cross-fade test shows.
    facade->PlayMusic("B", 0.0f, true);
    EXPECT_EQ(facade->_pCurrentMusicState(), MusicState::TRACK1) << "a retrigger moves to the other track";
    facade->FadeMusicOut(0.0f);
    EXPECT_FALSE(facade->_pMusicSource1()->isPlaying());
    EXPECT_EQ(Param("Music1Volume"), -80.0f);
    EXPECT_EQ(facade->_pCurrentMusicState(), MusicState::NONE);
}

TEST_F(SoundFacadeTest, GameEffectsFadeOutAndResetWhenTheActiveSceneChanges) {
    Make();
    StartUp();
    engine::Time::timeScale(0.0f);
    // The reset on a scene change is on unless turned off: this call leaves the second argument
    // out, and the later one passes false.
    facade->FadeGameSFXOut(1.0f);
    runtime.StepFrames(30);
    EXPECT_NEAR(Param("SFXGameVolume"), Ease(false, 0.5f), 0.05f);
    runtime.StepSeconds(0.6);
    EXPECT_EQ(Param("SFXGameVolume"), -80.0f);
    EXPECT_FALSE(facade->_pIsGameSfxFading());

    // Making a new scene active is what triggers the reset. The fade had already ended at -80 dB,
    // so the 0 dB checked next cannot come from the fade.
    engine::SceneRegistry::SetActive(engine::SceneRegistry::CreateScene("Next"));
    EXPECT_EQ(Param("SFXGameVolume"), 0.0f);

    facade->FadeGameSFXOut(0.0f, false);
    EXPECT_EQ(Param("SFXGameVolume"), -80.0f);
    engine::SceneRegistry::SetActive(engine::SceneRegistry::CreateScene("Later"));
    EXPECT_EQ(Param("SFXGameVolume"), -80.0f) << "no reset asked for";
}

// [SECTION] Scene data -------------------------------------------------------------------

TEST_F(SoundFacadeTest, SceneDataSetsGroupsClipsAndMixerGroupsByPath) {
    // An asset name for a mixer group is the mixer's name, a colon and the group's path. These
    // paths leave out the root group Master, though path() on the loaded group includes it.
    const char* scene = R"({"objects": [{"name": "Sound", "components": [{"type": "TavikEngine.SoundFacade", "fields": {
        "_mixerProject": {"asset": "Main"},
        "_mixerGroupMusicTrack1": {"asset": "Main:Music/Music1"},
        "_mixerGroupMusicTrack2": {"asset": "Main:Music/Music2"},
        "_soundEffectGroups": [{"soundGroupName": "Press", "audioClips": [{"asset": "Press"}],
                                "mixer": {"asset": "Main:SFX/GUI"}, "poolPriority": 2, "volume": 0.5, "rolloffMode": 1}],
        "_music": [{"musicGroupName": "Theme", "resourceLoadedAudioClips": ["Kiss"]}]}}]}]})";
    ASSERT_NE(engine::SceneManager::LoadSceneFromText("Sounds", scene), nullptr);
    // Make() is not used here, so the fixture's pointers are filled by hand; StartUp() reads
    // `facade`.
    facade = engine::FindObjectOfType<SoundFacade>();
    mixer = engine::AudioMixer::Load("Main");
    ASSERT_NE(facade, nullptr);
    StartUp();
    engine::AudioSource* press = facade->PlayOneShotSFX("Press");
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->clip(), engine::AudioClip::Load("Press"));
    EXPECT_EQ(press->outputAudioMixerGroup()->path(), "Master/SFX/GUI");
    EXPECT_EQ(press->volume(), 0.5f);
    EXPECT_EQ(press->pitch(), 1.0f) << "fields left out keep their defaults";
    EXPECT_EQ(press->rolloffMode(), engine::AudioRolloffMode::Linear);
    EXPECT_EQ(facade->_soundEffectGroups[0].poolPriority, 2);
    facade->PlayMusic("Theme");
    ASSERT_NE(facade->_pMusicSource1()->clip(), nullptr);
    // This group has no audioClips entry and names its clip as a resource instead, so the clip has
    // to be loaded by that name.
    EXPECT_EQ(facade->_pMusicSource1()->clip()->name(), "Kiss");
    EXPECT_EQ(engine::Resources::Load<engine::AudioClip>("Kiss"), engine::AudioClip::Load("Kiss"));
}

TEST_F(SoundFacadeTest, BadSoundReferencesInSceneDataAreErrorsNamingThePlace) {
    struct Row {
        const char* group;
        const char* error;
    };
    // The common start of the expected errors is the path to the one group in the text. A row that
    // fails on a field goes on with a dot and the field's name; the last row is wrong as a whole,
    // so its text follows the index directly.
    const std::string place = "Sounds (scene text): objects[0].components[0].fields._soundEffectGroups[0]";
    const Row rows[] = {
        {R"({"audioClips": [{"asset": "NoSuchSound"}]})", ".audioClips[0]: no AudioClip 'NoSuchSound'"},
        {R"({"mixer": {"asset": "Main:Nowhere"}})", ".mixer: no AudioMixerGroup 'Main:Nowhere'"},
        {R"({"mixer": {"asset": "Main"}})", ".mixer: no AudioMixerGroup 'Main'"},  // a mixer, not a group
        {R"({"bogus": 1})", ".bogus: 'TavikEngine.SoundFacadeSoundEffectInfo' has no field 'bogus'"},
        {R"("Press")", ": expected an object of field values, got a string"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.group);
        engine::Log::ClearCaptured();
        const std::string scene = std::string(R"({"objects": [{"name": "Sound", "components": [{"type": "TavikEngine.SoundFacade",
            "fields": {"_soundEffectGroups": [)") + row.group + "]}}]}]}";
        // One bad reference makes the whole load return null instead of giving a scene with a gap
        // in it.
        EXPECT_EQ(engine::SceneManager::LoadSceneFromText("Sounds", scene), nullptr);
        EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, place + row.error));
    }
    engine::Log::ClearCaptured();
    // A resource name may not climb out of its folder with `..`: the path is rejected for its
    // form, with a message of its own, rather than looked up and not found.
    EXPECT_EQ(engine::Resources::Load<engine::AudioClip>("../sounds/Press"), nullptr);
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "[Resources] Load: invalid resource path '../sounds/Press'"));
}

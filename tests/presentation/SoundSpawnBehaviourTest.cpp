/*
 * Plays sounds through a facade and checks what the behaviour named in each request makes of it: a
 * new voice, the voice already playing for that group, or none. The fixture starts a facade with
 * two groups, Play sends it one request, and Voices counts the pool voices in use. Behaviours are
 * shared objects in a static table looked up by name, so registering one affects later lookups,
 * while a voice already using the old object keeps it. The clips last ten seconds, far longer than
 * the tests step time, so a voice ends only when a test stops it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/SoundFacade.h"
#include "presentation/SoundSpawnBehaviourBase.h"

using TavikEngine::SoundFacade;
using TavikEngine::SoundSpawnBehaviourBase;
using Creation = SoundSpawnBehaviourBase::CREATION_BEHAVIOUR;

namespace {

constexpr int kRate = 48000;

// Fills a mono clip with a constant level of 0.5; ten seconds make 10 * 48000 = 480000 samples.
// The content does not matter here, only the length.
engine::AudioClip* Tone(const char* name, float seconds) {
    return engine::AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.5f), 1, kRate);
}

// Modifies a playing voice of its group or gets none; counts its hooks.
class AlwaysModify : public SoundSpawnBehaviourBase {
public:
    // The table is searched by this name, so it must match the text given to Find and to Play.
    [[nodiscard]] std::string _pBehaviourName() const override { return "AlwaysModify"; }
    [[nodiscard]] Creation _pCreationBehaviour() const override { return Creation::ALWAYS_MODIFY; }
    [[nodiscard]] bool _pRetrigger() const override { return false; }
    void OnSoundPlay(engine::AudioSource&) override { ++plays; }
    void OnSoundContinue(engine::AudioSource&) override { ++continues; }
    // Puts a new object in the table on each call, so both counters of the registered object start
    // again at zero.
    static void Register() { Store(std::make_shared<AlwaysModify>()); }
    // Needs an earlier Register: the result of Find is dereferenced unchecked, and the cast holds
    // only while the entry of this name is an AlwaysModify.
    static AlwaysModify& Registered() { return static_cast<AlwaysModify&>(*Find("AlwaysModify")); }
    int plays = 0;
    int continues = 0;
};

class SpawnBehaviours : public engine::testing::RuntimeTest {
protected:
    SoundFacade* facade = nullptr;

    // A started facade with a 10-second group "Hum" of one clip and "Mix" of two.
    void SetUp() override {
        facade = engine::SceneObject::Create("SoundFacade")->AddComponent<SoundFacade>();
        TavikEngine::SoundFacadeSoundEffectInfo hum, mix;
        hum.soundGroupName = "Hum";
        hum.audioClips = {Tone("Hum", 10.0f)};
        mix.soundGroupName = "Mix";
        mix.audioClips = {Tone("MixA", 10.0f), Tone("MixB", 10.0f)};
        facade->_soundEffectGroups = {hum, mix};
        // Start-up may take several frames. The loop ends as soon as the facade is ready, and the
        // bound of ten makes a facade that never gets ready fail the assertion below instead of
        // hanging.
        for (int i = 0; i < 10 && !facade->_pInitialised(); ++i) runtime.StepFrames(1);
        ASSERT_TRUE(facade->_pInitialised());
        AlwaysModify::Register();
    }

    // Puts the delay last, unlike the facade, so that most tests can leave it out. Returns the
    // voice that was made or reused, or null if the request got none.
    engine::AudioSource* Play(const char* group, const char* behaviour, float delay = 0.0f) {
        return facade->PlayOneShotSFX(group, delay, nullptr, {}, behaviour);
    }
    // Pool voices in use now; a request that reuses a voice leaves this number unchanged.
    [[nodiscard]] int Voices() const { return facade->_pOneShotPool()->usedCount(); }
};

}  // namespace

TEST_F(SpawnBehaviours, TheRegistrarRegistersTheFourBehavioursAndReplacesThemWhenRunAgain) {
    struct Row {
        const char* name;
        Creation creation;
        bool retrigger;
    };
    const Row rows[] = {
        {"SoundSpawnBehaviourBase", Creation::CREATE_NEW, true},
        {"SoundSpawnBehaviourRetrigger", Creation::MODIFY_THEN_CREATE_IF_NONE_EXIST, true},
        {"SoundSpawnBehaviourIncreaseExistingVolume", Creation::MODIFY_THEN_CREATE_IF_NONE_EXIST, false},
        {"SoundSpawnBehaviourIncreasePitch", Creation::MODIFY_THEN_CREATE_IF_NONE_EXIST, false},
    };
    // SetUp has already stored AlwaysModify. Without this reset the table would hold five entries
    // and the size check below would fail.
    engine::Statics::ResetAll();
    TavikEngine::SoundSpawnBehaviourRegistrar::Register();
    const auto before = SoundSpawnBehaviourBase::Find("SoundSpawnBehaviourIncreasePitch");
    TavikEngine::SoundSpawnBehaviourRegistrar::Register();
    // Two runs store eight objects, but each name has one place in the table, so four remain.
    EXPECT_EQ(SoundSpawnBehaviourBase::_allBehaviours().size(), 4u);
    EXPECT_NE(SoundSpawnBehaviourBase::Find("SoundSpawnBehaviourIncreasePitch"), before) << "a new object replaces the old";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto behaviour = SoundSpawnBehaviourBase::Find(row.name);
        ASSERT_NE(behaviour, nullptr);
        EXPECT_EQ(behaviour->_pBehaviourName(), row.name);
        EXPECT_EQ(behaviour->_pCreationBehaviour(), row.creation);
        EXPECT_EQ(behaviour->_pRetrigger(), row.retrigger);
    }
    EXPECT_THROW((void)SoundSpawnBehaviourBase::Get("Nope"), std::invalid_argument);
}

TEST_F(SpawnBehaviours, TheBaseBehaviourTakesANewVoiceForEveryRequest) {
    engine::AudioSource* first = Play("Hum", "SoundSpawnBehaviourBase");
    engine::AudioSource* second = Play("Hum", "SoundSpawnBehaviourBase");
    EXPECT_NE(first, second);
    EXPECT_EQ(Voices(), 2);
    EXPECT_TRUE(first->isPlaying() && second->isPlaying());
}

TEST_F(SpawnBehaviours, RetriggerRestartsThePlayingVoiceOfItsGroup) {
    engine::AudioSource* voice = Play("Hum", "SoundSpawnBehaviourRetrigger");
    Play("Mix", "SoundSpawnBehaviourRetrigger");  // another group's voice is no match
    // Moves the voice off its first sample; otherwise the position of 0 expected after the
    // retrigger would prove nothing.
    runtime.StepSeconds(0.5);
    ASSERT_GT(voice->timeSamples(), 0);
    EXPECT_EQ(Play("Hum", "SoundSpawnBehaviourRetrigger"), voice);
    // One voice for each group: the third request reused the Hum voice, so the count stays at two.
    EXPECT_EQ(Voices(), 2);
    EXPECT_EQ(voice->timeSamples(), 0) << "played from the beginning";
    EXPECT_TRUE(voice->isPlaying());
}

TEST_F(SpawnBehaviours, IncreasePitchRaisesThePlayingVoiceInsteadOfTakingAnother) {
    engine::AudioSource* voice = Play("Hum", "SoundSpawnBehaviourIncreasePitch");
    runtime.StepFrames(3);
    // No frame is stepped between this reading and the comparison below, so the position can
    // change only if a request restarts the voice.
    const int position = voice->timeSamples();
    EXPECT_EQ(Play("Hum", "SoundSpawnBehaviourIncreasePitch"), voice);
    EXPECT_EQ(Play("Hum", "SoundSpawnBehaviourIncreasePitch", 0.5f), voice) << "a delay does not hold the continue back";
    EXPECT_EQ(Voices(), 1);
    // The first request only makes the voice and the next two each raise it. That fits a step of
    // 0.1 from a pitch of 1.0; multiplying by 1.1 twice would give 1.21.
    EXPECT_FLOAT_EQ(voice->pitch(), 1.2f);
    EXPECT_EQ(voice->timeSamples(), position) << "not restarted";
    EXPECT_TRUE(voice->isPlaying());

    engine::AudioSource* louder = Play("Mix", "SoundSpawnBehaviourIncreaseExistingVolume");
    // Sets a known level after the voice is made, so the one continue that follows must turn 0.5
    // into 0.6.
    louder->volume(0.5f);
    Play("Mix", "SoundSpawnBehaviourIncreaseExistingVolume");
    EXPECT_FLOAT_EQ(louder->volume(), 0.6f);
}

TEST_F(SpawnBehaviours, AContinuedVoiceKeepsPlayingTheClipItHas) {
    engine::AudioSource* voice = Play("Mix", "SoundSpawnBehaviourIncreasePitch");
    engine::AudioClip* playing = voice->clip();
    // Mix has two clips, so a request may choose the one that is not playing. Repeating it eight
    // times gives such a choice the chance to turn up.
    for (int i = 0; i < 8; ++i) Play("Mix", "SoundSpawnBehaviourIncreasePitch");
    runtime.StepFrames(1);
    EXPECT_EQ(voice->clip(), playing) << "a newly chosen clip would stop the sound";
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_EQ(Voices(), 1);
}

TEST_F(SpawnBehaviours, AlwaysModifyGetsNoVoiceWithoutAPlayingOne) {
    AlwaysModify& behaviour = AlwaysModify::Registered();
    // With nothing playing in the group, ALWAYS_MODIFY has no voice to change and makes none, so
    // callers must expect null.
    EXPECT_EQ(Play("Hum", "AlwaysModify"), nullptr);
    EXPECT_EQ(Voices(), 0);
    engine::AudioSource* voice = Play("Hum", "SoundSpawnBehaviourBase");
    EXPECT_EQ(Play("Hum", "AlwaysModify"), voice);
    // The refused request ran neither hook, and taking over the base behaviour's voice counts as a
    // continue, not as a play.
    EXPECT_EQ(behaviour.continues, 1);
    EXPECT_EQ(behaviour.plays, 0);
}

TEST_F(SpawnBehaviours, AVoiceKeepsItsBehaviourWhenTheTableIsRefilled) {
    engine::AudioSource* voice = Play("Hum", "SoundSpawnBehaviourBase");
    Play("Hum", "AlwaysModify");
    // The continue made AlwaysModify the behaviour of the voice. The cast is valid only if element
    // 31 is the voice just played, so a change to the pool's size or to the order it hands out
    // voices breaks this line.
    AlwaysModify* held = static_cast<AlwaysModify*>(facade->_pOneShotPool()->element(31)->_pSpawnBehaviour());
    AlwaysModify::Register();  // replaces the table's object; the voice still holds the old one
    voice->Stop();
    // The facade takes a stopped voice back into the pool while a frame runs, so the count drops
    // only after this step.
    runtime.StepFrames(1);
    EXPECT_EQ(held->continues, 1);
    EXPECT_EQ(Voices(), 0);
}

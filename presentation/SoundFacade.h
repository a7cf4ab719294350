#pragma once
// The game's one audio service, placed in a scene as a start-up job and kept across scene
// changes. It owns the mixer's five volume channels (kept in the preference store as
// "sfv_<n>" and "sfm_<n>" when _saveLevels is on), two music tracks that cross-fade, and two
// fixed pools of sound-effect voices (one-shot and looping) handed out by sound group name;
// each request names a spawn behaviour (SoundSpawnBehaviourBase.h) that decides whether it
// takes a voice or modifies a playing one. Voices can follow a transform, and the audio
// listener can follow another.
//
// All sound timing (fades, delayed voices) counts the engine's unscaled time, so changes of
// the game's time scale do not stop sound. The game itself mostly calls
// SoundFacade::TryPlayOneShotSFX(group) or TryPlayOneShotSFX(group, transform).

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/BooleanStateRequests.h"
#include "framework/InitialisationObject.h"
#include "presentation/SoundFacadeMusicInfo.h"
#include "presentation/SoundFacadePool.h"
#include "presentation/SoundFacadeSoundEffectInfo.h"

namespace TavikEngine {

class SoundFacade : public InitialisationObject {
public:
    static constexpr const char* LOG_TAG = "[SoundFacade] ";

    /// Silence. [Units: dB]
    static constexpr float VOLUME_DB_MIN = -80.0f;
    /// [Units: dB]
    static constexpr float VOLUME_DB_MAX = 0.0f;
    /// The quietest stored volume; 20 log10 of it is -80 dB.
    static constexpr float VOLUME_SCALAR_MIN = 0.0001f;
    static constexpr float VOLUME_SCALAR_MAX = 1.0f;
    static constexpr const char* MIXER_PARAM_VOL_MASTER = "MasterVolume";
    static constexpr const char* MIXER_PARAM_VOL_MUSIC_MASTER = "MusicMasterVolume";
    static constexpr const char* MIXER_PARAM_VOL_SFX_MASTER = "SFXMaster";
    static constexpr const char* MIXER_PARAM_VOL_SFX_GUI = "SFXGUIVolume";
    static constexpr const char* MIXER_PARAM_VOL_SFX_GAME = "SFXGameVolume";
    static constexpr const char* MIXER_PARAM_VOL_MUSIC1 = "Music1Volume";
    static constexpr const char* MIXER_PARAM_VOL_MUSIC2 = "Music2Volume";
    /// Saved linear volume of channel n: "sfv_" + n, a float.
    static constexpr const char* PREFS_KEY_PREFIX_VOLUME = "sfv_";
    /// Saved user mute of channel n: "sfm_" + n, an int (1 muted, 0 not).
    static constexpr const char* PREFS_KEY_PREFIX_MUTE = "sfm_";
    /// The spawn behaviour requests use unless they name another.
    static constexpr const char* DEFAULT_SPAWN_BEHAVIOUR = "SoundSpawnBehaviourBase";

    /// The volume channels, each driving one exposed mixer parameter.
    enum class eVolumeChannels {
        MASTER = 0,        ///< "MasterVolume"
        MUSIC_MASTER = 1,  ///< "MusicMasterVolume"
        SFX_MASTER = 2,    ///< "SFXMaster"
        SFX_GUI = 3,       ///< "SFXGUIVolume"
        SFX_GAME = 4,      ///< "SFXGameVolume"
        NUM_CHANNELS = 5,  ///< The count; no parameter.
    };
    /// Which music track is, or is becoming, the audible one.
    enum class eMusicState { NONE = 0, TRACK1 = 1, TRACK2 = 2 };

    /// The stored level of one channel.
    class MixerGroupVolume {
    public:
        MixerGroupVolume();
        MixerGroupVolume(const MixerGroupVolume&) = delete;
        MixerGroupVolume& operator=(const MixerGroupVolume&) = delete;

        /// Linear volume. [Limit: 0.0001..1] [Usual: 1]
        float _volume = 1.0f;
        /// Muted by the player (saved).
        bool _userMute = false;
        /// Muted by the standing requests of other code (not saved).
        bool _requestedMute = false;
        /// Mute requests told apart by their source; decides `_requestedMute`.
        BooleanStateRequests _muteRequests;

        [[nodiscard]] bool _pMute() const { return _requestedMute || _userMute; }
    };

    /// A requester's completion callback, given the sound group that finished.
    using DOnSoundCompleted = std::function<void(const SoundFacadeSoundEffectInfo&)>;

    // ---- Editor settings ----
    /// Load the channel levels at initialisation and save them whenever they change.
    bool _saveLevels = false;
    /// The mixer whose exposed parameters are set.
    engine::Ref<engine::AudioMixer> _mixerProject;
    /// Outputs of the two music sources.
    engine::Ref<engine::AudioMixerGroup> _mixerGroupMusicTrack1;
    engine::Ref<engine::AudioMixerGroup> _mixerGroupMusicTrack2;
    /// Voices of the one-shot pool.
    int _oneShotPoolSize = 32;
    /// Voices of the looping pool.
    int _loopingPoolSize = 16;
    /// Music groups.
    std::vector<SoundFacadeMusicInfo> _music;
    /// Sound-effect groups.
    std::vector<SoundFacadeSoundEffectInfo> _soundEffectGroups;
    /// Log the one-shot pool's report once, at the next per-frame step.
    bool _debugReportPoolStatus = false;

    // ---- Statics ----
    /// The facade that initialised last; null before and once it is destroyed.
    [[nodiscard]] static SoundFacade* _pInstance();
    /// An instance exists and is alive.
    [[nodiscard]] static bool _pExists() { return _pInstance() != nullptr; }
    /// The transform the listener copies after every frame; null for none.
    [[nodiscard]] static engine::Transform* _pAudioListenerFollowTransform();
    /// Sets the listener's follow transform (with or without a facade).
    static void MakeAudioListenerTrackTransform(engine::Transform* followTarget);
    /// A one-shot of `soundGroupID` on the live facade, following `followTarget` (null: at
    /// the origin); nothing without a facade, so scenes and tests without sound still run.
    static void TryPlayOneShotSFX(std::string_view soundGroupID, engine::Transform* followTarget = nullptr);

    // The channel operations do nothing (queries give 0 or false) without a live instance
    // with a mixer, and for NUM_CHANNELS or other values out of range.
    /// Stores `volume` clamped to 0.0001..1 and applies the channel. NaN is ignored.
    static void SetVolumeLevel(eVolumeChannels channel, float volume);
    /// The stored linear volume.
    [[nodiscard]] static float GetVolumeLevel(eVolumeChannels channel);
    /// Files (`mute` true) or withdraws (false) `requester`'s request to mute the channel at
    /// `priority`, then applies the channel.
    static void RequestMuteChannel(eVolumeChannels channel, bool mute, const void* requester, int priority = 0);
    /// Sets the player's mute of the channel and applies it.
    static void UserMuteChannel(eVolumeChannels channel, bool mute);
    [[nodiscard]] static bool IsChannelMutedByUser(eVolumeChannels channel);

    // ---- Sound effects ----
    /// Engine unscaled time. [Units: s]
    [[nodiscard]] float _pRealTime() const;
    /// A one-shot of `soundGroupID` at the origin; its audio source, or null (unknown group:
    /// error; pool exhausted: silently; before initialisation: skipped, one warning per
    /// facade). An unregistered `spawnBehaviour` throws.
    engine::AudioSource* PlayOneShotSFX(std::string_view soundGroupID, float delay = 0.0f, DOnSoundCompleted onCompletedAction = nullptr,
                                        std::string_view tagName = {}, std::string_view spawnBehaviour = DEFAULT_SPAWN_BEHAVIOUR);
    /// As above, placed at `location`.
    engine::AudioSource* PlayOneShotSFX(std::string_view soundGroupID, const engine::Vector3& location, float delay = 0.0f,
                                        DOnSoundCompleted onCompletedAction = nullptr, std::string_view tagName = {},
                                        std::string_view spawnBehaviour = DEFAULT_SPAWN_BEHAVIOUR);
    /// As above, placed at `followTarget` and following it after every frame (null: the origin).
    engine::AudioSource* PlayOneShotSFX(std::string_view soundGroupID, engine::Transform* followTarget, float delay = 0.0f,
                                        DOnSoundCompleted onCompletedAction = nullptr, std::string_view tagName = {},
                                        std::string_view spawnBehaviour = DEFAULT_SPAWN_BEHAVIOUR);
    /// The looping forms, from the looping pool; an exhausted pool logs "No free elements!".
    engine::AudioSource* PlayLoopingSFX(std::string_view soundGroupID, float delay = 0.0f, DOnSoundCompleted onCompletedAction = nullptr,
                                        std::string_view tagName = {}, std::string_view spawnBehaviour = DEFAULT_SPAWN_BEHAVIOUR);
    engine::AudioSource* PlayLoopingSFX(std::string_view soundGroupID, const engine::Vector3& location, float delay = 0.0f,
                                        DOnSoundCompleted onCompletedAction = nullptr, std::string_view tagName = {},
                                        std::string_view spawnBehaviour = DEFAULT_SPAWN_BEHAVIOUR);
    engine::AudioSource* PlayLoopingSFX(std::string_view soundGroupID, engine::Transform* followTarget, float delay = 0.0f,
                                        DOnSoundCompleted onCompletedAction = nullptr, std::string_view tagName = {},
                                        std::string_view spawnBehaviour = DEFAULT_SPAWN_BEHAVIOUR);

    // ---- Music and fades ----
    /// Starts music group `soundGroupID` on the silent track, cross-fading over
    /// `crossFadeTime` seconds (0 or less: at once). The current group again does nothing
    /// unless `allowRetrigger`.
    void PlayMusic(std::string_view soundGroupID, float crossFadeTime = 0.0f, bool allowRetrigger = false);
    /// Fades both tracks out over `fadeTime` seconds (0 or less: at once) and forgets the group.
    void FadeMusicOut(float fadeTime);
    /// Fades "SFXGameVolume" to silence over `fadeTime` seconds (0 or less: at once); with
    /// `resetFadeOnActiveSceneChange` the next change of active scene resets it.
    void FadeGameSFXOut(float fadeTime, bool resetFadeOnActiveSceneChange = true);
    /// Ends the game-effects fade and sets "SFXGameVolume" to 0 dB.
    void ResetGameSFXFade();

    // ---- Queries and stopping ----
    /// The audio source of the first playing voice tagged `tagName`, one-shots first; or null.
    [[nodiscard]] engine::AudioSource* GetPlayingAudioSourceByTag(std::string_view tagName) const;
    /// Replaces the list's contents with the playing voices tagged `tagName`, one-shots first.
    void GetAllPlayingAudioSourcesByTag(std::string_view tagName, std::vector<engine::Ref<engine::AudioSource>>& list) const;
    /// As by tag, matching the name of the voice's clip.
    [[nodiscard]] engine::AudioSource* GetPlayingAudioSourceByClipName(std::string_view clipName) const;
    void GetAllPlayingAudioSourcesByClipName(std::string_view clipName, std::vector<engine::Ref<engine::AudioSource>>& list) const;
    void StopAllLoopingAudio();
    void StopAllLoopingAudioByGroupName(std::string_view soundGroupID);
    void StopAllLoopingAudioByClipName(std::string_view clipName);
    void StopAllLoopingAudioByTag(std::string_view tagName);
    void StopAllLoopingAudioByTrackedTransform(const engine::Transform* followTarget);
    /// Stops `source` if it is alive.
    void StopLoopingAudioByAudioSource(const engine::Ref<engine::AudioSource>& source);

    // ---- State, for tools and tests ----
    [[nodiscard]] bool _pInitialised() const { return _initialised; }
    [[nodiscard]] eMusicState _pCurrentMusicState() const { return _currentMusicState; }
    [[nodiscard]] bool _pIsMusicFading() const { return _isMusicFading; }
    [[nodiscard]] bool _pIsGameSfxFading() const { return _isGameSfxFading; }
    [[nodiscard]] const SoundFacadeMusicInfo* _pCurrentMusicGroup() const { return _currentMusicGroup.get(); }
    [[nodiscard]] engine::AudioSource* _pMusicSource1() const { return _asMusic1.get(); }
    [[nodiscard]] engine::AudioSource* _pMusicSource2() const { return _asMusic2.get(); }
    [[nodiscard]] engine::AudioListener* _pListener() const { return _listener.get(); }
    /// Null before initialisation.
    [[nodiscard]] SoundFacadePool* _pOneShotPool() const { return _oneShotPool.get(); }
    [[nodiscard]] SoundFacadePool* _pLoopingPool() const { return _loopingPool.get(); }

protected:
    /// Queues the job, creates the channel records, keeps the object across scene loads and
    /// starts the end-of-frame listener routine.
    void Awake() override;
    /// Leaves the queue. The levels are saved as they change, so nothing is written here: a
    /// facade destroyed after the quit-time commit would write into a closed store.
    void OnDestroy() override;
    /// Saves the levels once more before the store's quit-time commit.
    void OnApplicationQuit() override;
    /// Initialises and finishes within the call.
    void startInitialising() override;
    /// Fades, then the voices of both pools (one-shots first).
    void Update() override;
    /// Voices and the listener follow their targets.
    void LateUpdate() override;

private:
    void Initialise();
    void CreateMusicSources();
    void EnsureListener();
    void FillLookups();
    void LoadLevels();
    void SaveLevels() const;

    engine::AudioSource* PlaySFX(SoundFacadePool* pool, bool isLoop, std::string_view soundGroupID, const engine::Vector3& location,
                                 engine::Transform* followTarget, float delay, DOnSoundCompleted onCompletedAction,
                                 std::string_view tagName, std::string_view spawnBehaviour);

    void StartMusic(engine::AudioSource* source, const SoundFacadeMusicInfo& group);
    void StartMusicFade(float fadeTime);
    void UpdateMusicFade();
    void UpdateGameSfxFade();
    void OnActiveSceneChanged();

    static MixerGroupVolume* Channel(eVolumeChannels channel);
    void ApplyChannel(eVolumeChannels channel);
    static std::string GetMizerGroupNameFromChannelType(eVolumeChannels type);
    static float ConvertLinearScalarToLogarithmicValue(float scalar);
    void SetMixerFloat(const char* parameter, float valueDb);
    [[nodiscard]] float GetMixerFloat(const char* parameter) const;

    void FollowListener();
    engine::Routine ListenerRoutine();

    using NameHash = SoundSpawnBehaviourBase::NameHash;
    std::unordered_map<std::string, std::shared_ptr<const SoundFacadeMusicInfo>, NameHash, std::equal_to<>> _musicLookup;
    std::unordered_map<std::string, std::shared_ptr<const SoundFacadeSoundEffectInfo>, NameHash, std::equal_to<>> _sfxLookup;
    std::array<std::unique_ptr<MixerGroupVolume>, 5> _volumes;

    eMusicState _currentMusicState = eMusicState::NONE;
    engine::Ref<engine::AudioSource> _asMusic1;
    engine::Ref<engine::AudioSource> _asMusic2;
    std::shared_ptr<const SoundFacadeMusicInfo> _currentMusicGroup;
    engine::Ref<engine::AudioListener> _listener;

    bool _isMusicFading = false;
    float _musicFadeStartTime = 0.0f;
    float _musicFadeDuration = 0.0f;
    float _music1FadeStartDB = VOLUME_DB_MIN;
    float _music2FadeStartDB = VOLUME_DB_MIN;

    bool _isGameSfxFading = false;
    float _gameSfxFadeStartTime = 0.0f;
    float _gameSfxFadeDuration = 0.0f;
    float _gameSfxFadeStartDB = VOLUME_DB_MAX;
    engine::EventToken _sceneChangeToken = 0;

    bool _initialised = false;
    bool _warnedNotInitialised = false;
    std::unique_ptr<SoundFacadePool> _oneShotPool;
    std::unique_ptr<SoundFacadePool> _loopingPool;
};

}  // namespace TavikEngine

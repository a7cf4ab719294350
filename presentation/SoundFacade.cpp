// The facade's life, its channels and the listener. Requests and queries are in
// SoundFacadeEffects.cpp, music and fades in SoundFacadeMusic.cpp.
#include "presentation/SoundFacade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "framework/Extensions.h"
#include "presentation/SoundSpawnBehaviourBase.h"

namespace TavikEngine {

using engine::Log;

ISLE_REGISTER_TYPE(SoundFacade, "TavikEngine.SoundFacade") {
    type.Base<InitialisationObject>()
        .Field("_saveLevels", &SoundFacade::_saveLevels)
        .Field("_mixerProject", &SoundFacade::_mixerProject)
        .Field("_mixerGroupMusicTrack1", &SoundFacade::_mixerGroupMusicTrack1)
        .Field("_mixerGroupMusicTrack2", &SoundFacade::_mixerGroupMusicTrack2)
        .Field("_oneShotPoolSize", &SoundFacade::_oneShotPoolSize)
        .Field("_loopingPoolSize", &SoundFacade::_loopingPoolSize)
        .Field("_music", &SoundFacade::_music)
        .Field("_soundEffectGroups", &SoundFacade::_soundEffectGroups)
        .Field("_debugReportPoolStatus", &SoundFacade::_debugReportPoolStatus);
}

namespace {
// The _volumes array in the header has its size written out as 5, so a new channel needs both
// changed together.
constexpr int kChannelCount = static_cast<int>(SoundFacade::eVolumeChannels::NUM_CHANNELS);

struct FacadeStatics {
    engine::Ref<SoundFacade> instance;
    engine::Ref<engine::Transform> listenerFollow;
};

// The statics are built on first use, and the reset callback is registered once with them. When
// engine::Statics runs it, both references are emptied together.
FacadeStatics& Shared() {
    static FacadeStatics statics;
    static const bool registered = engine::Statics::Register([] { statics = {}; });
    (void)registered;
    return statics;
}

std::string Key(const char* prefix, int channel) { return prefix + std::to_string(channel); }
}  // namespace

// [SECTION] Statics ----------------------------------------------------------------------

SoundFacade* SoundFacade::_pInstance() { return Shared().instance.get(); }

void SoundFacade::TryPlayOneShotSFX(std::string_view soundGroupID, engine::Transform* followTarget) {
    if (SoundFacade* sound = _pInstance()) sound->PlayOneShotSFX(soundGroupID, followTarget);
}

engine::Transform* SoundFacade::_pAudioListenerFollowTransform() { return Shared().listenerFollow.get(); }

// The target is kept in the shared statics, not in a facade, so it can be set before one exists
// and outlasts one that is destroyed.
void SoundFacade::MakeAudioListenerTrackTransform(engine::Transform* followTarget) { Shared().listenerFollow = followTarget; }

float SoundFacade::_pRealTime() const { return engine::Time::unscaledTime(); }

// [SECTION] Life -------------------------------------------------------------------------

SoundFacade::MixerGroupVolume::MixerGroupVolume()
    : _muteRequests([this](bool state) { _requestedMute = state; }, [this] { return _requestedMute; }, false) {}

void SoundFacade::Awake() {
    InitialisationObject::Awake();
    // The records must exist before startInitialising runs, because loading the levels writes into
    // them.
    for (auto& volume : _volumes) volume = std::make_unique<MixerGroupVolume>();
    engine::DontDestroyOnLoad(&sceneObject());
    // The routine may run before initialisation; FollowListener returns early while there is no
    // listener.
    StartCoroutine(ListenerRoutine());
}

void SoundFacade::OnDestroy() {
    InitialisationObject::OnDestroy();
    // Token 0 means no subscription. A standing one must go with the object, or the event would
    // keep a handler for a destroyed facade.
    if (_sceneChangeToken != 0) engine::SceneRegistry::activeSceneChanged().Remove(_sceneChangeToken);
    _sceneChangeToken = 0;
}

void SoundFacade::OnApplicationQuit() { SaveLevels(); }

void SoundFacade::startInitialising() {
    if (_currentState == InitialisationState::INITIALISING) return;
    _currentState = InitialisationState::INITIALISING;
    Initialise();
    _currentState = InitialisationState::FINISHED;
}

// The order matters. The instance is published first because LoadLevels uses the static channel
// setters, which find their record through _pInstance(). The flag _initialised is set last,
// because Update and LateUpdate use the pools as soon as it is true.
void SoundFacade::Initialise() {
    Log::Info(std::string(LOG_TAG) + "Initialising Sound Facade");
    Shared().instance = this;
    SoundSpawnBehaviourRegistrar::Register();
    _oneShotPool = std::make_unique<SoundFacadePool>(transform(), _oneShotPoolSize, "OneShot");
    _loopingPool = std::make_unique<SoundFacadePool>(transform(), _loopingPoolSize, "Looping");
    CreateMusicSources();
    EnsureListener();
    if (!_mixerGroupMusicTrack1) Log::Error(std::string(LOG_TAG) + "mixerMusicTrack1 has not been set on SoundFacade");
    if (!_mixerGroupMusicTrack2) Log::Error(std::string(LOG_TAG) + "mixerMusicTrack2 has not been set on SoundFacade");
    FillLookups();
    // Both tracks start silent at -80 dB, whatever level the mixer asset holds for them.
    SetMixerFloat(MIXER_PARAM_VOL_MUSIC1, VOLUME_DB_MIN);
    SetMixerFloat(MIXER_PARAM_VOL_MUSIC2, VOLUME_DB_MIN);
    // Loading happens while _initialised is still false, so the SaveLevels call inside each setter
    // returns at once. Otherwise restoring the mute of channel 0 would write the defaults of
    // channels 1 to 4 over their saved values before those were read.
    if (_saveLevels) LoadLevels();
    _initialised = true;
}

void SoundFacade::CreateMusicSources() {
    auto create = [this](const char* name, engine::AudioMixerGroup* output) {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        object->transform().SetParent(&transform(), false);
        auto* source = object->AddComponent<engine::AudioSource>();
        // A spatial blend of 0 makes the source fully 2D, so music does not change with the
        // listener's position.
        source->spatialBlend(0.0f);
        source->loop(true);
        source->outputAudioMixerGroup(output);
        return source;
    };
    _asMusic1 = create("Music1", _mixerGroupMusicTrack1.get());
    _asMusic2 = create("Music2", _mixerGroupMusicTrack2.get());
}

void SoundFacade::EnsureListener() {
    // A child named "Listener" already placed in the scene is reused, so its own settings are
    // kept; one is created only when none is found.
    engine::Transform* child = transform().Find("Listener");
    engine::SceneObject* object = child != nullptr ? &child->sceneObject() : nullptr;
    if (object == nullptr) {
        object = engine::SceneObject::Create("Listener");
        object->transform().SetParent(&transform(), false);
    }
    _listener = Extensions::EnsureComponent<engine::AudioListener>(*object);
}

// Later duplicates of a name replace earlier ones. The lookups hold their own copies, so the
// voices can keep the group they play whatever becomes of the editor lists.
void SoundFacade::FillLookups() {
    _musicLookup.clear();
    for (const SoundFacadeMusicInfo& group : _music) {
        _musicLookup[group.musicGroupName] = std::make_shared<const SoundFacadeMusicInfo>(group);
    }
    _sfxLookup.clear();
    for (const SoundFacadeSoundEffectInfo& group : _soundEffectGroups) {
        _sfxLookup[group.soundGroupName] = std::make_shared<const SoundFacadeSoundEffectInfo>(group);
    }
}

void SoundFacade::Update() {
    // Both pools are null until Initialise has run.
    if (!_initialised) return;
    if (_debugReportPoolStatus) {
        Log::Info(std::string(LOG_TAG) + _oneShotPool->ReportPools());
        _debugReportPoolStatus = false;
    }
    UpdateMusicFade();
    UpdateGameSfxFade();
    _oneShotPool->UpdateUsedElements();
    _loopingPool->UpdateUsedElements();
}

void SoundFacade::LateUpdate() {
    if (_initialised) {
        _oneShotPool->LateUpdateUsedElements();
        _loopingPool->LateUpdateUsedElements();
    }
    // Outside the check because it needs no pool and tests the listener itself.
    FollowListener();
}

// [SECTION] Saved levels -----------------------------------------------------------------

void SoundFacade::LoadLevels() {
    // A channel without a saved key keeps its default, and its mixer parameter is not touched. For
    // channel 3 the keys are "sfm_3" and "sfv_3".
    for (int n = 0; n < kChannelCount; ++n) {
        const auto channel = static_cast<eVolumeChannels>(n);
        const std::string mute = Key(PREFS_KEY_PREFIX_MUTE, n);
        if (engine::Prefs::HasKey(mute)) UserMuteChannel(channel, engine::Prefs::GetInt(mute) > 0);
        const std::string volume = Key(PREFS_KEY_PREFIX_VOLUME, n);
        if (engine::Prefs::HasKey(volume)) SetVolumeLevel(channel, engine::Prefs::GetFloat(volume));
    }
}

// Written whenever a level changes, so the store's own commits carry them.
// Only a facade that could load the levels saves them: one destroyed before it initialised,
// or one without a mixer, holds the defaults and would overwrite the player's settings.
void SoundFacade::SaveLevels() const {
    if (!_saveLevels || !_initialised || !_mixerProject) return;
    // Each save rewrites all channels, not just the one that changed. Requested mutes are left
    // out, since they belong to running code and not to the player's settings.
    for (int n = 0; n < kChannelCount; ++n) {
        const MixerGroupVolume& record = *_volumes[static_cast<std::size_t>(n)];
        engine::Prefs::SetFloat(Key(PREFS_KEY_PREFIX_VOLUME, n), record._volume);
        engine::Prefs::SetInt(Key(PREFS_KEY_PREFIX_MUTE, n), record._userMute ? 1 : 0);
    }
}

// [SECTION] Channels ---------------------------------------------------------------------

// The channel record of the live instance with a mixer; null otherwise or out of range.
SoundFacade::MixerGroupVolume* SoundFacade::Channel(eVolumeChannels channel) {
    // The channel calls all look up their record here, so a non-null result also tells them that
    // _pInstance() is non-null and the channel is in range.
    SoundFacade* facade = _pInstance();
    const int n = static_cast<int>(channel);
    if (facade == nullptr || !facade->_mixerProject || n < 0 || n >= kChannelCount) return nullptr;
    return facade->_volumes[static_cast<std::size_t>(n)].get();
}

void SoundFacade::SetVolumeLevel(eVolumeChannels channel, float volume) {
    MixerGroupVolume* record = Channel(channel);
    // An infinite level is as meaningless as NaN (a damaged store); clamping it would turn it
    // into full or no volume.
    if (record == nullptr || !std::isfinite(volume)) return;
    // The volume is stored even while the channel is muted; ApplyChannel then keeps sending
    // silence, and the new level is heard once the mute ends.
    record->_volume = std::clamp(volume, VOLUME_SCALAR_MIN, VOLUME_SCALAR_MAX);
    _pInstance()->ApplyChannel(channel);
    _pInstance()->SaveLevels();
}

float SoundFacade::GetVolumeLevel(eVolumeChannels channel) {
    const MixerGroupVolume* record = Channel(channel);
    // Stored volumes are never below 0.0001, so 0 can only mean that no record was found.
    return record != nullptr ? record->_volume : 0.0f;
}

void SoundFacade::RequestMuteChannel(eVolumeChannels channel, bool mute, const void* requester, int priority) {
    MixerGroupVolume* record = Channel(channel);
    if (record == nullptr) return;
    // This must come before ApplyChannel: the request set reports its result through the callback
    // bound in the MixerGroupVolume constructor, which sets the _requestedMute that _pMute()
    // reads.
    record->_muteRequests.RequestState(mute, requester, priority, true);
    _pInstance()->ApplyChannel(channel);
}

void SoundFacade::UserMuteChannel(eVolumeChannels channel, bool mute) {
    MixerGroupVolume* record = Channel(channel);
    if (record == nullptr) return;
    // Independent of the requests: clearing the player's mute leaves the channel silent while a
    // request still holds it muted.
    record->_userMute = mute;
    _pInstance()->ApplyChannel(channel);
    _pInstance()->SaveLevels();
}

bool SoundFacade::IsChannelMutedByUser(eVolumeChannels channel) {
    const MixerGroupVolume* record = Channel(channel);
    return record != nullptr && record->_userMute;
}

// Indexes without a range check, so callers must first have got a record from Channel(). A volume
// of 0.5 sends about -6 dB, and either kind of mute sends -80 dB.
void SoundFacade::ApplyChannel(eVolumeChannels channel) {
    const MixerGroupVolume& record = *_volumes[static_cast<std::size_t>(channel)];
    const float value = record._pMute() ? VOLUME_DB_MIN : ConvertLinearScalarToLogarithmicValue(record._volume);
    // The temporary string lives until the end of this statement, so its c_str() stays valid
    // during the call.
    SetMixerFloat(GetMizerGroupNameFromChannelType(channel).c_str(), value);
}

std::string SoundFacade::GetMizerGroupNameFromChannelType(eVolumeChannels type) {
    switch (type) {
        case eVolumeChannels::MASTER: return MIXER_PARAM_VOL_MASTER;
        case eVolumeChannels::MUSIC_MASTER: return MIXER_PARAM_VOL_MUSIC_MASTER;
        case eVolumeChannels::SFX_MASTER: return MIXER_PARAM_VOL_SFX_MASTER;
        case eVolumeChannels::SFX_GUI: return MIXER_PARAM_VOL_SFX_GUI;
        case eVolumeChannels::SFX_GAME: return MIXER_PARAM_VOL_SFX_GAME;
        // The count has no parameter; it and any stray value end at the empty name below.
        case eVolumeChannels::NUM_CHANNELS: break;
    }
    return {};
}

// Maps 1 to 0 dB, 0.1 to -20 dB and 0.0001 to -80 dB. The scalar must be above 0, as log10(0) is
// minus infinity; the clamp in SetVolumeLevel ensures this for stored volumes.
float SoundFacade::ConvertLinearScalarToLogarithmicValue(float scalar) { return 20.0f * std::log10(scalar); }

// A facade without a mixer keeps working, silently leaving the levels alone.
void SoundFacade::SetMixerFloat(const char* parameter, float valueDb) {
    if (engine::AudioMixer* mixer = _mixerProject.get()) mixer->SetFloat(parameter, valueDb);
}

float SoundFacade::GetMixerFloat(const char* parameter) const {
    // Starts at silence, which is what a facade without a mixer reports.
    float value = VOLUME_DB_MIN;
    if (const engine::AudioMixer* mixer = _mixerProject.get()) mixer->GetFloat(parameter, value);
    return value;
}

// [SECTION] Listener ---------------------------------------------------------------------

void SoundFacade::FollowListener() {
    engine::Transform* target = _pAudioListenerFollowTransform();
    engine::AudioListener* listener = _listener.get();
    // Without a target the listener stays where it last was instead of returning to the origin.
    if (target == nullptr || listener == nullptr) return;
    listener->transform().SetPositionAndRotation(target->position(), target->rotation());
}

// Runs beside LateUpdate so the listener also catches moves made after it (in other
// components' LateUpdate), for as long as the facade lives.
engine::Routine SoundFacade::ListenerRoutine() {
    while (true) {
        // Hands control back to the engine each time round, so the endless loop makes one copy per
        // frame.
        co_await engine::WaitForEndOfFrame();
        FollowListener();
    }
}

}  // namespace TavikEngine

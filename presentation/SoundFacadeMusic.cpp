// Music tracks and the fades of the sound facade. The two tracks take turns: a new group
// starts on the track that is not the audible one, and a cross-fade brings it up while the
// other goes down.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "framework/Easing.h"
#include "presentation/SoundFacade.h"

namespace TavikEngine {

namespace {
// A fading-in track follows the quick-starting curve, a fading-out one the slow-starting one,
// so the sum stays near full level through the cross-fade.
float Rise(float startDb, float time, float duration) {
    // The circular ease-out does most of its work early: at half the duration k is about 0.87, so
    // the level has covered 87% of the way in decibels from startDb to the maximum.
    const float k = Easing::Ease(Easing::EaseType::EaseOutCircle, time, duration, 0.0f, 1.0f);
    return engine::Mathf::Lerp(startDb, SoundFacade::VOLUME_DB_MAX, k);
}

float Fall(float startDb, float time, float duration) {
    // The mirror of Rise: at half the duration k is about 0.13. A track already at the minimum
    // stays there, so the idle track can be passed through here without harm.
    const float k = Easing::Ease(Easing::EaseType::EaseInCircle, time, duration, 0.0f, 1.0f);
    return engine::Mathf::Lerp(startDb, SoundFacade::VOLUME_DB_MIN, k);
}

// Leaves the source at volume 0, so it has to be started again through StartMusic, which restores
// the group's volume.
void Silence(engine::AudioSource* source) {
    if (source == nullptr) return;
    source->volume(0.0f);
    source->Stop();
}
}  // namespace

void SoundFacade::StartMusic(engine::AudioSource* source, const SoundFacadeMusicInfo& group) {
    if (source == nullptr) return;
    // GetClip may choose at random, so starting the same group again can bring a different clip.
    // It gives null for a group without clips.
    source->clip(group.GetClip());
    source->volume(group.volume);
    source->panStereo(group.pan);
    source->Play();
}

// A negative time counts as 0: as a fade duration it would never end.
void SoundFacade::PlayMusic(std::string_view soundGroupID, float crossFadeTime, bool allowRetrigger) {
    auto found = _musicLookup.find(soundGroupID);
    if (found == _musicLookup.end()) {
        engine::Log::Error(std::string(LOG_TAG) + "No Music with Group ID Key: " + std::string(soundGroupID));
        return;
    }
    // Compares the group objects, not the names. A repeated request for the current group leaves
    // the music playing undisturbed unless allowRetrigger is set.
    if (found->second == _currentMusicGroup && !allowRetrigger) return;
    _currentMusicGroup = found->second;
    // From TRACK1 the new group goes to track 2; from TRACK2 or NONE it goes to track 1. The state
    // must still hold its old value here, as it is changed only further down.
    const bool toTrack2 = _currentMusicState == eMusicState::TRACK1;
    engine::AudioSource* rising = toTrack2 ? _asMusic2.get() : _asMusic1.get();
    engine::AudioSource* falling = toTrack2 ? _asMusic1.get() : _asMusic2.get();
    if (crossFadeTime > 0.0f) {
        // The fade starts from the levels the mixer has now, not from the limits, so beginning one
        // in the middle of another causes no jump in level.
        _music1FadeStartDB = GetMixerFloat(MIXER_PARAM_VOL_MUSIC1);
        _music2FadeStartDB = GetMixerFloat(MIXER_PARAM_VOL_MUSIC2);
        _musicFadeStartTime = _pRealTime();
        _musicFadeDuration = crossFadeTime;
        // The state names the track that is to be audible at the end, and it is set at the start
        // because UpdateMusicFade uses it to decide which track rises.
        _currentMusicState = toTrack2 ? eMusicState::TRACK2 : eMusicState::TRACK1;
        StartMusic(rising, *_currentMusicGroup);
        _isMusicFading = true;
        return;
    }
    // At once; a fade in progress goes on toward the new state.
    StartMusic(rising, *_currentMusicGroup);
    Silence(falling);
    SetMixerFloat(toTrack2 ? MIXER_PARAM_VOL_MUSIC1 : MIXER_PARAM_VOL_MUSIC2, VOLUME_DB_MIN);
    SetMixerFloat(toTrack2 ? MIXER_PARAM_VOL_MUSIC2 : MIXER_PARAM_VOL_MUSIC1, VOLUME_DB_MAX);
    _currentMusicState = toTrack2 ? eMusicState::TRACK2 : eMusicState::TRACK1;
}

void SoundFacade::FadeMusicOut(float fadeTime) {
    // A positive time only sets up the fade, and UpdateMusicFade does the work from frame to
    // frame. Zero or less silences both tracks at once.
    if (fadeTime > 0.0f) {
        _music1FadeStartDB = GetMixerFloat(MIXER_PARAM_VOL_MUSIC1);
        _music2FadeStartDB = GetMixerFloat(MIXER_PARAM_VOL_MUSIC2);
        _musicFadeStartTime = _pRealTime();
        _musicFadeDuration = fadeTime;
        // With NONE neither track counts as the target, so UpdateMusicFade lowers both.
        _currentMusicState = eMusicState::NONE;
        _isMusicFading = true;
        return;
    }
    Silence(_asMusic1.get());
    Silence(_asMusic2.get());
    SetMixerFloat(MIXER_PARAM_VOL_MUSIC1, VOLUME_DB_MIN);
    SetMixerFloat(MIXER_PARAM_VOL_MUSIC2, VOLUME_DB_MIN);
    // Forgetting the group lets the same one be started again without allowRetrigger.
    _currentMusicGroup = nullptr;
    _currentMusicState = eMusicState::NONE;
}

void SoundFacade::UpdateMusicFade() {
    if (!_isMusicFading) return;
    const float t = _pRealTime() - _musicFadeStartTime;
    const bool one = _currentMusicState == eMusicState::TRACK1;
    const bool two = _currentMusicState == eMusicState::TRACK2;
    // The duration is above zero here, because a fade is only set up with a positive time. With a
    // duration of 2, a time of 1 gives 0.5 and takes a step, while a time of 2 gives 1 and goes on
    // to the end below.
    if (t / _musicFadeDuration < 1.0f) {
        const float d = _musicFadeDuration;
        SetMixerFloat(MIXER_PARAM_VOL_MUSIC1, one ? Rise(_music1FadeStartDB, t, d) : Fall(_music1FadeStartDB, t, d));
        SetMixerFloat(MIXER_PARAM_VOL_MUSIC2, two ? Rise(_music2FadeStartDB, t, d) : Fall(_music2FadeStartDB, t, d));
        return;
    }
    // Sets the exact end levels, since the last step before this one stopped short of them by an
    // amount that depends on the frame time.
    SetMixerFloat(MIXER_PARAM_VOL_MUSIC1, one ? VOLUME_DB_MAX : VOLUME_DB_MIN);
    SetMixerFloat(MIXER_PARAM_VOL_MUSIC2, two ? VOLUME_DB_MAX : VOLUME_DB_MIN);
    // Sources that are not the target are stopped only now, so they stay audible while they fade.
    if (!one && _asMusic1) _asMusic1->Stop();
    if (!two && _asMusic2) _asMusic2->Stop();
    if (!one && !two) _currentMusicGroup = nullptr;
    _isMusicFading = false;
}

// [SECTION] Game-effects fade ------------------------------------------------------------

void SoundFacade::FadeGameSFXOut(float fadeTime, bool resetFadeOnActiveSceneChange) {
    auto& sceneChanged = engine::SceneRegistry::activeSceneChanged();
    // Drops the handler of an earlier call, so at most one is registered; a token of 0 means none.
    // This also lets a call without the reset flag cancel an earlier request to reset.
    if (_sceneChangeToken != 0) sceneChanged.Remove(_sceneChangeToken);
    _sceneChangeToken = 0;
    if (fadeTime > 0.0f) {
        _gameSfxFadeStartDB = GetMixerFloat(MIXER_PARAM_VOL_SFX_GAME);
        _gameSfxFadeStartTime = _pRealTime();
        _gameSfxFadeDuration = fadeTime;
        _isGameSfxFading = true;
    } else {
        SetMixerFloat(MIXER_PARAM_VOL_SFX_GAME, VOLUME_DB_MIN);
    }
    if (resetFadeOnActiveSceneChange) {
        _sceneChangeToken = sceneChanged.Add([this](engine::Scene*, engine::Scene*) { OnActiveSceneChanged(); });
    }
}

// Works once per request: the handler is removed, so later scene changes leave the level alone
// until FadeGameSFXOut asks for it again.
void SoundFacade::OnActiveSceneChanged() {
    engine::SceneRegistry::activeSceneChanged().Remove(_sceneChangeToken);
    _sceneChangeToken = 0;
    ResetGameSFXFade();
}

void SoundFacade::ResetGameSFXFade() {
    // Must be cleared, or the next UpdateGameSfxFade would pull the level down again.
    _isGameSfxFading = false;
    SetMixerFloat(MIXER_PARAM_VOL_SFX_GAME, VOLUME_DB_MAX);
}

// Sets the parameter directly, whatever level the SFX_GAME channel has stored.
void SoundFacade::UpdateGameSfxFade() {
    if (!_isGameSfxFading) return;
    const float t = _pRealTime() - _gameSfxFadeStartTime;
    if (t / _gameSfxFadeDuration < 1.0f) {
        SetMixerFloat(MIXER_PARAM_VOL_SFX_GAME, Fall(_gameSfxFadeStartDB, t, _gameSfxFadeDuration));
        return;
    }
    // The channel stays at the minimum after the fade, until ResetGameSFXFade raises it.
    SetMixerFloat(MIXER_PARAM_VOL_SFX_GAME, VOLUME_DB_MIN);
    _isGameSfxFading = false;
}

}  // namespace TavikEngine

/*
 * Carries one sound request from loading to its completion callbacks. LoadAudio stores the
 * request, then either lets the current sound continue or sets a start time. UpdateElement polls
 * that time, starts the sound through StartPlaying and runs the callbacks once the source is
 * quiet. _startTime and _startedPlaying together tell waiting from playing, and Stop and OnHijack
 * steer the next step by changing them. With no audio source set, the same steps run silently and
 * the voice still completes.
 */
#include "presentation/SoundFacadePooledElement.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(SoundFacadePooledElement, "TavikEngine.SoundFacadePooledElement") { type.Base<engine::Behaviour>(); }

namespace {
// Sound timing ignores the game's time scale, so pausing the game does not stall sounds.
float Now() { return engine::Time::unscaledTime(); }
}  // namespace

engine::AudioSource* SoundFacadePooledElement::LoadAudio(std::shared_ptr<const SoundFacadeSoundEffectInfo> src, float delay,
                                                         DOnCompleted onCompleted, DOnCompletedBespoke onCompletedBespoke,
                                                         std::string_view tagName,
                                                         std::shared_ptr<SoundSpawnBehaviourBase> soundSpawnBehaviour,
                                                         const engine::Vector3& position, engine::Transform* tf, bool isModified,
                                                         bool isLoop) {
    engine::AudioSource* source = _audioSource.get();
    // Decided before soundSpawnBehaviour is moved from below. A modified request must bring a
    // behaviour, since it is dereferenced here.
    const bool continues = isModified && !soundSpawnBehaviour->_pRetrigger();
    if (source != nullptr) {
        // A new clip would stop the sound that a continued voice must keep playing.
        if (!continues) source->clip(src->GetClip());
        source->outputAudioMixerGroup(src->mixer.get());
        source->loop(isLoop);
    }
    _spawnBehaviour = std::move(soundSpawnBehaviour);
    _tag = tagName;
    _onCompleted = std::move(onCompleted);
    // A modified voice reports to its latest request; the callback of the earlier one is replaced
    // without being run.
    _onCompletedBespoke = std::move(onCompletedBespoke);
    _soundEffectInfo = std::move(src);
    transform().position(position);
    _trackableTransform = tf;
    if (tf != nullptr) transform().position(tf->position());

    if (continues) {
        if (source != nullptr) _spawnBehaviour->OnSoundContinue(*source);
        return source;
    }
    _startTime = Now() + delay;
    _startedPlaying = false;
    // An undelayed sound starts inside this call instead of waiting for the next UpdateElement. A
    // retriggered voice may draw the clip it was already playing, hence the rewind.
    if (delay == 0.0f) {
        if (source != nullptr) source->timeSamples(0);
        StartPlaying();
    }
    return source;
}

void SoundFacadePooledElement::UpdateElement() {
    if (Now() < _startTime) return;
    // A negative start time fails this test, so a voice stopped while waiting drops through to
    // completion instead of starting.
    if (_startTime >= 0.0f && !_startedPlaying) {
        StartPlaying();
        return;
    }
    engine::AudioSource* source = _audioSource.get();
    if (source != nullptr && source->isPlaying()) return;
    // Taken first: the callbacks may load this voice again.
    DOnCompletedBespoke bespoke = std::move(_onCompletedBespoke);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly to keep the
    // callback from running twice.
    _onCompletedBespoke = nullptr;
    DOnCompleted completed = _onCompleted;
    if (bespoke && _soundEffectInfo) bespoke(*_soundEffectInfo);
    if (completed) completed(*this);
}

void SoundFacadePooledElement::LateUpdateElement() {
    if (engine::Transform* target = _trackableTransform.get()) transform().position(target->position());
}

void SoundFacadePooledElement::Stop() {
    if (engine::AudioSource* source = _audioSource.get()) source->Stop();
    // A voice due at 12.5 and stopped at 10 would otherwise still start at 12.5. At -1 the next
    // step passes both time tests and completes it.
    if (!_startedPlaying) _startTime = -1.0f;
}

// The dropped callback is never told of the takeover. LoadAudio has to follow before the next
// UpdateElement, because a start time already past with _startedPlaying false would start the old
// group again.
void SoundFacadePooledElement::OnHijack() {
    if (engine::AudioSource* source = _audioSource.get()) source->Stop();
    _onCompletedBespoke = nullptr;
    _startedPlaying = false;
}

void SoundFacadePooledElement::ApplyGroupSettings() {
    engine::AudioSource* source = _audioSource.get();
    const SoundFacadeSoundEffectInfo* info = _soundEffectInfo.get();
    if (source == nullptr || info == nullptr) return;
    source->volume(info->volume);
    source->panStereo(info->pan);
    source->spatialBlend(info->space);
    source->dopplerLevel(info->dopplerLevel);
    source->spread(info->spread);
    source->reverbZoneMix(info->reverbZoneMix);
    source->rolloffMode(info->rolloffMode);
    source->minDistance(info->minDistance);
    source->maxDistance(info->maxDistance);
    source->pitch(info->pitch);
}

void SoundFacadePooledElement::StartPlaying() {
    // Set even without an audio source, so the next step completes the voice rather than trying to
    // start it again.
    _startedPlaying = true;
    // Comes before OnSoundPlay, so a behaviour can adjust the source without the group's values
    // overwriting its change.
    ApplyGroupSettings();
    engine::AudioSource* source = _audioSource.get();
    if (source == nullptr) return;
    source->Play();
    if (_spawnBehaviour) _spawnBehaviour->OnSoundPlay(*source);
}

}  // namespace TavikEngine

/*
 * Plays clips for one object: a main voice with play, pause and delay states, plus any number of
 * overlapping one-shots. The audio system calls MixInto once per block while the source is
 * enabled. That computes one pair of gains from volume, mixer group, listener and position, then
 * has Render add each voice into the shared buffer or only move it on. Voices keep their own
 * position in clip frames, while pitch is read from the source at every block, so a change bends
 * sounds already playing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
template <typename V>
using Getter = V (AudioSource::*)() const;
template <typename V>
using Setter = void (AudioSource::*)(V);

// Exposes a getter/setter pair by name, for scene data and the inspector.
template <typename V, typename S>
void Expose(TypeBuilder<AudioSource>& type, const char* name, Getter<V> get, S set) {
    type.Property<V>(name, [get](const AudioSource& s) { return (s.*get)(); }, [set](AudioSource& s, const V& v) { (s.*set)(v); });
}

// Gives full gain up to minDistance. With a minimum of 1 and a maximum of 11, a distance of 6
// gives 0.5 in linear mode. The other mode divides, so distance 4 gives 0.25, and past maxDistance
// it holds its last value and does not fall to zero.
float Rolloff(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
    if (distance <= minDistance) return 1.0f;
    if (mode == AudioRolloffMode::Linear) {
        const float span = maxDistance - minDistance;
        return span > 0 ? std::clamp(1.0f - (distance - minDistance) / span, 0.0f, 1.0f) : 0.0f;
    }
    return minDistance / std::min(distance, std::max(minDistance, maxDistance));
}
}  // namespace

ISLE_REGISTER_TYPE(AudioSource, "engine.AudioSource") {
    type.Base<Behaviour>();
    type.Property<Ref<AudioClip>>(
        "clip", [](const AudioSource& s) { return Ref<AudioClip>(s.clip()); }, [](AudioSource& s, const Ref<AudioClip>& v) { s.clip(v.get()); });
    type.Property<Ref<AudioMixerGroup>>(
        "outputAudioMixerGroup", [](const AudioSource& s) { return Ref<AudioMixerGroup>(s.outputAudioMixerGroup()); },
        [](AudioSource& s, const Ref<AudioMixerGroup>& v) { s.outputAudioMixerGroup(v.get()); });
    Expose<bool>(type, "loop", &AudioSource::loop, static_cast<void (AudioSource::*)(bool)>(&AudioSource::loop));
    Expose<float>(type, "volume", &AudioSource::volume, static_cast<void (AudioSource::*)(float)>(&AudioSource::volume));
    Expose<float>(type, "pitch", &AudioSource::pitch, static_cast<void (AudioSource::*)(float)>(&AudioSource::pitch));
    Expose<float>(type, "panStereo", &AudioSource::panStereo, static_cast<void (AudioSource::*)(float)>(&AudioSource::panStereo));
    Expose<float>(type, "spatialBlend", &AudioSource::spatialBlend, static_cast<void (AudioSource::*)(float)>(&AudioSource::spatialBlend));
    Expose<float>(type, "minDistance", &AudioSource::minDistance, static_cast<void (AudioSource::*)(float)>(&AudioSource::minDistance));
    Expose<float>(type, "maxDistance", &AudioSource::maxDistance, static_cast<void (AudioSource::*)(float)>(&AudioSource::maxDistance));
    Expose<AudioRolloffMode>(type, "rolloffMode", &AudioSource::rolloffMode,
                             static_cast<void (AudioSource::*)(AudioRolloffMode)>(&AudioSource::rolloffMode));
    Expose<bool>(type, "playOnAwake", &AudioSource::playOnAwake, static_cast<void (AudioSource::*)(bool)>(&AudioSource::playOnAwake));
    Expose<bool>(type, "mute", &AudioSource::mute, static_cast<void (AudioSource::*)(bool)>(&AudioSource::mute));
    type.Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop).Method("Pause", &AudioSource::Pause);
}

void AudioSource::clip(AudioClip* value) {
    if (_clip.get() == value) return;
    // The main voice still refers to the old clip, so it is stopped before the swap. Stop() also
    // ends the one-shots. Setting the same clip again returns above and interrupts nothing.
    if (isPlaying() || _state == State::Paused) Stop();
    _clip = value;
}

// In these setters NaN keeps the old value, since clamping would let it through into the mix.
void AudioSource::volume(float value) { _volume = std::isnan(value) ? _volume : std::clamp(value, 0.0f, 1.0f); }
void AudioSource::pitch(float value) { _pitch = std::isnan(value) ? _pitch : std::clamp(value, -3.0f, 3.0f); }
void AudioSource::panStereo(float value) { _pan = std::isnan(value) ? _pan : std::clamp(value, -1.0f, 1.0f); }
void AudioSource::spatialBlend(float value) { _spatialBlend = std::isnan(value) ? _spatialBlend : std::clamp(value, 0.0f, 1.0f); }
void AudioSource::minDistance(float value) { _minDistance = std::isnan(value) ? _minDistance : std::max(0.0f, value); }
void AudioSource::maxDistance(float value) { _maxDistance = std::isnan(value) ? _maxDistance : std::max(0.0f, value); }

void AudioSource::Play() { PlayDelayed(0.0f); }

// Restarts the main voice from scratch even if it is already playing, and leaves one-shots alone.
// A delay of 0.5 s at 48000 waits 24000 output frames, and a negative delay counts as none.
void AudioSource::PlayDelayed(float delay) {
    AudioClip* clip = _clip.get();
    if (!clip) return;
    AudioSettings::Install();
    _main = Voice{};
    _main.clip = clip;
    // Backward playback starts on the last frame, so a clip of 100 frames begins at 99. Starting
    // at 0 would end it after one step.
    _main.position = _pitch < 0 ? clip->samples() - 1 : 0.0;
    _main.delayFrames = std::max(0.0, std::round(static_cast<double>(delay) * AudioSettings::outputSampleRate()));
    _state = _main.delayFrames > 0 ? State::Waiting : State::Playing;
}

void AudioSource::Stop() {
    _state = State::Stopped;
    _main.position = 0.0;
    _main.delayFrames = 0.0;
    _oneShots.clear();
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    // Remembers Waiting or Playing, so UnPause() resumes a delayed start with the rest of its
    // delay.
    _pausedFrom = _state;
    _state = State::Paused;
}

void AudioSource::UnPause() {
    if (_state == State::Paused) _state = _pausedFrom;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) {
        Log::Error(std::string(LOG_TAG) + "PlayOneShot: PlayOneShot was called with a null AudioClip.");
        return;
    }
    AudioSettings::Install();
    // Each call gets a voice of its own, so repeated shots overlap. They do not touch _state or
    // the main voice, and a negative scale becomes silence.
    Voice voice;
    voice.clip = clip;
    voice.volumeScale = std::max(0.0f, volumeScale);
    voice.position = _pitch < 0 ? clip->samples() - 1 : 0.0;
    _oneShots.push_back(voice);
}

float AudioSource::time() const {
    const AudioClip* clip = _clip.get();
    return clip ? static_cast<float>(_main.position / clip->frequency()) : 0.0f;
}

void AudioSource::time(float seconds) {
    if (const AudioClip* clip = _clip.get()) timeSamples(static_cast<int>(std::floor(seconds * static_cast<float>(clip->frequency()))));
}

int AudioSource::timeSamples() const { return static_cast<int>(_main.position); }

void AudioSource::timeSamples(int frames) {
    // Held within the clip's frames, so seeking past the end lands on the last frame. An empty
    // clip gives 0.
    if (const AudioClip* clip = _clip.get()) _main.position = std::clamp(frames, 0, std::max(0, clip->samples() - 1));
}

void AudioSource::OnEnable() {
    // Registered before playing, because only sources in the system's list are mixed.
    audio_internal::AddSource(*this);
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    // Stopping also drops the one-shots and any pending delay, so enabling the source again does
    // not resume them.
    Stop();
    audio_internal::RemoveSource(*this);
}

// Computed once per block, so movement and volume changes are heard from the next block on.
// Without a group, the mixer part of the gain is 1.
AudioSource::Gains AudioSource::ComputeGains() const {
    const AudioMixerGroup* group = _output.get();
    float gain = _mute ? 0.0f : _volume * (group ? group->gain() : 1.0f) * AudioListener::volume();
    float pan = _pan;
    if (_spatialBlend > 0) {
        const AudioListener* listener = audio_internal::ActiveListener();
        const Vector3 listenerPosition = listener ? listener->transform().position() : Vector3::zero();
        const Quaternion listenerRotation = listener ? listener->transform().rotation() : Quaternion::identity();
        // Undoing the listener's rotation puts the offset in its own axes, where x points right.
        // For an unrotated listener at the origin, a source at (3, 0, 4) is 5 away and pans to 3 /
        // 5 = 0.6.
        const Vector3 offset = Quaternion::Inverse(listenerRotation) * (transform().position() - listenerPosition);
        const float distance = offset.magnitude();
        // At almost no distance the direction has no meaning, so the sound is centred and the
        // division avoided.
        const float positional = distance > 1e-6f ? std::clamp(offset.x / distance, -1.0f, 1.0f) : 0.0f;
        // Blends between no falloff and full falloff: a blend of 0.25 with a rolloff of 0.5 gives
        // 0.75 + 0.125 = 0.875.
        gain *= (1.0f - _spatialBlend) + _spatialBlend * Rolloff(_rolloff, distance, _minDistance, _maxDistance);
        pan = pan * (1.0f - _spatialBlend) + positional * _spatialBlend;
    }
    // Panning only lowers the far side. A pan of 0.5 gives 0.5 left and 1 right, and the centre
    // leaves both at full gain.
    return {gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)};
}

// Linear interpolation between frames; stereo and wider clips play their first two channels.
void AudioSource::Render(Voice& voice, float* out, int frames, int rate, float pitch, Gains gains) {
    const AudioClip* clip = voice.clip.get();
    if (!clip) {
        voice.done = true;
        return;
    }
    int i = 0;
    // The delay can end inside a block: with 300 frames left of an 800-frame block, sound starts
    // at frame 300, not at the next block.
    if (voice.delayFrames > 0) {
        const int wait = static_cast<int>(std::min<double>(frames, voice.delayFrames));
        voice.delayFrames -= wait;
        i = wait;
    }
    const double length = clip->samples();
    // Clip frames per output frame. A 24000 Hz clip at pitch 1 on a 48000 output moves 0.5 each
    // time, and a negative pitch gives a negative step.
    const double step = static_cast<double>(pitch) * clip->frequency() / rate;
    const int channels = clip->channels();
    const float* data = clip->data().data();
    auto ended = [&] { return voice.position >= length || voice.position < 0; };
    // fmod keeps the sign, so backward loops need the length added: in a clip of 100 frames, -0.5
    // becomes 99.5 and 100.25 becomes 0.25. The fraction is kept so that loops stay in time.
    auto wrap = [&] {
        voice.position = std::fmod(voice.position, length);
        if (voice.position < 0) voice.position += length;
    };
    // Without a buffer the rest of the block is one jump, with the same end and loop rules as the
    // loop below.
    if (!out && i < frames) {
        voice.position += step * (frames - i);
        if (ended()) voice.loop ? wrap() : void(voice.done = true);
        return;
    }
    for (; i < frames; ++i) {
        if (ended()) {
            if (!voice.loop) {
                voice.done = true;
                return;
            }
            wrap();
        }
        const auto index = static_cast<std::size_t>(voice.position);
        const auto frac = static_cast<float>(voice.position - static_cast<double>(index));
        // The last frame blends into the first when looping, so the seam is smooth. Otherwise it
        // blends with itself, which avoids reading past the data.
        const std::size_t next = index + 1 < static_cast<std::size_t>(length) ? index + 1 : (voice.loop ? 0 : index);
        const float* a = data + index * static_cast<std::size_t>(channels);
        const float* b = data + next * static_cast<std::size_t>(channels);
        const float left = a[0] + (b[0] - a[0]) * frac;
        const float right = channels > 1 ? a[1] + (b[1] - a[1]) * frac : left;
        // Adds to what is there, since all sources share the buffer. Mix() clears it beforehand.
        out[2 * i] += left * gains.left;
        out[2 * i + 1] += right * gains.right;
        voice.position += step;
    }
    // Catches a clip that ends exactly with the block, so it counts as finished now and not one
    // block later.
    if (ended() && !voice.loop) voice.done = true;
}

void AudioSource::MixInto(float* out, int frames, int rate) {
    if (AudioListener::pause() || frames <= 0) return;
    const Gains gains = ComputeGains();
    if (isPlaying()) {
        // Copied every block, so switching loop affects a clip that is already playing.
        _main.loop = _loop;
        Render(_main, out, frames, rate, _pitch, gains);
        // Leaves Waiting in the block where the delay runs out. This comes before the end test, so
        // a clip that also finishes in that block ends up Stopped.
        if (_state == State::Waiting && _main.delayFrames <= 0) _state = State::Playing;
        if (_main.done) {  // the clip ended; one-shots play on
            _state = State::Stopped;
            _main = Voice{};
        }
    }
    // Rendered whatever the main voice's state is, each scaled by its own volume. Finished voices
    // are erased only after the loop, because erasing inside it would invalidate the iteration.
    for (Voice& voice : _oneShots) {
        const Gains scaled{gains.left * voice.volumeScale, gains.right * voice.volumeScale};
        Render(voice, out, frames, rate, _pitch, scaled);
    }
    std::erase_if(_oneShots, [](const Voice& v) { return v.done; });
}

}  // namespace engine

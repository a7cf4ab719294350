#pragma once
// A sound emitter on a scene object: plays its clip (and any one-shots) into a mixer group.
//
// Loudness: volume x mixer group gain (the group and its ancestors) x AudioListener::volume,
// times the distance roll-off weighted by spatialBlend. Pan: panStereo, moved towards the
// listener-relative direction by spatialBlend. Pan is a balance: left gain min(1, 1 - pan),
// right gain min(1, 1 + pan), so a centred sound plays at full level on both sides.
// Roll-off between minDistance and maxDistance: Logarithmic min / distance (held at its
// maxDistance value beyond), Linear falling from 1 at min to 0 at max.
// Pitch scales the playback rate (negative plays backwards). Doppler level, spread and reverb
// zone mix are kept for callers but do not change the sound.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource : public Behaviour {
public:
    static constexpr const char* LOG_TAG = "[AudioSource] ";

    AudioSource() = default;

    [[nodiscard]] AudioClip* clip() const { return _clip.get(); }
    /// Sets the clip; a playing clip is stopped first.
    void clip(AudioClip* value);
    [[nodiscard]] AudioMixerGroup* outputAudioMixerGroup() const { return _output.get(); }
    /// Null: straight to the output, at full gain.
    void outputAudioMixerGroup(AudioMixerGroup* value) { _output = value; }
    [[nodiscard]] bool loop() const { return _loop; }
    void loop(bool value) { _loop = value; }
    /// [Limit: 0..1] [Usual: 1]
    [[nodiscard]] float volume() const { return _volume; }
    void volume(float value);
    /// [Limit: -3..3] [Usual: 1]
    [[nodiscard]] float pitch() const { return _pitch; }
    void pitch(float value);
    /// -1 full left .. 1 full right.
    [[nodiscard]] float panStereo() const { return _pan; }
    void panStereo(float value);
    /// 0 flat (2D) .. 1 fully positional (3D).
    [[nodiscard]] float spatialBlend() const { return _spatialBlend; }
    void spatialBlend(float value);
    /// Within this distance the sound is at full level. [Units: m] [Usual: 1]
    [[nodiscard]] float minDistance() const { return _minDistance; }
    void minDistance(float value);
    /// Where roll-off stops (Logarithmic) or reaches silence (Linear). [Units: m] [Usual: 500]
    [[nodiscard]] float maxDistance() const { return _maxDistance; }
    void maxDistance(float value);
    [[nodiscard]] AudioRolloffMode rolloffMode() const { return _rolloff; }
    void rolloffMode(AudioRolloffMode value) { _rolloff = value; }
    [[nodiscard]] float dopplerLevel() const { return _doppler; }
    void dopplerLevel(float value) { _doppler = value; }
    [[nodiscard]] float spread() const { return _spread; }
    void spread(float value) { _spread = value; }
    [[nodiscard]] float reverbZoneMix() const { return _reverbZoneMix; }
    void reverbZoneMix(float value) { _reverbZoneMix = value; }
    /// Starts the clip when the source is enabled.
    [[nodiscard]] bool playOnAwake() const { return _playOnAwake; }
    void playOnAwake(bool value) { _playOnAwake = value; }
    /// Silences the source without stopping it.
    [[nodiscard]] bool mute() const { return _mute; }
    void mute(bool value) { _mute = value; }

    /// Plays the clip from the start (restarting it if it plays). Nothing without a clip.
    void Play();
    /// As Play, after `delay` seconds of audio time.
    void PlayDelayed(float delay);
    /// Stops the clip and every one-shot; the position returns to 0.
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `clip` once over whatever plays, at volume() x `volumeScale`; isPlaying is not affected.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    /// True while the clip plays or waits for its delay (not while paused).
    [[nodiscard]] bool isPlaying() const { return _state == State::Playing || _state == State::Waiting; }
    /// Play position of the clip. [Units: s]
    [[nodiscard]] float time() const;
    void time(float seconds);
    /// Play position in frames of the clip.
    [[nodiscard]] int timeSamples() const;
    void timeSamples(int frames);

    // The mixer's side.
    /// Adds this source's sound for `frames` output frames to `out` (interleaved stereo, may be
    /// null to only advance), at `rate` frames per second.
    void MixInto(float* out, int frames, int rate);

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Waiting, Playing, Paused };
    struct Voice {
        Ref<AudioClip> clip;
        double position = 0.0;
        double delayFrames = 0.0;
        float volumeScale = 1.0f;
        bool loop = false;
        bool done = false;
    };
    struct Gains {
        float left = 0, right = 0;
    };

    Gains ComputeGains() const;
    static void Render(Voice& voice, float* out, int frames, int rate, float pitch, Gains gains);

    Ref<AudioClip> _clip;
    Ref<AudioMixerGroup> _output;
    bool _loop = false;
    float _volume = 1.0f, _pitch = 1.0f, _pan = 0.0f, _spatialBlend = 0.0f;
    float _minDistance = 1.0f, _maxDistance = 500.0f;
    AudioRolloffMode _rolloff = AudioRolloffMode::Logarithmic;
    float _doppler = 1.0f, _spread = 0.0f, _reverbZoneMix = 1.0f;
    bool _playOnAwake = true, _mute = false;
    State _state = State::Stopped;
    State _pausedFrom = State::Stopped;
    Voice _main;
    std::vector<Voice> _oneShots;
};

}  // namespace engine

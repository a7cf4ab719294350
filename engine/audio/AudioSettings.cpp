/*
 * Drives audio output once per frame and holds the shared state behind it. Enabled sources and
 * listeners enter the lists in System(), and the first to do so installs the frame hook. Each
 * Audio phase then either tops up the SDL queue through Mix or moves voices on silently through
 * Advance. Both end in MixSources, which also moves the output clock, so playback time follows the
 * same path with or without a device.
 */
#include "engine/audio/AudioSettings.h"

#include <algorithm>
#include <string>

#include <SDL2/SDL.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"

namespace engine {

namespace audio_internal {

// Built on first use, so it exists even when static initialisers of other files ask for it.
AudioSystem& System() {
    static AudioSystem system;
    return system;
}

namespace {
// Enough queued sound to ride out a slow frame, little enough to keep effects in step.
constexpr double kQueueSeconds = 0.1;
// The headless clock never runs more than this ahead in one frame (a stalled frame).
constexpr double kMaxAdvanceSeconds = 1.0;

// The device is closed before the state is replaced, since the new state would no longer hold the
// id needed to close it.
const bool s_registered = Statics::Register([] {
    AudioSettings::CloseDevice();
    System() = AudioSystem{};
});

// Tops the queue up to the target and no further. At 48000 frames per second the target is 4800,
// so with 3000 still queued it mixes 1800. A full queue mixes nothing, which ties voice progress
// to what the device has consumed.
void FillDevice(AudioSystem& s) {
    const auto queued = static_cast<int>(SDL_GetQueuedAudioSize(s.device) / (sizeof(float) * AudioSettings::kChannels));
    const int target = static_cast<int>(kQueueSeconds * s.outputRate);
    if (queued >= target) return;
    const int frames = target - queued;
    std::vector<float> buffer(static_cast<std::size_t>(frames) * AudioSettings::kChannels);
    AudioSettings::Mix(buffer.data(), frames);
    SDL_QueueAudio(s.device, buffer.data(), static_cast<Uint32>(buffer.size() * sizeof(float)));
}

void AudioPhase() {
    AudioSystem& s = System();
    if (s.device != 0) {
        FillDevice(s);
        return;
    }
    // Fractions of a frame carry over, or short frames would make the clock drift. At 44100 a step
    // of 1/144 s is 306.25 frames: 306 are advanced and 0.25 waits for the next call.
    s.pendingFrames += std::min<double>(Time::unscaledDeltaTime(), kMaxAdvanceSeconds) * s.outputRate;
    const int frames = static_cast<int>(s.pendingFrames);
    s.pendingFrames -= frames;
    if (frames > 0) AudioSettings::Advance(frames);
}

template <typename T>
void Add(std::vector<Ref<T>>& list, T& item) {
    // Clears out references to destroyed objects, then adds the item only if absent, so enabling
    // twice cannot make a source sound twice. Entries stay in the order they were added, which
    // ActiveListener relies on.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

template <typename T>
void Remove(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&item](const Ref<T>& r) { return !r || r.get() == &item; });
}
}  // namespace

void Install() { AudioSettings::Install(); }

void AddSource(AudioSource& source) {
    Install();
    Add(System().sources, source);
}

void RemoveSource(AudioSource& source) { Remove(System().sources, source); }

void AddListener(AudioListener& listener) {
    Install();
    AudioSystem& s = System();
    Add(s.listeners, listener);
    if (s.listeners.size() > 1 && !s.reportedListeners) {
        s.reportedListeners = true;
        Log::Warning(std::string(AudioListener::LOG_TAG) + "OnEnable: There are " + std::to_string(s.listeners.size()) +
                     " audio listeners in the scene. Please ensure there is always exactly one audio listener in the scene.");
    }
}

void RemoveListener(AudioListener& listener) { Remove(System().listeners, listener); }

// Takes the first listener that is alive and active. Null is a normal result, and callers must
// supply their own default position.
AudioListener* ActiveListener() {
    for (const auto& listener : System().listeners)
        if (AudioListener* l = listener.get(); l && l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace audio_internal

using audio_internal::System;

int AudioSettings::outputSampleRate() { return System().outputRate; }

// Ignored while a device is open, because that device was opened at the old rate. Rates outside
// the limits are ignored too, not clamped.
void AudioSettings::outputSampleRate(int rate) {
    if (System().device != 0 || rate < 8000 || rate > 192000) return;
    System().outputRate = rate;
}

double AudioSettings::dspTime() { return System().framesDone / System().outputRate; }

namespace {
// A null `out` means advance only, and it is passed on to each source as it is.
void MixSources(float* out, int frames) {
    auto& s = System();
    std::erase_if(s.sources, [](const Ref<AudioSource>& r) { return !r; });
    // A source may start or stop others from nothing here, but copy anyway: callbacks may come later.
    const std::vector<Ref<AudioSource>> sources = s.sources;
    for (const auto& ref : sources)
        if (AudioSource* source = ref.get(); source && source->isActiveAndEnabled()) source->MixInto(out, frames, s.outputRate);
    // Counted even while the listener is paused, so dspTime() keeps running when the voices stand
    // still.
    s.framesDone += frames;
}
}  // namespace

void AudioSettings::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.0f);
    MixSources(out, frames);
    // Clipping waits until all sources are summed, so two at 0.8 give 1.6 and then 1, while
    // opposite signs can still cancel.
    for (float* p = out; p != out + static_cast<std::ptrdiff_t>(frames) * kChannels; ++p) *p = std::clamp(*p, -1.0f, 1.0f);
}

void AudioSettings::Advance(int frames) {
    if (frames > 0) MixSources(nullptr, frames);
}

bool AudioSettings::OpenDevice() {
    auto& s = System();
    if (s.device != 0) return true;
    // Installed before anything can fail, so a failed open still leaves the headless clock
    // running.
    Install();
    // The hint must come before the audio subsystem starts, because SDL picks its driver there.
    if (Application::isBatchMode()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string(LOG_TAG) + "OpenDevice: No audio: " + SDL_GetError());
        return false;
    }
    // Zeroed, so the callback is null. SDL then takes sound through SDL_QueueAudio, which
    // FillDevice depends on.
    SDL_AudioSpec want{};
    want.freq = s.outputRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // Allowing no changes makes SDL convert for the hardware itself, so the queue takes exactly
    // the format asked for.
    s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (s.device == 0) {
        Log::Warning(std::string(LOG_TAG) + "OpenDevice: No audio device: " + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused, and the queue would not drain until this call.
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

void AudioSettings::CloseDevice() {
    auto& s = System();
    if (s.device == 0) return;
    SDL_CloseAudioDevice(s.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Zero marks the device as closed and sends AudioPhase back to the headless clock.
    s.device = 0;
}

bool AudioSettings::deviceOpen() { return System().device != 0; }

void AudioSettings::Install() {
    auto& s = System();
    if (s.installed) return;
    s.installed = true;
    Runtime::AddHook(FramePhase::Audio, HookOrder::AudioVoices, [] { audio_internal::AudioPhase(); });
}

}  // namespace engine

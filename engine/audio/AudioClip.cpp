/*
 * Makes clips from sample arrays, WAV files or synthesis descriptions and gives them to the audio
 * system, which owns them. Load tries the path cache, then LoadUncached looks for a file; each
 * route ends in the vector form of Create, which checks the sizes and passes the clip to Keep.
 * Callers receive plain pointers that last as long as the system's clip list. SetData and GetData
 * refuse a range that does not fit instead of shortening it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"

namespace engine {

ISLE_REGISTER_TYPE(AudioClip, "engine.AudioClip") {}

// Resources::Load<AudioClip>("Press") and {"asset": "Press"} in scene data.
[[maybe_unused]] static const bool s_loaderRegistered =
    Resources::RegisterLoader(typeid(AudioClip), [](std::string_view path) -> Object* { return AudioClip::Load(path); });

namespace {
// False means the file could not be opened. An empty file succeeds with no bytes, and assign
// replaces what the buffer held, so one buffer can serve several attempts.
bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The raw pointer is taken before the move. Growing the list moves the owning pointers and not the
// clips, so it stays valid.
AudioClip* Keep(std::unique_ptr<AudioClip> clip) {
    AudioClip* raw = clip.get();
    audio_internal::System().clips.push_back(std::move(clip));
    return raw;
}

// A WAV wins over a description of the same name, and a WAV that fails to decode gives null
// without trying the description. The clip is named after the last path part: "ui/Tick" becomes
// "Tick".
AudioClip* LoadUncached(std::string_view path) {
    const std::filesystem::path base = std::filesystem::path(Application::dataPath()) / "sounds" / std::string(path);
    const std::string name = base.filename().string();
    std::vector<std::uint8_t> bytes;
    // The suffix is appended, not swapped in, so a dot in the name survives: "step.1" gives
    // "step.1.wav".
    const std::filesystem::path wav = base.string() + ".wav";
    if (ReadFile(wav, bytes)) return AudioClip::FromWav(name, bytes, wav.string());
    const std::filesystem::path synth = base.string() + ".sound.json";
    if (!ReadFile(synth, bytes)) return nullptr;
    auto result = AudioSynth::Render(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), synth.string());
    if (!result) return nullptr;
    return AudioClip::Create(name, std::move(result->samples), 1, result->frequency);
}
}  // namespace

AudioClip* AudioClip::Create(std::string_view name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples < 1 || channels < 1 || channels > 8 || frequency < 1000 || frequency > 192000) {
        Log::Error(std::string(LOG_TAG) + "Create: Invalid size for " + std::string(name) + ": " + std::to_string(lengthSamples) +
                   " samples, " + std::to_string(channels) + " channels, " + std::to_string(frequency) + " Hz");
        return nullptr;
    }
    // Both factors are widened before multiplying, so a long clip with several channels does not
    // overflow int.
    return Create(name, std::vector<float>(static_cast<std::size_t>(lengthSamples) * static_cast<std::size_t>(channels), 0.0f),
                  channels, frequency);
}

AudioClip* AudioClip::Create(std::string_view name, std::vector<float> samples, int channels, int frequency) {
    // The channel test comes before the remainder, which would otherwise divide by zero. Samples
    // must form whole frames: 7 values for 2 channels leave 1 over and are refused.
    if (samples.empty() || channels < 1 || channels > 8 || frequency < 1000 || frequency > 192000 ||
        samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Error(std::string(LOG_TAG) + "Create: Invalid size for " + std::string(name) + ": " + std::to_string(samples.size()) +
                   " values, " + std::to_string(channels) + " channels, " + std::to_string(frequency) + " Hz");
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->name(name);
    clip->_data = std::move(samples);
    clip->_channels = channels;
    clip->_frequency = frequency;
    return Keep(std::move(clip));
}

// Failures are not cached, so a file added later is found by the next call.
AudioClip* AudioClip::Load(std::string_view path) {
    auto& system = audio_internal::System();
    if (auto it = system.clipsByPath.find(path); it != system.clipsByPath.end()) return it->second;
    AudioClip* clip = LoadUncached(path);
    if (clip) system.clipsByPath.emplace(std::string(path), clip);
    return clip;
}

// Counts frames, so channels do not lengthen a clip: 22050 frames at 44100 Hz last 0.5 s. A
// default-constructed clip has rate 0 and gives 0.
float AudioClip::length() const {
    return _frequency > 0 ? static_cast<float>(samples()) / static_cast<float>(_frequency) : 0.0f;
}

bool AudioClip::SetData(const std::vector<float>& samples, int offsetSamples) {
    // Turns a frame offset into a value index: frame 90 of a stereo clip starts at value 180, so
    // 200 stored values leave room for 20. Clamping keeps a negative offset from wrapping to a
    // huge index before the next line refuses it.
    const std::size_t start = static_cast<std::size_t>(std::max(0, offsetSamples)) * static_cast<std::size_t>(_channels);
    if (offsetSamples < 0 || start + samples.size() > _data.size()) return false;
    std::copy(samples.begin(), samples.end(), _data.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

bool AudioClip::GetData(std::vector<float>& samples, int offsetSamples) const {
    const std::size_t start = static_cast<std::size_t>(std::max(0, offsetSamples)) * static_cast<std::size_t>(_channels);
    if (offsetSamples < 0 || start + samples.size() > _data.size()) return false;
    // Copies as many values as the caller's vector already holds; it is not resized, so an empty
    // one receives nothing.
    std::copy_n(_data.begin() + static_cast<std::ptrdiff_t>(start), samples.size(), samples.begin());
    return true;
}

}  // namespace engine

#pragma once
// Sound data: interleaved float samples in [-1, 1] at the clip's own rate. Clips come from
// WAV files (PCM 8/16/24/32-bit or float), from synthesis descriptions (see AudioSynth.h),
// or from code. The audio module owns every clip until the run's statics reset; hold them by
// Ref<AudioClip>.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// How a clip's samples are held; clips here are always decoded whole when loaded.
enum class AudioClipLoadType { DecompressOnLoad = 0, CompressedInMemory = 1, Streaming = 2 };

class AudioClip : public Object {
public:
    static constexpr const char* LOG_TAG = "[AudioClip] ";

    AudioClip() = default;

    /// A silent clip of `lengthSamples` frames; null with an error for sizes out of range.
    /// [Limit: channels 1..8, frequency 1000..192000, lengthSamples >= 1]
    static AudioClip* Create(std::string_view name, int lengthSamples, int channels, int frequency);
    /// A clip holding `samples` (interleaved, `channels` per frame).
    static AudioClip* Create(std::string_view name, std::vector<float> samples, int channels, int frequency);
    /// The sound at `path` under assets/sounds/ ("Press", "ui/Tick"): <path>.wav or a synthesis
    /// description <path>.sound.json. Loaded once per path. Null when missing (quietly) or
    /// malformed (with an error naming the file). Also reached as Resources::Load<AudioClip>
    /// and, in scene data, as {"asset": "Press"} (those refuse paths that leave the folder).
    static AudioClip* Load(std::string_view path);
    /// A clip from WAV bytes; null with an error naming `source` when they are not a WAV file.
    static AudioClip* FromWav(std::string_view name, const std::vector<std::uint8_t>& bytes, std::string_view source);

    /// Frames per channel.
    [[nodiscard]] int samples() const { return _channels > 0 ? static_cast<int>(_data.size()) / _channels : 0; }
    [[nodiscard]] int channels() const { return _channels; }
    /// Frames per second. [Units: Hz]
    [[nodiscard]] int frequency() const { return _frequency; }
    /// Duration. [Units: s]
    [[nodiscard]] float length() const;
    [[nodiscard]] AudioClipLoadType loadType() const { return AudioClipLoadType::DecompressOnLoad; }
    /// Bytes of sample memory, for the asset census.
    [[nodiscard]] std::size_t memorySize() const { return _data.size() * sizeof(float); }
    [[nodiscard]] const std::vector<float>& data() const { return _data; }

    /// Copies `samples` in from frame `offsetSamples`; false (nothing copied) when it does not fit.
    bool SetData(const std::vector<float>& samples, int offsetSamples);
    /// Copies samples out from frame `offsetSamples` into `samples` (its size says how many).
    bool GetData(std::vector<float>& samples, int offsetSamples) const;

private:
    std::vector<float> _data;
    int _channels = 0;
    int _frequency = 0;
};

}  // namespace engine

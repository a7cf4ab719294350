#pragma once
// Short sounds made from a description, so the game has sound without recorded assets. A
// description is JSON: either one tone, or {"layers": [tone, ...]} mixed together, with
// optional "sampleRate" (Hz, default 22050) and "volume" (default 1) at the top. A tone:
//
//     {"waveform": "sine" | "square" | "saw" | "triangle" | "noise",
//      "frequency": 440,        start pitch in Hz (for noise: how often the value changes; 0 white)
//      "frequencyEnd": 880,     pitch at the end, swept linearly (default: no sweep)
//      "duration": 0.2,         seconds, > 0
//      "delay": 0,              seconds before the tone starts
//      "volume": 1,
//      "attack": 0.005, "decay": 0.05, "sustain": 1, "release": 0.05,   the envelope (s, s, level, s)
//      "duty": 0.5,             fraction of a square wave's period spent high
//      "seed": 1}               noise start value, so the same description gives the same sound
//
// A top-level "volume" with "layers" scales the whole mix; with a single tone it is the
// tone's. The sum is clipped to [-1, 1]. Mono.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioSynth {
public:
    static constexpr const char* LOG_TAG = "[AudioSynth] ";

    struct Result {
        std::vector<float> samples;
        int frequency = 0;
    };

    /// Renders the description in `json`; nullopt with an error naming `source` and the
    /// problem when it is not a valid description.
    static std::optional<Result> Render(std::string_view json, std::string_view source);
};

}  // namespace engine

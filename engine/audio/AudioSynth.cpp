/*
 * Turns a JSON tone description into mono float samples. Render checks and parses the text,
 * ParseTone makes a range-checked Tone of each tone object, and RenderTone adds each Tone into one
 * shared buffer that was sized beforehand to the latest tone end. The helpers report bad input by
 * throwing Failure; Render catches that and the JSON library's exceptions, logs them and returns
 * nullopt. Oscillator and noise state lives only for one tone, so layers do not affect each
 * other's waveform.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ContentErrors.h"

namespace engine {

namespace {
using Json = nlohmann::json;

constexpr double kTwoPi = 6.283185307179586;
// Limits duration and delay separately, so a tone may end as late as 20 s, which is 1,920,000
// samples at 96000 Hz.
constexpr double kMaxSeconds = 10.0;  // a description is a short effect, never a song

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Tone {
    Wave wave = Wave::Sine;
    double frequency = 440, frequencyEnd = 440;
    double duration = 0, delay = 0, volume = 1;
    double attack = 0.005, decay = 0.05, sustain = 1, release = 0.05;
    double duty = 0.5;
    std::uint32_t seed = 1;
};

struct Failure {
    std::string what;
};

// A missing key gives the fallback unchecked; a key that is present must be a number in range, or
// the whole description is rejected rather than clamped. The negated test also turns away NaN, for
// which both comparisons are false.
double Number(const Json& tone, const char* key, double fallback, double min, double max) {
    if (!tone.contains(key)) return fallback;
    const Json& value = tone[key];
    if (!value.is_number()) throw Failure{std::string("\"") + key + "\" is not a number"};
    const double number = value.get<double>();
    if (!(number >= min && number <= max)) throw Failure{std::string("\"") + key + "\" is out of range"};
    return number;
}

Wave ParseWave(const Json& tone) {
    // A "waveform" that is not a string makes value() throw a Json::exception, which Render
    // handles in its other catch block.
    const std::string name = tone.value("waveform", std::string("sine"));
    static const std::pair<const char*, Wave> kWaves[] = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"saw", Wave::Saw}, {"triangle", Wave::Triangle}, {"noise", Wave::Noise}};
    for (const auto& [text, wave] : kWaves)
        if (name == text) return wave;
    throw Failure{"unknown waveform \"" + name + "\""};
}

Tone ParseTone(const Json& json) {
    if (!json.is_object()) throw Failure{"a tone is not an object"};
    Tone t;
    t.wave = ParseWave(json);
    t.frequency = Number(json, "frequency", 440, 0, 20000);
    // Falls back to the frequency just read, so that one must be parsed first; a fixed 440 would
    // make each tone without this key sweep.
    t.frequencyEnd = Number(json, "frequencyEnd", t.frequency, 0, 20000);
    t.duration = Number(json, "duration", 0, 0, kMaxSeconds);
    // Rejects both a missing key and an explicit 0, since the range check lets 0 through and
    // RenderTone divides by the duration.
    if (t.duration <= 0) throw Failure{"\"duration\" must be above 0"};
    t.delay = Number(json, "delay", 0, 0, kMaxSeconds);
    t.volume = Number(json, "volume", 1, 0, 4);
    t.attack = Number(json, "attack", t.attack, 0, kMaxSeconds);
    t.decay = Number(json, "decay", t.decay, 0, kMaxSeconds);
    t.sustain = Number(json, "sustain", t.sustain, 0, 1);
    t.release = Number(json, "release", t.release, 0, kMaxSeconds);
    t.duty = Number(json, "duty", t.duty, 0.01, 0.99);
    // The upper bound is the largest 32-bit value, so the cast cannot overflow; a fraction is
    // dropped.
    t.seed = static_cast<std::uint32_t>(Number(json, "seed", 1, 0, 4294967295.0));
    return t;
}

// Attack to full, decay to the sustain level, hold, release to silence at the end.
double Envelope(const Tone& t, double time) {
    const double releaseStart = std::max(0.0, t.duration - t.release);
    double level = t.sustain;
    // A zero attack or decay never enters its branch, so neither division sees 0. With attack
    // 0.005, decay 0.05 and sustain 0.5, time 0.03 gives 1 - 0.5 * 0.025 / 0.05 = 0.75.
    if (time < t.attack) level = time / t.attack;
    else if (time < t.attack + t.decay) level = 1.0 - (1.0 - t.sustain) * (time - t.attack) / t.decay;
    // Scales whatever level the earlier stages reached, so a release that overlaps the attack or
    // decay does not jump. With duration 0.2 and release 0.05, time 0.175 halves the level.
    if (time > releaseStart && t.release > 0) level *= std::max(0.0, (t.duration - time) / t.release);
    return level;
}

// Phase counts whole periods, not radians, and its fraction picks the point on the wave. held,
// noise and lastPhase belong to the caller, carry over between samples and matter only for Noise.
double Oscillate(const Tone& t, double phase, double& held, std::uint32_t& noise, double& lastPhase) {
    const double p = phase - std::floor(phase);
    switch (t.wave) {
        case Wave::Sine: return std::sin(kTwoPi * p);
        case Wave::Square: return p < t.duty ? 1.0 : -1.0;
        case Wave::Saw: return 2.0 * p - 1.0;
        case Wave::Triangle: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        case Wave::Noise:
            // A new value each period (every sample when the frequency is 0): pitched noise.
            if (t.frequency <= 0 || std::floor(phase) != std::floor(lastPhase)) {
                noise = noise * 1664525u + 1013904223u;
                // Keeps the top 24 bits: 0 maps to -1, 8388608 to 0 and 16777215 to just under 1.
                held = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
            }
            lastPhase = phase;
            return held;
    }
    return 0.0;
}

void RenderTone(const Tone& t, int rate, double gain, std::vector<float>& out) {
    const auto start = static_cast<std::size_t>(std::llround(t.delay * rate));
    const auto count = static_cast<std::size_t>(std::llround(t.duration * rate));
    // lastPhase starts at -1 so that the first sample counts as a new period and draws a noise
    // value; otherwise pitched noise would hold 0 for its first period.
    double phase = 0, held = 0, lastPhase = -1;
    std::uint32_t noise = t.seed;
    // Delay and duration are rounded separately but the buffer length rounds their sum: 10.5 +
    // 10.5 frames gives 11 + 11 against a buffer of 21. The size check drops the extra sample.
    for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
        const double time = static_cast<double>(i) / rate;
        const double frequency = t.frequency + (t.frequencyEnd - t.frequency) * (time / t.duration);
        out[start + i] += static_cast<float>(Oscillate(t, phase, held, noise, lastPhase) * Envelope(t, time) * t.volume * gain);
        // Summing small steps keeps the wave continuous while the frequency sweeps. At 440 Hz and
        // 22050 samples per second each step is about 0.02 of a period.
        phase += frequency / rate;
    }
}
}  // namespace

std::optional<AudioSynth::Result> AudioSynth::Render(std::string_view json, std::string_view source) {
    if (const auto fault = CheckJsonText(json)) {
        Log::Error(std::string(LOG_TAG) + "Render: " + std::string(source) + ": invalid JSON: " + *fault);
        return std::nullopt;
    }
    try {
        const Json root = Json::parse(json);
        if (!root.is_object()) throw Failure{"the description is not an object"};
        const int rate = static_cast<int>(Number(root, "sampleRate", 22050, 8000, 96000));
        // A single tone at the top reads "volume" as its own, not as a second overall gain.
        const bool layered = root.contains("layers");
        const double volume = layered ? Number(root, "volume", 1, 0, 4) : 1.0;
        std::vector<Tone> tones;
        if (layered) {
            if (!root["layers"].is_array() || root["layers"].empty()) throw Failure{"\"layers\" is not a list of tones"};
            // One bad layer throws out of the loop, so a description is rendered whole or not at
            // all.
            for (const Json& layer : root["layers"]) tones.push_back(ParseTone(layer));
        } else {
            tones.push_back(ParseTone(root));
        }
        double seconds = 0;
        for (const Tone& t : tones) seconds = std::max(seconds, t.delay + t.duration);
        Result result;
        result.frequency = rate;
        // Zero-filled because RenderTone adds to it, and at least one sample long even when a tiny
        // duration rounds to no frames.
        result.samples.assign(std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(seconds * rate))), 0.0f);
        for (const Tone& t : tones) RenderTone(t, rate, volume, result.samples);
        // Clamped only after the last tone, so layers that cancel each other are not cut short
        // midway.
        for (float& s : result.samples) s = std::clamp(s, -1.0f, 1.0f);
        return result;
    } catch (const Json::exception& e) {
        Log::Error(std::string(LOG_TAG) + "Render: " + std::string(source) + ": invalid JSON: " + e.what());
    } catch (const Failure& f) {
        Log::Error(std::string(LOG_TAG) + "Render: " + std::string(source) + ": " + f.what);
    }
    return std::nullopt;
}

}  // namespace engine

/*
 * Tests the ways an audio clip comes into being: decoded from WAV bytes built in memory, rendered
 * from JSON tone descriptions, loaded by name from the assets folder, or created empty and filled.
 * Good input is checked against sample values worked out by hand. Bad input must be refused, and
 * for damaged WAV bytes and faulty descriptions the captured log must also hold an error naming
 * the source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Log.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
// A WAV file: RIFF header, "fmt " chunk and "data" chunk around `data`.
std::vector<std::uint8_t> Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                              const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    // Appends raw bytes in the host's own order. WAV numbers are little-endian, so the bytes come
    // out right on a little-endian machine.
    auto put = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    auto u32 = [&](std::uint32_t v) { put(&v, 4); };
    auto u16 = [&](std::uint16_t v) { put(&v, 2); };
    put("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(static_cast<std::uint32_t>(36 + data.size()));
    put("WAVE", 4);
    put("fmt ", 4);
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    u32(rate * channels * bits / 8);
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(bits);
    put("data", 4);
    u32(static_cast<std::uint32_t>(data.size()));
    put(data.data(), data.size());
    return out;
}

class AudioClipTest : public engine::testing::RuntimeTest {};
}  // namespace

TEST_F(AudioClipTest, WavSampleFormatsDecodeToFloats) {
    // Little-endian 0x4000 is 16384, and 16384 / 32768 is 0.5; 0xC000 is -16384. Both are exact in
    // a float, so the data can be compared with plain equality.
    const std::vector<std::uint8_t> pcm16 = {0x00, 0x40, 0x00, 0xC0};  // 0.5, -0.5
    AudioClip* a = AudioClip::FromWav("a", Wav(1, 1, 22050, 16, pcm16), "a.wav");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->samples(), 2);
    EXPECT_EQ(a->frequency(), 22050);
    EXPECT_EQ(a->data(), (std::vector<float>{0.5f, -0.5f}));

    // 8-bit samples are unsigned around 128: 0xC0 is 192, and (192 - 128) / 128 is 0.5. With two
    // channels the two bytes form one frame, so samples() is 1.
    AudioClip* b = AudioClip::FromWav("b", Wav(1, 2, 8000, 8, {0xC0, 0x40}), "b.wav");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->channels(), 2);
    EXPECT_EQ(b->samples(), 1);
    EXPECT_EQ(b->data(), (std::vector<float>{0.5f, -0.5f}));

    std::vector<std::uint8_t> floats(4);
    const float quarter = 0.25f;
    std::memcpy(floats.data(), &quarter, 4);
    AudioClip* c = AudioClip::FromWav("c", Wav(3, 1, 44100, 32, floats), "c.wav");
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->data()[0], 0.25f);
    // In 24 bits, 0x400000 / 0x800000 is 0.5.
    EXPECT_FLOAT_EQ(AudioClip::FromWav("d", Wav(1, 1, 44100, 24, {0x00, 0x00, 0x40}), "d.wav")->data()[0], 0.5f);
}

TEST_F(AudioClipTest, DamagedWavFilesAreRefusedWithTheirName) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    std::vector<std::uint8_t> cut = Wav(1, 1, 22050, 16, {0, 0});
    // Twenty bytes end right after the format chunk's size field, so the chunk promises 16 bytes
    // and has none.
    cut.resize(20);
    const Case cases[] = {
        {{'n', 'o', 'p', 'e'}, "[AudioClip] FromWav: x.wav: not a RIFF WAVE file"},
        {Wav(2, 1, 22050, 4, {0, 0}), "[AudioClip] FromWav: x.wav: unsupported sample format"},
        {Wav(1, 1, 22050, 16, {}), "[AudioClip] FromWav: x.wav: no samples"},
        {cut, "[AudioClip] FromWav: x.wav: format chunk too short"},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the error found must come from this call.
        Log::ClearCaptured();
        EXPECT_EQ(AudioClip::FromWav("x", c.bytes, "x.wav"), nullptr) << c.error;
        EXPECT_TRUE(Log::HasCaptured(LogType::Error, c.error)) << c.error;
    }
}

TEST_F(AudioClipTest, SynthesisFollowsTheDescription) {
    // Zero attack and release keep the envelope flat, so the samples follow the bare sine: 8000 /
    // 1000 is 8 samples a cycle, and 0.5 s gives 4000.
    const auto sine = AudioSynth::Render(
        R"({"sampleRate": 8000, "waveform": "sine", "frequency": 1000, "duration": 0.5, "attack": 0, "release": 0, "volume": 0.5})", "s");
    ASSERT_TRUE(sine);
    EXPECT_EQ(sine->frequency, 8000);
    ASSERT_EQ(sine->samples.size(), 4000u);
    EXPECT_NEAR(sine->samples[2], 0.5f, 1e-5f) << "1 kHz at 8 kHz: the peak two samples in";
    EXPECT_NEAR(sine->samples[4], 0.0f, 1e-5f);
    EXPECT_NEAR(sine->samples[6], -0.5f, 1e-5f);
    double sum = 0;
    for (float s : sine->samples) sum += s * s;
    EXPECT_NEAR(std::sqrt(sum / 4000.0), 0.5 / std::sqrt(2.0), 1e-3);

    // The layers cover samples 0 to 799 and 1600 to 2399. Sample 1700 is 100 into the second; at
    // 80 samples a cycle that is a quarter of the way through a cycle, in the square's high half.
    const auto layered = AudioSynth::Render(
        R"({"sampleRate": 8000, "layers": [{"waveform": "square", "frequency": 100, "duration": 0.1, "attack": 0, "release": 0},
                                           {"waveform": "square", "frequency": 100, "duration": 0.1, "delay": 0.2, "attack": 0, "release": 0}]})",
        "l");
    ASSERT_TRUE(layered);
    EXPECT_EQ(layered->samples.size(), 2400u) << "as long as the last layer's end";
    EXPECT_EQ(layered->samples[1200], 0.0f) << "the gap between the layers is silent";
    EXPECT_EQ(layered->samples[1700], 1.0f);

    const auto a = AudioSynth::Render(R"({"waveform": "noise", "frequency": 0, "duration": 0.05, "seed": 3})", "n");
    const auto b = AudioSynth::Render(R"({"waveform": "noise", "frequency": 0, "duration": 0.05, "seed": 3})", "n");
    EXPECT_EQ(a->samples, b->samples) << "the same description gives the same noise";
}

TEST_F(AudioClipTest, BadDescriptionsNameTheFileAndTheProblem) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"waveform": "organ", "duration": 1})", "[AudioSynth] Render: d.json: unknown waveform \"organ\""},
        {R"({"waveform": "sine"})", "[AudioSynth] Render: d.json: \"duration\" must be above 0"},
        {R"({"duration": 99})", "[AudioSynth] Render: d.json: \"duration\" is out of range"},
        {R"({"duration": "long"})", "[AudioSynth] Render: d.json: \"duration\" is not a number"},
        {R"({"layers": []})", "[AudioSynth] Render: d.json: \"layers\" is not a list of tones"},
    };
    // The log is not cleared between cases; each expects a different message, so an earlier error
    // can't satisfy a later one.
    for (const Case& c : cases) {
        EXPECT_FALSE(AudioSynth::Render(c.json, "d.json")) << c.json;
        EXPECT_TRUE(Log::HasCaptured(LogType::Error, c.error)) << c.error;
    }
}

TEST_F(AudioClipTest, EveryShippedSoundLoads) {
    const auto folder = std::filesystem::path(ISLE_ASSETS_DIR) / "sounds";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with(".sound.json")) continue;
        const std::string name = file.substr(0, file.size() - std::strlen(".sound.json"));
        AudioClip* clip = AudioClip::Load(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.02f) << name;
        EXPECT_LT(clip->length(), 2.0f) << name;
        // Compared by magnitude, so a strong negative sample counts as the peak: -0.6 beats 0.3.
        const float peak = std::abs(*std::max_element(clip->data().begin(), clip->data().end(),
                                                      [](float x, float y) { return std::abs(x) < std::abs(y); }));
        EXPECT_GT(peak, 0.05f) << name << " is audible";
        ++count;
    }
    EXPECT_GE(count, 26);
    EXPECT_EQ(AudioClip::Load("Press"), AudioClip::Load("Press")) << "loaded once";
    EXPECT_EQ(AudioClip::Load("NoSuchSound"), nullptr);
    EXPECT_TRUE(Log::Captured().empty()) << "a missing sound is no error";
}

TEST_F(AudioClipTest, CreateChecksSizesAndCopiesData) {
    EXPECT_EQ(AudioClip::Create("bad", 0, 1, 44100), nullptr);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[AudioClip] Create: Invalid size for bad: 0 samples, 1 channels, 44100 Hz"));
    AudioClip* clip = AudioClip::Create("c", 4, 2, 44100);
    ASSERT_NE(clip, nullptr);
    // Offsets count frames, not floats. Four floats in two channels are frames 2 and 3, which just
    // fit a clip of four; starting at 3 would need a frame 4. Reading frame 3 afterwards also
    // shows that the refused write changed nothing there.
    EXPECT_TRUE(clip->SetData({0.1f, 0.2f, 0.3f, 0.4f}, 2));
    EXPECT_FALSE(clip->SetData({0.1f, 0.2f, 0.3f, 0.4f}, 3)) << "past the end";
    std::vector<float> out(2);
    EXPECT_TRUE(clip->GetData(out, 3));
    EXPECT_EQ(out, (std::vector<float>{0.3f, 0.4f}));
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / 44100.0f);
}

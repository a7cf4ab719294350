// WAV files: RIFF "WAVE" with a "fmt " chunk (PCM 8, 16, 24 or 32 bits, or 32-bit float, also
// inside WAVE_FORMAT_EXTENSIBLE) and a "data" chunk. Anything else is refused with a message
// that names the file, so a damaged sound never plays noise.

#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Joins little-endian bytes one at a time, so neither alignment nor the host's byte order matters.
// The top byte is made unsigned first, since shifting 128 or more by 24 would overflow an int.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// A tag of 0 means no format chunk has been read yet.
struct Format {
    std::uint16_t tag = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
};

// Expects a format that Supported has accepted; that is why default can stand for 32-bit PCM.
float Sample(const std::uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        float value;
        // Copying the bytes avoids a misaligned float read, as samples can start at any address.
        std::memcpy(&value, p, sizeof value);
        return value;
    }
    switch (f.bits) {
        // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about
        // 0.992.
        case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16: return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of a 32-bit word so their sign bit lands in bit 31,
            // and the shift back down copies it. FF FF FF becomes FFFFFF00, then -1.
            const std::int32_t v = static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<std::uint32_t>(p[2]) << 24)) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
    }
}

// The channel and rate limits match those in Create. Passing also guarantees at least one byte per
// sample, so the frame size used as a divisor is not zero.
bool Supported(const Format& f) {
    if (f.channels < 1 || f.channels > 8 || f.rate < 1000 || f.rate > 192000) return false;
    if (f.tag == kFormatFloat) return f.bits == 32;
    return f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
}
}  // namespace

AudioClip* AudioClip::FromWav(std::string_view name, const std::vector<std::uint8_t>& bytes, std::string_view source) {
    auto fail = [&](const char* why) -> AudioClip* {
        Log::Error(std::string(LOG_TAG) + "FromWav: " + std::string(source) + ": " + why);
        return nullptr;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    Format format;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    // Walks the chunks, skipping unknown ones. The condition leaves room for the 8-byte chunk
    // header and keeps the remaining-size subtraction from wrapping.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = U32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t available = std::min(size, bytes.size() - body);  // a cut-off last chunk keeps what it has
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (available < 16) return fail("format chunk too short");
            format.tag = U16(chunk + 8);
            format.channels = U16(chunk + 10);
            format.rate = U32(chunk + 12);
            format.bits = U16(chunk + 22);
            // An extensible header holds the actual tag 24 bytes into its body, so 26 bytes are
            // needed to read it. If the body is shorter, the tag stays extensible and Supported
            // refuses it.
            if (format.tag == kFormatExtensible && available >= 26) format.tag = U16(chunk + 32);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Noted here and decoded after the loop, so the format chunk may come before or after
            // the data.
            data = bytes.data() + body;
            dataSize = available;
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
        // Using the declared size makes a cut-off chunk end the loop.
        at = body + size + (size & 1);
    }
    if (format.tag == 0) return fail("no format chunk");
    if (!Supported(format)) return fail("unsupported sample format");
    if (!data) return fail("no data chunk");
    const std::size_t frameBytes = static_cast<std::size_t>(format.bits / 8) * format.channels;
    // Division drops a trailing partial frame: 16-bit stereo has 4 bytes per frame, so 10 bytes
    // give 2 frames.
    const std::size_t frames = dataSize / frameBytes;
    if (frames == 0) return fail("no samples");
    std::vector<float> samples(frames * format.channels);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = Sample(data + i * (format.bits / 8), format);
    return Create(name, std::move(samples), format.channels, static_cast<int>(format.rate));
}

}  // namespace engine

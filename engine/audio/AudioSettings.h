#pragma once
// The audio output: stereo float at outputSampleRate(). Mixing runs on the main thread in the
// frame's Audio phase: with a device open it keeps about a tenth of a second queued; without
// one it advances every voice by the frame's unscaled time, so sounds end on time in headless
// runs. Tests call Mix directly for exact buffers.

#include <cstdint>

namespace engine {

class AudioSettings {
public:
    static constexpr const char* LOG_TAG = "[AudioSettings] ";
    static constexpr int kChannels = 2;

    /// Output frames per second. [Usual: 48000]
    [[nodiscard]] static int outputSampleRate();
    /// Changes the output rate (without a device open). [Limit: 8000..192000]
    static void outputSampleRate(int rate);
    /// Seconds of output mixed or advanced so far.
    [[nodiscard]] static double dspTime();

    /// Mixes every enabled source into `out` (`frames` interleaved stereo frames, overwritten)
    /// and advances them; the sum is clipped to [-1, 1].
    static void Mix(float* out, int frames);
    /// Advances every source by `frames` without producing sound.
    static void Advance(int frames);

    /// Opens the default SDL audio device (the dummy driver in batch mode); false with a
    /// warning when none can be opened, and mixing stays headless.
    static bool OpenDevice();
    static void CloseDevice();
    [[nodiscard]] static bool deviceOpen();
    /// Adds the Audio phase to the frame; sources and listeners call it when enabled.
    static void Install();
};

}  // namespace engine

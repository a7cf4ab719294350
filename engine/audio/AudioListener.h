#pragma once
// Where sounds are heard from: the position and facing of its object. One should be enabled;
// with more, the first enabled is used (and a warning is logged once); with none, sounds are
// heard as from the world origin facing +z.

#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    static constexpr const char* LOG_TAG = "[AudioListener] ";

    AudioListener() = default;

    /// Gain of everything heard. [Limit: 0..1] [Usual: 1]
    [[nodiscard]] static float volume();
    static void volume(float value);
    /// True holds every source where it is (nothing advances) until set false again.
    [[nodiscard]] static bool pause();
    static void pause(bool value);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

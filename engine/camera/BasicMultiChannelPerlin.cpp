/*
 * Shakes a camera state in place with six rows of Perlin noise, three for position and three for
 * rotation. Each call advances a private clock, samples the rows at that time and applies the
 * results on top of the pose it was given.
 */
#include "engine/camera/BasicMultiChannelPerlin.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"

namespace engine {

ISLE_REGISTER_TYPE(BasicMultiChannelPerlin, "engine.BasicMultiChannelPerlin") {
    type.Base<Behaviour>()
        .Field("amplitudeGain", &BasicMultiChannelPerlin::amplitudeGain)
        .Field("frequencyGain", &BasicMultiChannelPerlin::frequencyGain);
}

NoiseSettings NoiseSettings::Handheld() {
    NoiseSettings s;
    s.position[0] = {0.05f, 1.3f};
    s.position[1] = {0.05f, 1.7f};
    s.position[2] = {0.02f, 0.9f};
    s.orientation[0] = {0.6f, 1.1f};
    s.orientation[1] = {0.6f, 1.5f};
    s.orientation[2] = {0.3f, 0.7f};
    return s;
}

namespace {
// A smooth value in [-1, 1]; each channel reads its own row of the noise field.
float Wave(float time, float frequency, int row) {
    return Mathf::PerlinNoise(time * frequency, 17.31f * static_cast<float>(row + 1)) * 2.0f - 1.0f;
}
}  // namespace

void BasicMultiChannelPerlin::MutateCameraState(VirtualCamera&, CameraState& state, float deltaTime) {
    // The gain scales the clock's step, not the total, so changing it alters the speed without a
    // jump. The clock also runs while amplitudeGain is 0.
    if (deltaTime > 0.0f) _time += deltaTime * frequencyGain;
    if (amplitudeGain == 0.0f) return;
    Vector3 offset, angles;
    for (int i = 0; i < 3; ++i) {
        offset[i] = noiseProfile.position[i].amplitude * amplitudeGain * Wave(_time, noiseProfile.position[i].frequency, i);
        angles[i] = noiseProfile.orientation[i].amplitude * amplitudeGain * Wave(_time, noiseProfile.orientation[i].frequency, i + 3);
    }
    // Moves along the camera's own axes, using the rotation before the next line wobbles it.
    state.position += state.rotation * offset;
    state.rotation = state.rotation * Quaternion::Euler(angles);
}

}  // namespace engine

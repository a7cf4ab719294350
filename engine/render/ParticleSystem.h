#pragma once
// A particle effect: particles emitted over time and in bursts from a shape, flying at a
// start speed under gravity, living a start lifetime, drawn as camera-facing quads whose
// colour and size may change over their life. Simulated on engine time in the render pass.

#include <memory>
#include <random>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

class ParticleSystem final : public Renderer {
public:
    enum class SimulationSpace { Local = 0, World = 1 };
    enum class StopAction { None = 0, Disable = 1, Destroy = 2 };
    enum class StopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
    enum class ShapeType { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5, Point = 99 };

    struct MainModule {
        float duration = 5.0f;             ///< Seconds of one emission cycle.
        bool loop = true;
        float startDelay = 0.0f;
        float startLifetime = 5.0f;        ///< Seconds each particle lives.
        float startSpeed = 5.0f;           ///< Units per second along the shape's direction.
        float startSize = 1.0f;
        Color startColor = Color::white();
        float gravityModifier = 0.0f;      ///< Times the world's gravity (9.81 down).
        SimulationSpace simulationSpace = SimulationSpace::Local;
        int maxParticles = 1000;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
        StopAction stopAction = StopAction::None;
    };
    struct Burst {
        float time = 0.0f;  ///< Seconds into the cycle.
        int count = 30;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  ///< Particles per second.
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ShapeType shapeType = ShapeType::Cone;
        float angle = 25.0f;   ///< Cone half angle in degrees.
        float radius = 1.0f;
        Vector3 scale = Vector3::one();  ///< Box size.
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color start = Color::white();
        Color end = Color(1, 1, 1, 0);
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float start = 1.0f;
        float end = 0.0f;
    };

    ParticleSystem();

    MainModule& main() { return _main; }
    EmissionModule& emission() { return _emission; }
    ShapeModule& shape() { return _shape; }
    ColorOverLifetimeModule& colorOverLifetime() { return _colorOverLifetime; }
    SizeOverLifetimeModule& sizeOverLifetime() { return _sizeOverLifetime; }

    /// Starts (or restarts after a stop) emitting, with the particle systems below it too.
    void Play(bool withChildren = true);
    /// Stops emitting; StopEmittingAndClear also removes the living particles.
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    /// Removes every living particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Advances the effect by `seconds` (the render pass does this every frame).
    void Simulate(float seconds);

    /// Playing: emitting, or stopped emitting with particles still alive.
    [[nodiscard]] bool isPlaying() const { return _playing; }
    [[nodiscard]] bool isPaused() const { return _paused; }
    [[nodiscard]] bool isStopped() const { return !_playing && !_paused; }
    [[nodiscard]] bool isEmitting() const { return _emitting; }
    [[nodiscard]] int particleCount() const { return static_cast<int>(_particles.size()); }
    /// Seconds into the current cycle.
    [[nodiscard]] float time() const { return _time; }
    /// Play() and Stop() with their defaults, for calls by name.
    void PlayDefault() { Play(); }
    void StopDefault() { Stop(); }
    /// Seeds this system's random source (tests make effects repeatable).
    void randomSeed(unsigned seed) { _random.seed(seed); }

    void Start() override;
    [[nodiscard]] Bounds bounds() const override;
    void PrepareFrame(const FacingView& facing) override;
    void CollectItems(std::vector<RenderItem>& out, const FacingView& facing) override;

private:
    friend struct ParticleSystemFields;
    struct Particle {
        Vector3 position, velocity;
        float age = 0.0f, lifetime = 1.0f, size = 1.0f;
        Color color;
    };
    template <typename Fn>
    void ForEachSystem(bool withChildren, Fn&& fn);
    void EmitOne();
    void Emit(float amount);
    void Finish();
    [[nodiscard]] float Random01();

    MainModule _main;
    EmissionModule _emission;
    ShapeModule _shape;
    ColorOverLifetimeModule _colorOverLifetime;
    SizeOverLifetimeModule _sizeOverLifetime;
    std::vector<Particle> _particles;
    std::vector<bool> _burstsDone;
    float _time = 0.0f;
    float _delayLeft = 0.0f;
    float _emitCarry = 0.0f;
    bool _playing = false;
    bool _paused = false;
    bool _emitting = false;
    bool _startedOnce = false;
    std::minstd_rand _random{12345u};
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine

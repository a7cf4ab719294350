/*
 * Emits, moves and draws camera-facing particles. Play arms a cycle; Simulate, called from
 * PrepareFrame, ages the living particles, drops the expired ones, then adds new ones through
 * EmitOne from bursts and a steady rate. CollectItems turns the resulting list into one mesh and
 * one render item without advancing time. _emitting says that new particles may still come, while
 * _playing also covers the time until the last one dies, when Finish runs the stop action. The
 * module structs are read afresh at each step, so edits made during play take effect.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// ParticleSystem befriends this struct so that the lambdas can reach the private modules. The
// setters write straight into them without range checks, and enums travel as their integer values.
// Setting burstCount replaces the whole burst list, not just its first entry. Play and Stop are
// bound through the argument-free wrappers because a member function pointer carries no default
// arguments.
struct ParticleSystemFields {
    static void Describe(TypeBuilder<ParticleSystem>& type) {
        type.Base<Renderer>()
            .Property<float>("duration", [](const ParticleSystem& p) { return p._main.duration; }, [](ParticleSystem& p, const float& v) { p._main.duration = v; })
            .Property<bool>("loop", [](const ParticleSystem& p) { return p._main.loop; }, [](ParticleSystem& p, const bool& v) { p._main.loop = v; })
            .Property<float>("startLifetime", [](const ParticleSystem& p) { return p._main.startLifetime; }, [](ParticleSystem& p, const float& v) { p._main.startLifetime = v; })
            .Property<float>("startSpeed", [](const ParticleSystem& p) { return p._main.startSpeed; }, [](ParticleSystem& p, const float& v) { p._main.startSpeed = v; })
            .Property<float>("startSize", [](const ParticleSystem& p) { return p._main.startSize; }, [](ParticleSystem& p, const float& v) { p._main.startSize = v; })
            .Property<Color>("startColor", [](const ParticleSystem& p) { return p._main.startColor; }, [](ParticleSystem& p, const Color& v) { p._main.startColor = v; })
            .Property<float>("gravityModifier", [](const ParticleSystem& p) { return p._main.gravityModifier; }, [](ParticleSystem& p, const float& v) { p._main.gravityModifier = v; })
            .Property<int>("maxParticles", [](const ParticleSystem& p) { return p._main.maxParticles; }, [](ParticleSystem& p, const int& v) { p._main.maxParticles = v; })
            .Property<bool>("playOnAwake", [](const ParticleSystem& p) { return p._main.playOnAwake; }, [](ParticleSystem& p, const bool& v) { p._main.playOnAwake = v; })
            .Property<float>("rateOverTime", [](const ParticleSystem& p) { return p._emission.rateOverTime; }, [](ParticleSystem& p, const float& v) { p._emission.rateOverTime = v; })
            .Property<float>("startDelay", [](const ParticleSystem& p) { return p._main.startDelay; }, [](ParticleSystem& p, const float& v) { p._main.startDelay = v; })
            .Property<int>("simulationSpace", [](const ParticleSystem& p) { return static_cast<int>(p._main.simulationSpace); }, [](ParticleSystem& p, const int& v) { p._main.simulationSpace = static_cast<ParticleSystem::SimulationSpace>(v); })
            .Property<int>("stopAction", [](const ParticleSystem& p) { return static_cast<int>(p._main.stopAction); }, [](ParticleSystem& p, const int& v) { p._main.stopAction = static_cast<ParticleSystem::StopAction>(v); })
            // One burst at the start of the cycle, the usual shape of a one-shot effect; 0 for none.
            .Property<int>("burstCount", [](const ParticleSystem& p) { return p._emission.bursts.empty() ? 0 : p._emission.bursts.front().count; },
                           [](ParticleSystem& p, const int& v) { p._emission.bursts.clear(); if (v > 0) p._emission.bursts.push_back({0.0f, v}); })
            .Property<int>("shapeType", [](const ParticleSystem& p) { return static_cast<int>(p._shape.shapeType); }, [](ParticleSystem& p, const int& v) { p._shape.shapeType = static_cast<ParticleSystem::ShapeType>(v); })
            .Property<float>("shapeAngle", [](const ParticleSystem& p) { return p._shape.angle; }, [](ParticleSystem& p, const float& v) { p._shape.angle = v; })
            .Property<float>("shapeRadius", [](const ParticleSystem& p) { return p._shape.radius; }, [](ParticleSystem& p, const float& v) { p._shape.radius = v; })
            .Property<Vector3>("shapeScale", [](const ParticleSystem& p) { return p._shape.scale; }, [](ParticleSystem& p, const Vector3& v) { p._shape.scale = v; })
            // Setting an end colour (a tint multiplied into the start colour) or an end size switches that module on.
            .Property<Color>("endColor", [](const ParticleSystem& p) { return p._colorOverLifetime.end; }, [](ParticleSystem& p, const Color& v) { p._colorOverLifetime.enabled = true; p._colorOverLifetime.start = Color::white(); p._colorOverLifetime.end = v; })
            .Property<float>("endSize", [](const ParticleSystem& p) { return p._sizeOverLifetime.end; }, [](ParticleSystem& p, const float& v) { p._sizeOverLifetime.enabled = true; p._sizeOverLifetime.start = 1.0f; p._sizeOverLifetime.end = v; })
            .Method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::PlayDefault))
            .Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::StopDefault));
    }
};

ISLE_REGISTER_TYPE(ParticleSystem, "engine.ParticleSystem") { ParticleSystemFields::Describe(type); }

ParticleSystem::ParticleSystem() : _mesh(Mesh::Create("Particles")) {
    // CollectItems refills this one mesh whenever it draws, hence the dynamic hint.
    _mesh->MarkDynamic();
    sharedMaterial(Material::DefaultParticle());
}

void ParticleSystem::Start() {
    // _startedOnce respects an earlier explicit Play: an effect played and then stopped before
    // Start must not begin again. Only this system is started, since playOnAwake is a setting of
    // each system.
    if (_main.playOnAwake && !_startedOnce) Play(false);
}

template <typename Fn>
void ParticleSystem::ForEachSystem(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* system : sceneObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& p) {
        p._startedOnce = true;
        if (p._paused) {
            p._paused = false;
            return;
        }
        // Only a system that is not emitting gets a fresh cycle, so calling Play on an emitting
        // one keeps its clock and does not repeat its bursts. Particles left from an earlier run
        // are not removed.
        if (!p._emitting) {
            p._time = 0.0f;
            p._emitCarry = 0.0f;
            p._delayLeft = p._main.startDelay;
            p._burstsDone.assign(p._emission.bursts.size(), false);
        }
        p._playing = true;
        p._emitting = true;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& p) {
        p._emitting = false;
        p._paused = false;
        if (behavior == StopBehavior::StopEmittingAndClear) p._particles.clear();
        // With particles still alive _playing stays set, which lets Simulate call Finish when the
        // last one expires.
        if (p._particles.empty()) p._playing = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& p) {
        if (!p._playing) return;
        p._paused = true;
        p._playing = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    // Only the list is emptied. An emitting system goes on emitting, and one that had already
    // stopped emitting reaches Finish in its next Simulate.
    ForEachSystem(withChildren, [](ParticleSystem& p) { p._particles.clear(); });
}

// Each draw advances _random, so adding or reordering draws changes what a given seed produces.
float ParticleSystem::Random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(_random); }

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not queued; bursts, the steady rate and Emit(int) all
    // pass through this check.
    if (static_cast<int>(_particles.size()) >= _main.maxParticles) return;
    // These defaults stand for a disabled shape and for Point: start at the origin and fly along
    // +z. Box changes only the position.
    Vector3 position, direction(0, 0, 1);
    if (_shape.enabled) {
        switch (_shape.shapeType) {
            case ShapeType::Sphere:
            case ShapeType::Hemisphere: {
                // A uniform height z with a uniform angle spreads directions evenly over the
                // sphere; picking two uniform angles would crowd the poles. For z = 0.6 the ring
                // radius r is 0.8. The max keeps rounding from passing a negative number to sqrt.
                const float z = Random01() * 2.0f - 1.0f, a = Random01() * 2.0f * Mathf::PI;
                const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
                // The hemisphere folds the lower half up, so its directions never point towards
                // -z.
                direction = Vector3(r * std::cos(a), r * std::sin(a), _shape.shapeType == ShapeType::Hemisphere ? std::abs(z) : z);
                // The cube root fills the volume evenly: half the radius encloses an eighth of the
                // volume, and a draw of 0.125 gives exactly 0.5.
                position = direction * (_shape.radius * std::cbrt(Random01()));
                break;
            }
            case ShapeType::Cone: {
                // The square root does the same for a disc's area: a draw of 0.25 lands at half
                // the radius.
                const float a = Random01() * 2.0f * Mathf::PI, d = std::sqrt(Random01());
                const Vector3 onDisc(std::cos(a) * d, std::sin(a) * d, 0.0f);
                position = onDisc * _shape.radius;
                // The tilt grows with the distance from the axis. At 25 degrees spread is about
                // 0.466, so a particle on the rim leaves at 25 degrees, one halfway out at about
                // 13 and one in the centre straight ahead. The clamp stays below 90 degrees, where
                // the tangent has no finite value.
                const float spread = std::tan(Mathf::Clamp(_shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
                direction = (Vector3(0, 0, 1) + onDisc * spread).normalized();
                break;
            }
            case ShapeType::Box:
                position = Vector3::Scale(Vector3(Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f), _shape.scale);
                break;
            case ShapeType::Point: break;
        }
    }
    Particle p;
    p.position = position;
    p.velocity = direction * _main.startSpeed;
    // World particles are converted once, at birth, and then ignore later movement of the object.
    // Local ones stay in object space and follow it, being converted only for bounds and drawing.
    if (_main.simulationSpace == SimulationSpace::World) {
        p.position = transform().TransformPoint(position);
        p.velocity = transform().TransformDirection(p.velocity);
    }
    // The floor keeps the age / lifetime division in CollectItems away from zero.
    p.lifetime = std::max(0.0001f, _main.startLifetime);
    p.size = _main.startSize;
    p.color = _main.startColor;
    _particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
    // Marks the system as playing even if it was never started, so that Finish still runs once
    // these particles have died.
    if (count > 0) _playing = true;
}

// Carries fractions of a particle between steps. At 10 per second and steps of 0.04 s each call
// adds 0.4; the third reaches 1.2, emits one and keeps 0.2. The carry is spent even when EmitOne
// drops the particle, so no backlog builds up at the limit.
void ParticleSystem::Emit(float amount) {
    _emitCarry += amount;
    while (_emitCarry >= 1.0f) {
        EmitOne();
        _emitCarry -= 1.0f;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (_paused || dt <= 0.0f) return;
    // Age and move what exists.
    const Vector3 gravity = Vector3(0, -9.81f, 0) * _main.gravityModifier;
    // Local velocities live in object space, so gravity is turned into that space to keep pulling
    // towards the world's down when the object is rotated.
    const Vector3 localGravity = _main.simulationSpace == SimulationSpace::Local ? transform().InverseTransformDirection(gravity) : gravity;
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += localGravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before any are emitted, which frees their room under maxParticles for
    // this same step.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (_emitting) {
        if (_delayLeft > 0.0f) {
            _delayLeft -= dt;
            if (_delayLeft > 0.0f) return;
            // Only the time beyond the delay is spent emitting: with 0.05 s of delay left and a
            // step of 0.08 s, 0.03 s remains.
            dt = -_delayLeft;
            _delayLeft = 0.0f;
        }
        // Without the floor, a looping system of zero duration would take steps of zero length and
        // never leave the loop below.
        const float duration = std::max(0.0001f, _main.duration);
        float left = dt;
        while (left > 0.0f && _emitting) {
            // Steps are cut at the end of the cycle so that a long frame can span several. With
            // duration 1, _time 0.9 and 0.3 s left, 0.1 s closes this cycle and 0.2 s goes to the
            // next.
            const float step = std::min(left, duration - _time);
            for (std::size_t i = 0; i < _emission.bursts.size(); ++i) {
                // Bursts added after Play have no flag yet and start out as not fired.
                if (i >= _burstsDone.size()) _burstsDone.resize(_emission.bursts.size(), false);
                const Burst& b = _emission.bursts[i];
                // The test has no lower bound, so a burst missed while emission was disabled fires
                // late if emission is enabled again within the same cycle.
                if (!_burstsDone[i] && _emission.enabled && b.time <= _time + step) {
                    _burstsDone[i] = true;
                    for (int k = 0; k < b.count; ++k) EmitOne();
                }
            }
            if (_emission.enabled) Emit(_emission.rateOverTime * step);
            _time += step;
            left -= step;
            // The tolerance closes the cycle when rounding leaves _time a hair short of duration.
            if (_time >= duration - 1e-6f) {
                if (_main.loop) {
                    _time = 0.0f;
                    _burstsDone.assign(_emission.bursts.size(), false);
                } else {
                    _time = duration;
                    // Ends the while loop too; whatever is left of the step is discarded.
                    _emitting = false;
                }
            }
        }
    }
    // Finish clears _playing, so the stop action runs once and not again on every later empty
    // frame.
    if (!_emitting && _playing && _particles.empty()) Finish();
}

void ParticleSystem::Finish() {
    _playing = false;
    switch (_main.stopAction) {
        case StopAction::Disable: sceneObject().SetActive(false); break;
        case StopAction::Destroy: engine::Destroy(&sceneObject()); break;
        case StopAction::None: break;
    }
}

Bounds ParticleSystem::bounds() const {
    const bool local = _main.simulationSpace == SimulationSpace::Local;
    // Starting from the object's position gives an empty system a box around it. The padding below
    // is there because particle positions are only the centres of their quads.
    Bounds b(transform().position(), Vector3::zero());
    for (const Particle& p : _particles) b.Encapsulate(local ? transform().TransformPoint(p.position) : p.position);
    b.Expand(_main.startSize * 2.0f);
    return b;
}

void ParticleSystem::PrepareFrame(const FacingView& /*facing*/) {
    Simulate(_main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::CollectItems(std::vector<RenderItem>& out, const FacingView& facing) {
    if (_particles.empty() || MaterialFor(0) == nullptr) return;
    const Vector3 right = facing.rotation * Vector3::right(), up = facing.rotation * Vector3::up();
    const bool local = _main.simulationSpace == SimulationSpace::Local;
    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    // Quads stay square, so only the x scale is applied to their size. World-space particles
    // ignore the object's scale.
    const float scale = local ? transform().lossyScale().x : 1.0f;
    std::vector<Vector3> positions;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
    positions.reserve(_particles.size() * 4);
    for (const Particle& p : _particles) {
        // Stays below 1, because Simulate has already removed particles whose age reached their
        // lifetime.
        const float t = p.age / p.lifetime;
        float size = p.size * scale;
        if (_sizeOverLifetime.enabled) size *= Mathf::Lerp(_sizeOverLifetime.start, _sizeOverLifetime.end, t);
        Color color = p.color;
        if (_colorOverLifetime.enabled) color = color * Color::Lerp(_colorOverLifetime.start, _colorOverLifetime.end, t);
        const Vector3 centre = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
        const Vector3 r = right * (size * 0.5f), u = up * (size * 0.5f);
        const auto first = static_cast<std::uint32_t>(positions.size());
        // The corners run bottom left, top left, top right, bottom right as the viewer sees them;
        // the uvs and indices below depend on this order. The second particle has first = 4 and so
        // uses 4, 5, 6 and 6, 7, 4.
        positions.insert(positions.end(), {centre - r - u, centre - r + u, centre + r + u, centre + r - u});
        colors.insert(colors.end(), {color, color, color, color});
        uvs.insert(uvs.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
    _mesh->Clear();
    _mesh->vertices(std::move(positions));
    _mesh->colors(std::move(colors));
    _mesh->uv(std::move(uvs));
    _mesh->SetIndices(std::move(indices), MeshTopology::Triangles, 0);
    RenderItem item;
    // The item borrows the mesh owned by _mesh, and the next call refills that same mesh. Its
    // vertices are already in world space, which is why its bounds serve directly as worldBounds.
    item.mesh = _mesh.get();
    item.material = MaterialFor(0);
    item.worldBounds = _mesh->bounds();
    item.layer = sceneObject().layer();
    item.owner = this;
    out.push_back(item);
}

}  // namespace engine

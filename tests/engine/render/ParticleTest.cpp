/*
 * Steps particle systems through chosen time spans and checks particle counts, play states, bounds
 * and the resulting draw. MakeEffect gives every test a system with the same random seed. Tests
 * that pass false start it themselves with Play or Emit, so they decide when particles appear; the
 * others let it begin in the first stepped frame.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
ParticleSystem* MakeEffect(bool playOnAwake = true) {
    SceneObject* object = SceneObject::Create("Effect");
    auto* ps = object->AddComponent<ParticleSystem>();
    // This is set after the component is added but still in time, since the system's Start runs in
    // the first stepped frame.
    ps->main().playOnAwake = playOnAwake;
    ps->randomSeed(7);
    return ps;
}
}  // namespace

TEST(ParticleSystem, EmitsAtItsRateAndPlaysOnAwake) {
    engine::testing::TestRuntime runtime;
    ParticleSystem* ps = MakeEffect();
    ps->emission().rateOverTime = 20;
    runtime.StepFrames(1, 0.0);  // Start runs, nothing simulated yet
    EXPECT_TRUE(ps->isPlaying());
    runtime.StepSeconds(1.0, 0.05);
    // 20 per second over one second gives 20. The tolerance of 1 allows for rounding across the
    // twenty steps of 0.05.
    EXPECT_NEAR(20, ps->particleCount(), 1);
    ps->main().maxParticles = 25;
    runtime.StepSeconds(1.0, 0.05);
    // Another 20 particles fall due in this second, 40 in all, so a count of exactly 25 shows the
    // limit at work.
    EXPECT_EQ(25, ps->particleCount());
}

TEST(ParticleSystem, BurstsFireOnceACycleAndAOneShotEffectEnds) {
    engine::testing::TestRuntime runtime;
    ParticleSystem* ps = MakeEffect(false);
    auto& main = ps->main();
    main.duration = 1.0f;
    main.loop = false;
    main.startLifetime = 0.5f;
    main.stopAction = ParticleSystem::StopAction::Destroy;
    ps->emission().rateOverTime = 0;
    // Each burst is a time in the cycle and a count. After 0.1 s only the first has fired, giving
    // 30; after 0.3 s the one at 0.25 has too, giving 35. With a lifetime of 0.5 s none has died
    // by then.
    ps->emission().bursts = {{0.0f, 30}, {0.25f, 5}};
    runtime.StepFrames(1);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(0, ps->particleCount());
    ps->Play();
    runtime.StepFrames(1, 0.1);
    EXPECT_EQ(30, ps->particleCount());
    runtime.StepFrames(2, 0.1);
    EXPECT_EQ(35, ps->particleCount());
    // Destroying the object takes ps with it, so the Ref is made beforehand: it reads null once
    // the object is gone, where a raw pointer would dangle.
    Ref<SceneObject> object = &ps->sceneObject();
    runtime.StepSeconds(2.0, 0.1);  // the cycle ends, the last particles die, the object goes
    EXPECT_EQ(nullptr, object.get());
}

TEST(ParticleSystem, EmitStopAndClearWorkWhileStopped) {
    engine::testing::TestRuntime runtime;
    ParticleSystem* ps = MakeEffect(false);
    // Emit works without Play and without a frame: the particles are there at once, and living
    // particles alone make the system count as playing.
    ps->Emit(5);
    EXPECT_EQ(5, ps->particleCount());
    EXPECT_TRUE(ps->isPlaying());
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmitting);
    EXPECT_TRUE(ps->isPlaying());  // stopped emitting, particles still alive
    EXPECT_FALSE(ps->isEmitting());
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(0, ps->particleCount());
    EXPECT_TRUE(ps->isStopped());
}

TEST(ParticleSystem, ChildrenPlayAndStopWithTheirParent) {
    engine::testing::TestRuntime runtime;
    ParticleSystem* parent = MakeEffect(false);
    ParticleSystem* child = MakeEffect(false);
    // The link must exist before Play, which reaches the child through the hierarchy.
    child->sceneObject().SetParent(&parent->sceneObject());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // The first argument says whether children are included. With false the child plays on; the
    // plain Stop below reaches it.
    parent->Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child->isPlaying());
    parent->Stop();
    EXPECT_FALSE(child->isEmitting());
}

TEST(ParticleSystem, GravityPullsParticlesDownInWorldSpace) {
    engine::testing::TestRuntime runtime;
    ParticleSystem* ps = MakeEffect(false);
    ps->main().simulationSpace = ParticleSystem::SimulationSpace::World;
    // No start speed and a point emitter leave gravity as the only thing that moves the particle.
    ps->main().startSpeed = 0;
    ps->main().gravityModifier = 1;
    ps->shape().shapeType = ParticleSystem::ShapeType::Point;
    ps->sceneObject().transform().position({0, 10, 0});
    ps->Emit(1);
    ps->Simulate(1.0f);
    // One step of a second: the speed picks up 9.81 and the particle moves by it. The bounds
    // reach the emitter too and pad the particle by its size.
    EXPECT_NEAR(10.0f - 9.81f, ps->bounds().min().y + 1.0f, 1e-3f);
}

TEST(ParticleSystem, LivingParticlesDrawAsCameraFacingQuadsInOneCall) {
    engine::testing::TestRuntime runtime;
    SceneObject* cam = SceneObject::Create("Camera");
    cam->transform().position({0, 0, -10});
    cam->AddComponent<Camera>();
    ParticleSystem* ps = MakeEffect(false);
    ps->main().startSpeed = 0;
    ps->shape().shapeType = ParticleSystem::ShapeType::Point;
    ps->Emit(12);
    runtime.StepFrames(1);
    ASSERT_EQ(1u, RenderDevice::lastFrameDraws().size());
    EXPECT_EQ("Particles/Standard", RenderDevice::lastFrameDraws()[0].shader);
    // Twelve quads of two triangles each make 24, all in the single draw asserted above.
    EXPECT_EQ(24u, RenderDevice::lastFrameStats().triangles);
}

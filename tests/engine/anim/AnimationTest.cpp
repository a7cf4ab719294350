/*
 * Plays clips written as JSON on small object trees and checks the pose, the events and the log
 * after a known stretch of time. A clip is parsed, added to the player under a name and started
 * with Play; stepping the runtime then moves it on, and its curves find their targets by child
 * path and property name. The targets covered are transforms, a reflected component field, the
 * active flag, a property registered by the test and a renderer's material. Parsing and sampling a
 * clip without a player are checked at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationProperties.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {

class Lamp : public Behaviour {
public:
    float brightness = 0.0f;
    std::vector<int> flashes;
    void Flash(int times) { flashes.push_back(times); }
};

}  // namespace

// Clips reach the field and the method by these strings alone. The clip below writes
// "Lamp.brightness", so a component is found by its name without the "Tests." prefix.
ISLE_REGISTER_TYPE(Lamp, "Tests.Lamp") {
    type.Base<Behaviour>().Field("brightness", &Lamp::brightness).Method("Flash", &Lamp::Flash);
}

namespace {

class AnimationTest : public ::testing::Test {
protected:
    engine::testing::TestRuntime runtime;
    SceneObject* root = nullptr;
    SceneObject* lid = nullptr;
    Animation* player = nullptr;

    void SetUp() override {
        runtime.StepFrames(1);
        root = SceneObject::Create("Chest");
        lid = SceneObject::Create("Lid");
        lid->SetParent(root);
        player = root->AddComponent<Animation>();
    }
    // Advances in steps of 0.05 s, so a clip sees many small updates rather than one jump.
    void Run(double seconds) { runtime.StepSeconds(seconds, 0.05); }

    static std::shared_ptr<AnimationClip> Clip(const char* json) {
        auto clip = AnimationClip::Parse(json, "clip.json");
        EXPECT_NE(clip, nullptr);
        return clip;
    }
};

TEST_F(AnimationTest, PlaysClipsByNameOnChildrenAndStopsOnceOnTheLastPose) {
    player->AddClip(Clip(R"({"name": "Open", "curves": [
        {"path": "Lid", "property": "localEulerAngles.x", "keys": [[0, 0], [1, -90]]},
        {"path": "Lid", "property": "localPosition.y", "keys": [[0, 0], [1, 0.5]]}]})"), "Open");
    EXPECT_FALSE(player->isPlaying());
    ASSERT_TRUE(player->Play("Open"));
    Run(0.5);
    EXPECT_TRUE(player->IsPlaying("Open"));
    EXPECT_NEAR((*player)["Open"]->normalizedTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(lid->transform().localPosition().y, 0.25f, 1e-3f);
    // The total is now 1.1 s, past the clip's end at 1. Playing stops, and the pose is the one of
    // the last keys, not one beyond them or the starting one.
    Run(0.6);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(lid->transform().localPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(lid->transform().localRotation(), Quaternion::Euler(-90, 0, 0)), 0.0f, 0.01f);
    EXPECT_FALSE(player->Play("Close"));
    EXPECT_TRUE(Log::HasCaptured(LogType::Warning, "[Animation] Play: 'Chest' has no clip named 'Close'"));
}

TEST_F(AnimationTest, LoopingClipsRepeatTheirEventsAndSpeedScalesThem) {
    auto* lamp = root->AddComponent<Lamp>();
    player->AddClip(Clip(R"({"name": "Blink", "loop": true, "length": 1,
        "curves": [{"property": "Lamp.brightness", "keys": [[0, 0], [0.5, 1], [1, 0]]}],
        "events": [{"time": 0, "function": "Flash", "int": 3}]})"), "Blink");
    // Play itself fires the event at time 0, so the first flash is there before a frame has run.
    player->Play("Blink");
    EXPECT_EQ(lamp->flashes, (std::vector<int>{3}));  // the event at 0 as it starts
    Run(0.25);
    EXPECT_NEAR(lamp->brightness, 0.5f, 1e-3f);
    (*player)["Blink"]->speed = 2.0f;
    // The clip stood at 0.25 and moves on by 1.0 * 2 to 2.25. It passes the loop points 1 and 2,
    // which adds two flashes to the first.
    Run(1.0);
    EXPECT_EQ(lamp->flashes.size(), 3u);  // two more loops
    EXPECT_TRUE(player->isPlaying());
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(AnimationTest, ActiveCurvesAndModuleRegisteredPropertiesAnimateToo) {
    float glow = 0.0f;
    AnimationProperties::Register("testGlow", [&](SceneObject&, std::string_view name) -> AnimationProperties::Accessor {
        // "testGlow" selects this function, "_Color" arrives as the name and the final ".r"
        // selects the x component. An empty accessor reports that the name is not known here.
        if (name != "_Color") return {};
        return {[&] { return Vector4(glow, 0, 0, 0); }, [&](const Vector4& v) { glow = v.x; }};
    });
    player->AddClip(Clip(R"({"name": "Flicker", "curves": [
        {"path": "Lid", "property": "active", "keys": [[0, 1, 0, "step"], [0.5, 0]]},
        {"property": "testGlow._Color.r", "keys": [[0, 0], [1, 1]]},
        {"property": "nothing.here.x", "keys": [[0, 0]]}]})"), "Flicker");
    player->Play("Flicker");
    // A target that cannot be found costs a warning, and the clip's other curves still play, as
    // the checks below show.
    EXPECT_TRUE(Log::HasCaptured(LogType::Warning, "[Animation] Bind: clip 'Flicker' animates 'nothing.here.x' on '', which is missing"));
    Run(0.25);
    EXPECT_TRUE(lid->activeSelf());
    EXPECT_NEAR(glow, 0.25f, 1e-3f);
    // At 0.6 s the key at 0.5 has been passed. The step tangent kept the value at 1 until then, so
    // the object switches off at the key and not somewhere along a slope.
    Run(0.35);
    EXPECT_FALSE(lid->activeSelf());
}

TEST_F(AnimationTest, MaterialPropertiesAnimateOnTheRenderersOwnCopy) {
    auto shared = Material::Create(Shader::Find("Unlit/Color"), "Shared");
    shared->color({1, 1, 1, 1});
    auto* renderer = lid->AddComponent<MeshRenderer>();
    renderer->sharedMaterial(shared);
    player->AddClip(Clip(R"({"name": "Blush", "curves": [
        {"path": "Lid", "property": "material._Color.g", "keys": [[0, 1], [1, 0]]}]})"), "Blush");
    player->Play("Blush");
    // Halfway from 1 to 0. The value is read through the renderer, because the animation must not
    // write to the material that other renderers may share.
    Run(0.5);
    EXPECT_NEAR(renderer->sharedMaterial()->color().g, 0.5f, 1e-3f);
    EXPECT_NE(renderer->sharedMaterial(), shared);  // the renderer's own copy
    EXPECT_EQ(shared->color().g, 1.0f);
}

TEST(AnimationClip, SamplesByHandAndRejectsBrokenClips) {
    engine::testing::TestRuntime runtime;
    SceneObject* box = SceneObject::Create("Box");
    auto clip = AnimationClip::Parse(R"({"name": "Grow", "curves": [{"property": "localScale.y", "keys": [[0, 1], [2, 3]]}]})", "grow.json");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->length(), 2.0f);
    // Poses the object directly, with no player and no frame. Time 1 lies midway between the keys
    // 1 and 3, giving 2, and x keeps its value because no curve names it.
    clip->SampleAnimation(*box, 1.0f);
    EXPECT_NEAR(box->transform().localScale().y, 2.0f, 1e-4f);
    EXPECT_EQ(box->transform().localScale().x, 1.0f);
    // A clip that cannot be used gives null and an error saying which element is at fault, so one
    // bad curve rejects the whole clip.
    EXPECT_EQ(AnimationClip::Parse(R"({"curves": [{"keys": []}]})", "odd.json"), nullptr);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[AnimationClip] Parse: odd.json: curves[0]: needs a \"property\""));
    EXPECT_EQ(AnimationClip::Parse(R"({"wrapMode": "Sideways"})", "odd.json"), nullptr);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[AnimationClip] Parse: odd.json: unknown wrapMode 'Sideways'"));
}

}  // namespace

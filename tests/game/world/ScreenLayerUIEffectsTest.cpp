/*
 * Drives a UI layer that sends icons flying across the screen and switches particle systems on and
 * off. An effect with an amount above zero launches its first icon within the call and the others
 * one delay apart as frames run; an icon grows, flies, shrinks and is gone 0.4 s after its launch.
 * The tests find the icons by name among the layer's children and read their number, position and
 * scale from there.
 */
#include "game/world/ScreenLayerUIEffects.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Vector2;
using engine::Vector3;

namespace {

using uitest::MakeUi;

// The layer filling an overlay canvas, where world points are screen pixels.
class ScreenLayerUIEffectsTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::SceneObject* canvas = MakeUi("Canvas", nullptr);
        canvas->AddComponent<engine::Canvas>();
        auto* rect = static_cast<engine::RectTransform*>(&MakeUi("UIEffects", &canvas->transform())->transform());
        // Anchors on opposite corners with a zero size delta make the rect as large as its parent,
        // whatever the screen size.
        rect->anchorMin({0.0f, 0.0f});
        rect->anchorMax({1.0f, 1.0f});
        rect->sizeDelta({0.0f, 0.0f});
        layer = rect->sceneObject().AddComponent<ScreenLayerUIEffects>();
        runtime.StepFrames(1);
    }

    // Counts by name because the layer can have other children as well, such as the From and To
    // objects of a later test.
    int Icons() const {
        int count = 0;
        for (int i = 0; i < layer->transform().childCount(); ++i) {
            count += layer->transform().GetChild(i)->sceneObject().name() == "ItemCollectEffect" ? 1 : 0;
        }
        return count;
    }

    ScreenLayerUIEffects* layer = nullptr;
};

TEST_F(ScreenLayerUIEffectsTest, AmountsCountUpInWholeIconsOneEveryDelay) {
    struct Row {
        float amount;
        int icons;
    };
    // A part of an icon still flies one; nothing flies nothing.
    for (const Row row : {Row{2.5f, 3}, Row{1.0f, 1}, Row{0.0f, 0}}) {
        layer->ItemCollectEffect(nullptr, {100, 100, 0}, Vector2{10, 10}, Vector2{200, 300}, row.amount, 0.2f, 0.05f);
        EXPECT_EQ(Icons(), row.icons > 0 ? 1 : 0) << row.amount << ": the first icon sets off at once";
        // For an amount of 2.5 the launches come at 0, 0.05 and 0.1 s, so at 0.12 s three icons
        // are up and none has reached its end.
        runtime.StepSeconds(0.12);
        EXPECT_EQ(Icons(), row.icons) << row.amount;
        // This brings the time to 0.62 s, past the end of the last icon at 0.1 + 0.4 = 0.5 s, so
        // the next row starts with no icons.
        runtime.StepSeconds(0.5);
        EXPECT_EQ(Icons(), 0) << row.amount << ": every icon goes 0.4 s after it set off";
    }
}

TEST_F(ScreenLayerUIEffectsTest, AnIconGrowsFliesToTheEndAndShrinks) {
    layer->ItemCollectEffect(nullptr, {}, Vector2{10, 10}, Vector2{200, 300}, 1.0f, 0.2f, 0.05f);
    engine::Transform* icon = layer->transform().GetChild(0);
    EXPECT_EQ(icon->localScale(), Vector3::zero());
    const Vector3 start = icon->position();
    EXPECT_NEAR(start.x, 10.0f, 1e-3f);
    EXPECT_NEAR(start.y, 10.0f, 1e-3f);
    runtime.StepSeconds(0.21);
    EXPECT_NEAR(icon->position().x, 200.0f, 1e-2f);
    EXPECT_NEAR(icon->position().y, 300.0f, 1e-2f);
    // At 0.31 s in all, the icon has nearly shrunk away but still exists, since it goes at 0.4 s;
    // the pointer is still good to read.
    runtime.StepSeconds(0.1);
    EXPECT_LT(icon->localScale().x, 0.1f);
}

TEST_F(ScreenLayerUIEffectsTest, TheObjectFormFollowsAMovingTargetFromIconToIcon) {
    engine::SceneObject* from = MakeUi("From", &layer->transform());
    engine::SceneObject* to = MakeUi("To", &layer->transform());
    from->transform().position({50, 50, 0});
    to->transform().position({400, 100, 0});
    // Two icons, launched at 0 and 0.05 s. The first sets off inside this call, with the target
    // still at y 100; the target moves before a frame runs, so the second one finds it at y 700.
    layer->ItemCollectEffect(nullptr, {10, 10, 0}, &from->transform(), nullptr, &to->transform(), nullptr, 2.0f, 0.2f, 0.05f);
    to->transform().position({400, 700, 0});
    runtime.StepSeconds(0.3);
    // The second icon set off after the target moved, and went to where it was then.
    engine::Transform* second = nullptr;
    // There is no break, so the last match wins: the first icon is still there at 0.3 s and the
    // newer one comes after it among the children.
    for (int i = 0; i < layer->transform().childCount(); ++i) {
        engine::Transform* child = layer->transform().GetChild(i);
        if (child->sceneObject().name() == "ItemCollectEffect") second = child;
    }
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->position().y, 700.0f, 1e-2f);
}

TEST_F(ScreenLayerUIEffectsTest, CelebrationsStartAndStop) {
    auto* confetti = engine::SceneObject::Create("Confetti")->AddComponent<engine::ParticleSystem>();
    // With play on awake off, emission can only come from the layer's call.
    confetti->main().playOnAwake = false;
    // The null entry makes sure that an unset place in the list is passed over in both directions.
    layer->celebrationParticles = {confetti, nullptr};
    layer->SetCelebrationParticles(true);
    EXPECT_TRUE(confetti->isEmitting());
    layer->SetCelebrationParticles(false);
    EXPECT_FALSE(confetti->isEmitting());
}

}  // namespace

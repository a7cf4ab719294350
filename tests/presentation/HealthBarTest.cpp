/*
 * Runs a health bar at 60 frames per second and compares its scale, opacity, panels and trail
 * colour with values worked out from elapsed time. The fixture wires the parts by hand and then
 * runs one frame without length, so a test's own steps are the first in which time passes. A
 * change of health sets targets at once, while the panels move towards them only as frames run.
 * Showing, the static hide-all switch and the trail flash run on separate timers, which is why the
 * tests step by exact frame counts.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/HealthBar.h"
#include "presentation/ReactBounce.h"

using TavikEngine::HealthBar;
using Status = HealthBar::DisplayStatus;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const engine::Color kTrailColor{0.8f, 0.1f, 0.1f, 1.0f};

// Creates the object with a RectTransform as its transform from the start; the cast on return
// relies on that.
engine::RectTransform* Panel(const char* name, engine::Transform& parent) {
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>(name);
    object->transform().SetParent(&parent, false);
    return static_cast<engine::RectTransform*>(&object->transform());
}

// A bar under an anchor object, with a fill, a trail with its image, and a bouncing icon.
class HealthBarTest : public engine::testing::RuntimeTest {
protected:
    engine::SceneObject* anchor = engine::SceneObject::Create("Anchor");
    engine::SceneObject* object = nullptr;
    HealthBar* bar = nullptr;

    void SetUp() override {
        object = engine::SceneObject::CreateWith<engine::RectTransform>("Bar");
        object->transform().SetParent(&anchor->transform(), false);
        // Starts at full size on purpose, so that the zero scale expected in the first test can
        // only come from the bar itself.
        object->transform().localScale({1, 1, 1});
        bar = object->AddComponent<HealthBar>();
        bar->_canvasGroup = object->AddComponent<engine::CanvasGroup>();
        bar->_canvasGroup->alpha(0.0f);
        bar->_layoutPanel = Panel("Fill", object->transform());
        bar->_layoutTrailPanel = Panel("Trail", object->transform());
        bar->_trailImage = bar->_layoutTrailPanel->sceneObject().AddComponent<engine::Image>();
        bar->_trailImage->color(kTrailColor);
        bar->_reactBounce = Panel("Icon", object->transform())->sceneObject().AddComponent<TavikEngine::ReactBounce>();
        for (engine::RectTransform* panel : {bar->_layoutPanel.get(), bar->_layoutTrailPanel.get()}) {
            panel->localScale({1, 0.5f, 2});
        }
        // The panels' x scale is 1 as well, so nothing moves until a test changes the health.
        bar->_targetXScale = bar->_targetXTrailScale = 1.0f;  // full health, at rest
        Step();  // the engine's first frame has no length
    }

    void Step(int frames = 1) { runtime.StepFrames(frames, kDt); }
    [[nodiscard]] float Scale() const { return object->transform().localScale().x; }
};

}  // namespace

TEST_F(HealthBarTest, StartsHiddenAtScaleZeroAndTakesAQuarterSecondToGrowAndHalfASecondToFadeIn) {
    EXPECT_EQ(object->transform().localScale(), engine::Vector3::zero());
    EXPECT_EQ(bar->GetStatus(), Status::Hidden);
    bar->Show();
    // Show sets the scale of the parent object, not of the bar, whose own scale still has to grow
    // from zero.
    engine::testing::ExpectNear({0.18f, 0.382f, 0.18f}, anchor->transform().localScale());
    EXPECT_EQ(bar->GetStatus(), Status::Showing);
    // At 4 per second the scale reaches 1 on frame 15, at 2 per second the alpha on frame 30; the
    // remaining ten frames check that both stop at 1.
    for (int frame = 1; frame <= 40; ++frame) {
        Step();
        SCOPED_TRACE(frame);
        EXPECT_NEAR(Scale(), std::min(1.0f, 4.0f * kDt * frame), 1e-4f);
        EXPECT_NEAR(bar->_canvasGroup->alpha(), std::min(1.0f, 2.0f * kDt * frame), 1e-4f);
    }
    engine::testing::ExpectNear({1, 1, 1}, object->transform().localScale());

    bar->Hide();
    // A quarter second takes the scale from 1 to 0 but only half of the alpha away.
    Step(15);
    EXPECT_NEAR(Scale(), 0.0f, 1e-4f);
    EXPECT_NEAR(bar->_canvasGroup->alpha(), 0.5f, 1e-4f);
}

TEST_F(HealthBarTest, FillFollowsQuicklyAndTrailSlowlyWithTheirOwnVelocitiesKeepingYAndZ) {
    Step();
    bar->SetHealthFrac(0.25f);
    float fill = 1.0f, trail = 1.0f, fillVel = 0.0f, trailVel = 0.0f;
    for (int frame = 1; frame <= 90; ++frame) {
        Step();
        // SmoothDamp updates the velocity it is given, so fill and trail each need their own; a
        // shared one would bend both curves. The expected values advance once per step, just as
        // the bar does.
        fill = engine::Mathf::SmoothDamp(fill, 0.25f, fillVel, 0.125f, kDt);
        trail = engine::Mathf::SmoothDamp(trail, 0.25f, trailVel, 0.5f, kDt);
        SCOPED_TRACE(frame);
        engine::testing::ExpectNear({fill, 0.5f, 2.0f}, bar->_layoutPanel->localScale());
        engine::testing::ExpectNear({trail, 0.5f, 2.0f}, bar->_layoutTrailPanel->localScale());
        EXPECT_FLOAT_EQ(bar->GetAnimatedHealthFrac(), bar->_layoutTrailPanel->localScale().x);
        if (frame == 30) {
            // Half a second in: the fill has arrived, the trail is still on its way.
            EXPECT_NEAR(fill, 0.25f, 0.01f);
            EXPECT_GT(trail, 0.35f);
        }
    }
}

TEST_F(HealthBarTest, TrailWaitsOutItsDelayBeforeFollowing) {
    Step();
    bar->_trailDelay = 0.1f;
    bar->SetHealthFrac(0.0f);
    // Five frames are 0.083 s of the 0.1 s delay, so the trail still stands at 1 while the fill
    // already moves. Two more pass the end, and the delay stops at 0 instead of going negative.
    Step(5);
    EXPECT_FLOAT_EQ(bar->GetAnimatedHealthFrac(), 1.0f);
    EXPECT_LT(bar->_layoutPanel->localScale().x, 1.0f);
    Step(2);
    EXPECT_FLOAT_EQ(bar->_trailDelay, 0.0f);
    EXPECT_LT(bar->GetAnimatedHealthFrac(), 1.0f);
}

TEST_F(HealthBarTest, EveryChangeFlashesTheTrailWhiteFor018SecondsAndBounces) {
    Step();
    bar->Show();
    Step(20);
    bar->SetHealthFrac(0.0f);
    EXPECT_EQ(bar->_trailImage->color(), engine::Color::white());
    EXPECT_FLOAT_EQ(bar->_reactBounce->reactAnimTime, 1.0f);
    Step(10);  // 0.167 s
    EXPECT_EQ(bar->_trailImage->color(), engine::Color::white());
    // The eleventh frame brings the time to 0.183 s, just past the 0.18 s of the flash.
    Step(1);
    EXPECT_EQ(bar->_trailImage->color(), kTrailColor);
    // Three seconds are six of the trail's 0.5 s smoothing times, enough to come within 0.001 of
    // zero.
    Step(180);
    EXPECT_NEAR(bar->_layoutPanel->localScale().x, 0.0f, 1e-3f);
    EXPECT_NEAR(bar->GetAnimatedHealthFrac(), 0.0f, 1e-3f);
    EXPECT_EQ(bar->GetStatus(), Status::Showing) << "zero health keeps a shown bar shown";
}

TEST_F(HealthBarTest, AFlashBeforeTheBarsFirstFrameReturnsTheTrailToItsOwnColour) {
    engine::SceneObject* other = engine::SceneObject::CreateWith<engine::RectTransform>("NewBar");
    auto* fresh = other->AddComponent<HealthBar>();
    fresh->_trailImage = other->AddComponent<engine::Image>();
    fresh->_trailImage->color(kTrailColor);
    // The trail's own colour has to be remembered before it turns white, even though no frame has
    // run; otherwise the flash would end on the wrong colour.
    fresh->SetHealthFrac(0.5f);  // before its first frame, as a character's Start may do
    Step(30);
    EXPECT_EQ(fresh->_trailImage->color(), kTrailColor);
}

TEST_F(HealthBarTest, AnInactiveBarStartsNoFlashButIsShown) {
    Step();
    object->SetActive(false);
    bar->SetHealthFrac(0.5f);
    EXPECT_EQ(bar->_trailImage->color(), kTrailColor);
    // Show was not called here, so the status comes from SetHealthFrac alone.
    EXPECT_EQ(bar->GetStatus(), Status::Showing);
}

TEST_F(HealthBarTest, HideAllFadesEveryBarWhateverItsStatusUntilLifted) {
    bar->Show();
    Step(60);
    HealthBar::HideAll(true);
    // Half a second is exactly what the alpha needs to fall from 1 to 0; the scale is done after
    // half of that.
    Step(30);
    EXPECT_NEAR(Scale(), 0.0f, 1e-4f);
    EXPECT_NEAR(bar->_canvasGroup->alpha(), 0.0f, 1e-4f);
    EXPECT_EQ(bar->GetStatus(), Status::Showing);
    HealthBar::HideAll(false);
    // No second Show is needed: the status stayed Showing throughout, so lifting the switch is
    // enough to bring the bar back.
    Step(30);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_NEAR(bar->_canvasGroup->alpha(), 1.0f, 1e-4f);
}

TEST_F(HealthBarTest, FacesAlongTheMainCamerasViewDirection) {
    engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
    cameraObject->tag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform().LookAt({3, -2, 5});
    Step();
    // The bar's forward is the reverse of the camera's, and one frame is enough to turn it.
    engine::testing::ExpectNear(-cameraObject->transform().forward(), object->transform().forward());
}

// The clip-driven screen animations, headless and in a real (hidden) window: the window test
// runs where a display can be had (the test command runs under xvfb-run) and is skipped
// elsewhere.

#include <cstdlib>
#include <memory>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/platform/DriverAllocations.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/ScreenAnimations.h"
#include "presentation/ScreenFacade.h"
#include "presentation/ScreenFlow.h"
#include "tests/support/WindowTestSupport.h"

using engine::SceneObject;
using Fade = TavikEngine::ScreenAnimations;
using Screen = TavikEngine::ScreenBase<>;

namespace {

// A screen object with a canvas group faded by the fade clips of the game's assets.
Fade* AddFade(SceneObject* object, const char* exitClip = "ScreenFadeOut") {
    // Starts invisible, so any alpha seen later comes from a clip.
    object->AddComponent<engine::CanvasGroup>()->alpha(0.0f);
    auto* animation = object->AddComponent<engine::Animation>();
    // Otherwise the animation could start by itself, before the fade asks for a clip.
    animation->playAutomatically = false;
    for (const char* path : {"Animations/ScreenFadeIn", "Animations/ScreenFadeOut"}) {
        auto clip = engine::AnimationClip::Load(path);
        // Clips are registered under their own names, which are the names the two IDs below refer
        // to. A clip that does not load is left out.
        if (clip) animation->AddClip(clip, clip->name());
    }
    auto* fade = object->AddComponent<Fade>();
    fade->_showScreenAnimID = "ScreenFadeIn";
    fade->_exitScreenAnimID = exitClip;
    return fade;
}

class ScreenAnimations : public engine::testing::RuntimeTest {
protected:
    std::shared_ptr<TavikEngine::ScreenFlow> flow = std::make_shared<TavikEngine::ScreenFlow>();
};

}  // namespace

TEST_F(ScreenAnimations, AFadeClipHoldsTheShowUntilItHasPlayed) {
    SceneObject* object = SceneObject::Create("Panel");
    Fade* fade = AddFade(object);  // first: the screen takes the canvas group when it is created
    auto* screen = object->AddComponent<screentest::RecordingScreen>();
    bool shown = false;
    // The callback belongs to the end of the show, so it has to wait for the clip.
    screen->ShowScreen(flow, false, [&] { shown = true; });
    EXPECT_EQ(Fade::EAnimState::SHOW, fade->_pAnimState());
    EXPECT_TRUE(fade->_pIsTweeningIn());
    // This lands in the middle of the fade. The wide alpha range proves that it is moving without
    // tying the test to the clip's exact curve.
    runtime.StepSeconds(0.2);
    EXPECT_FALSE(shown);
    EXPECT_GT(screen->_pAlpha(), 0.2f);
    EXPECT_LT(screen->_pAlpha(), 0.9f);
    runtime.StepSeconds(0.3);
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(1.0f, screen->_pAlpha());
}

TEST_F(ScreenAnimations, AnEmptyExitClipTakesNoPartInTheExit) {
    SceneObject* object = SceneObject::Create("Panel");
    auto* screen = object->AddComponent<screentest::RecordingScreen>();
    // With no exit clip named, the fade reports no automatic out-animation, so the screen has
    // nothing to wait for on its exit.
    Fade* fade = AddFade(object, "");
    EXPECT_FALSE(fade->_pIsAutoTweenOut());
    screen->ShowScreen(flow, false);
    // Lets the show finish first, so that the exit starts from a settled screen.
    runtime.StepSeconds(0.5);
    screen->ExitScreen(false);
    EXPECT_FALSE(screen->_pIsShowing()) << "no out-animation: the exit completes inside the call";
}

TEST_F(ScreenAnimations, ForcingTheEndStopsTheClip) {
    SceneObject* object = SceneObject::Create("Panel");
    Fade* fade = AddFade(object);
    // Called directly, with no screen involved, so only the fade's own state and the clip are
    // under test.
    fade->BeginAutoTweenOut();
    EXPECT_TRUE(fade->_pIsTweeningOut());
    EXPECT_FALSE(fade->_pIsTweeningIn());
    fade->ForceEndTween();
    EXPECT_FALSE(fade->_pIsTweeningOut());
    // Resetting the state alone would not do: a clip left playing would go on changing the alpha.
    EXPECT_FALSE(object->GetComponent<engine::Animation>()->isPlaying());
}

namespace {

using isletest::PixelAt;
using isletest::Rgb;

using ScreenAnimationsWindow = isletest::WindowTest<>;

}  // namespace

// The game's loading overlay with a code-built badge layer: both fade in over the change, and
// once it has completed the backdrop, the bar and the badge are on screen.
TEST_F(ScreenAnimationsWindow, AScreenAndItsLayerFadeInOverTheirTransitionAndShow) {
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags(engine::CameraClearFlags::SolidColor);
    // On black, a half-faded green badge shows as a darker green, so its green channel measures
    // the fade.
    camera->backgroundColor(engine::Color(0, 0, 0, 1));

    auto* facade = SceneObject::Create("UI")->AddComponent<TavikEngine::ScreenFacade>();
    runtime.StepFrames(1);
    engine::Template* loadingTemplate = engine::Resources::LoadTemplate("Screens/ScreenLoading");
    ASSERT_NE(nullptr, loadingTemplate);
    Screen* loading = facade->LoadScreenPrefab(*loadingTemplate);
    ASSERT_NE(nullptr, loading);

    SceneObject* badgeObject = SceneObject::CreateWith<engine::RectTransform>("Badge");
    badgeObject->AddComponent<engine::Canvas>();
    AddFade(badgeObject);
    auto* badge = badgeObject->AddComponent<Screen>();
    badge->_pDepth(101);  // above the overlay's 100
    SceneObject* square = SceneObject::CreateWith<engine::RectTransform>("Square");
    auto& rect = static_cast<engine::RectTransform&>(square->transform());
    rect.SetParent(&badgeObject->transform(), false);
    // Anchors and pivot at the lower left make the position count from that corner. The square
    // spans 40 to 160 across and 700 to 820 up, so the samples at (120, 720) and (100, 760) fall
    // inside it.
    rect.anchorMin({0, 0});
    rect.anchorMax({0, 0});
    rect.pivot({0, 0});
    rect.anchoredPosition({40, 700});
    rect.sizeDelta({120, 120});
    square->AddComponent<engine::Image>()->color(engine::Color(0, 1, 0, 1));
    // Hidden until the show, so the badge can appear only because its parent screen brings it in
    // as a layer.
    badgeObject->SetActive(false);
    facade->RegisterScreen(badge);
    loading->AddLayer(badge);

    bool shown = false;
    // Only the loading screen is shown by name; the callback must wait until the layer's fade has
    // ended too.
    facade->ShowScreen(loading, false, true, [&] { shown = true; });
    const int w = engine::Screen::width();
    runtime.StepSeconds(0.15);
    // If the show had already ended, the halfway sample would say nothing about the fade, so the
    // test stops here.
    ASSERT_FALSE(shown);
    EXPECT_TRUE(facade->_pIsAnyScreenTweening());
    const Rgb halfway = PixelAt(100 + 20, 700 + 20);
    EXPECT_GT(halfway.g, 30) << "the badge is fading in";
    EXPECT_LT(halfway.g, 220);

    runtime.StepSeconds(0.4);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(facade->_pIsAnyScreenTweening());
    EXPECT_EQ(loading, facade->_pCurrentScreen());
    // Sampled at mid-width in row 500, away from both the badge and the bar, with a tolerance of
    // 12 per channel.
    const Rgb backdrop = PixelAt(w / 2, 500);
    EXPECT_NEAR(20, backdrop.r, 12);
    EXPECT_NEAR(41, backdrop.g, 12);
    EXPECT_NEAR(61, backdrop.b, 12);
    const Rgb green = PixelAt(100, 760);
    EXPECT_LT(green.r, 40);
    EXPECT_GT(green.g, 220);
    // The bar's fill starts at 0.2 of its track, which spans 15 % to 85 % of the width at 20 % height.
    const Rgb fill = PixelAt(static_cast<int>(w * 0.17f), static_cast<int>(engine::Screen::height() * 0.2f));
    EXPECT_GT(fill.r, 200);
    EXPECT_GT(fill.g, 170);
    EXPECT_LT(fill.b, 90);
}

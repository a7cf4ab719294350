/*
 * Checks the facade that registers screens, finds them by name or type and shows them on a main
 * flow or on popup flows, and that derives the current screen and location from the active flows.
 * SetUp creates a facade and steps one frame, so its own first-frame registration is over before a
 * test begins. Tests then create screens under it and show them by pointer, or register them first
 * where they are looked up by name. Back key presses and depth changes reach the facade through
 * static events, which is why its destruction is tested too.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/Facades.h"
#include "presentation/BackButtonHandler.h"
#include "presentation/ScreenFacade.h"

using engine::Log;
using engine::LogType;
using engine::SceneObject;
using Screen = TavikEngine::ScreenBase<>;
using namespace screentest;

namespace {

// A second screen type lets the tests tell lookup by type apart from lookup by name. Passing
// itself as the template argument gives it an instance of its own, separate from
// RecordingScreen's.
class OtherScreen : public TavikEngine::ScreenBase<OtherScreen> {};

class ScreenFacade : public engine::testing::RuntimeTest {
protected:
    Journal journal;
    TavikEngine::ScreenFacade* facade = nullptr;

    void SetUp() override {
        // Templates are loaded from the test data folder. The path is static and outlives the
        // fixture, so TearDown has to point it back at the assets for tests that run later.
        engine::Application::dataPath(ISLE_TEST_DATA_DIR "/presentation");
        facade = SceneObject::Create("UI")->AddComponent<TavikEngine::ScreenFacade>();
        // No screens are under the facade yet, so this frame uses up its own registration and
        // leaves the journal empty.
        runtime.StepFrames(1);
    }
    void TearDown() override { engine::Application::dataPath(ISLE_ASSETS_DIR); }

    // Parents the screen to the facade after the facade's first frame, too late for that frame's
    // registration. A test that needs the screen found by name or type registers it itself.
    RecordingScreen* Make(const std::string& name, int depth = 0) {
        RecordingScreen* screen = MakeScreen(name, &journal, depth);
        screen->transform().SetParent(&facade->transform(), false);
        return screen;
    }
};

}  // namespace

TEST_F(ScreenFacade, RegistersItselfAndTheScreensUnderItOnItsFirstFrameInOneBatch) {
    // A separate hierarchy is built because the facade from SetUp has had its first frame; here
    // the screens are in place before the component is added.
    SceneObject* ui = SceneObject::Create("Canvas");
    RecordingScreen* a = MakeScreen("A", &journal);
    RecordingScreen* b = MakeScreen("B", &journal);
    b->sceneObject().SetActive(false);
    a->transform().SetParent(&ui->transform(), false);
    b->transform().SetParent(&ui->transform(), false);
    auto* own = ui->AddComponent<TavikEngine::ScreenFacade>();
    // The newest facade is the shared instance as soon as it is added, while its screens wait for
    // the first frame.
    EXPECT_EQ(own, Facades<TavikEngine::ScreenFacade>::Instance());
    runtime.StepFrames(1);
    EXPECT_EQ((Journal{"A.batch", "B.batch"}), journal) << "inactive screens included, end-of-batch work once";
    EXPECT_EQ(b, own->FindScreen("B"));
}

TEST_F(ScreenFacade, EndOfRegistrationWorkRunsOncePerBatchForEveryScreen) {
    facade->BeginRegisteringScreens();
    RecordingScreen* a = Make("A");
    facade->RegisterScreen(a);
    facade->RegisterScreen(Make("B"));
    // Registering a screen again within the batch neither lists it twice nor runs its end-of-batch
    // work twice.
    facade->RegisterScreen(a);
    EXPECT_TRUE(journal.empty());
    facade->EndRegisteringScreens();
    EXPECT_EQ((Journal{"A.batch", "B.batch"}), journal);
    EXPECT_EQ(2u, facade->_pScreens().size());

    journal.clear();
    // The batch that a lone registration ends covers all the registered screens, so "A" and "B"
    // get the call again. End-of-batch work must therefore bear being repeated.
    facade->RegisterScreen(Make("C"));
    EXPECT_EQ((Journal{"A.batch", "B.batch", "C.batch"}), journal) << "a screen registered alone ends a batch of its own";
}

TEST_F(ScreenFacade, KeepsTheFirstScreenOfEachTypeAndNamesTheTypeOfASecond) {
    RecordingScreen* first = Make("First");
    RecordingScreen* second = Make("Second");
    auto* other = SceneObject::Create("Other")->AddComponent<OtherScreen>();
    facade->RegisterScreen(first);
    facade->RegisterScreen(other);
    // The second screen of a type is refused as the facade's instance but still listed, which
    // makes three screens. The type's own static instance does move to the latest, so the two
    // lookups now give different answers: first here, second there.
    facade->RegisterScreen(second);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[ScreenFacade] Different RecordingScreen singleton already registered!"));
    EXPECT_EQ(first, facade->GetScreenInstance<RecordingScreen>());
    EXPECT_EQ(other, facade->GetScreenInstance<OtherScreen>());
    EXPECT_EQ(second, RecordingScreen::_pInstance());
    EXPECT_EQ(3u, facade->_pScreens().size());
}

TEST_F(ScreenFacade, ATemplateInstanceKeepsItsNameAndStaysInactiveUntilShown) {
    engine::Template* menuTemplate = engine::Resources::LoadTemplate("Screens/Menu");
    ASSERT_NE(nullptr, menuTemplate);
    Screen* menu = facade->LoadScreenPrefab(*menuTemplate);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ("Menu", menu->name());
    EXPECT_FALSE(menu->sceneObject().activeSelf());
    EXPECT_EQ(&facade->sceneObject(), menu->sceneObject().parent());
    EXPECT_EQ(5, menu->_pDepth());
    // Loading also registers the instance, so it can be shown by name without a further call.
    EXPECT_EQ(menu, facade->FindScreen("Menu"));
    facade->ShowScreen("Menu");
    EXPECT_TRUE(menu->sceneObject().activeSelf());
    EXPECT_EQ(menu, facade->_pCurrentScreen());

    // The missing secondary canvas is reported as an error, yet the screen is still created and
    // returned.
    Screen* options = facade->LoadScreenPrefab(*engine::Resources::LoadTemplate("Screens/Options"));
    ASSERT_NE(nullptr, options);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[ScreenFacade] No secondary canvas"));
    // Loading can also give null, so callers have to check the result.
    EXPECT_EQ(nullptr, facade->LoadScreenPrefab(*engine::Resources::LoadTemplate("Screens/Plain")));
}

TEST_F(ScreenFacade, ShowsByNameOnTheMainFlow) {
    // Empties the log so that lines from SetUp cannot upset the check that nothing was written.
    Log::ClearCaptured();
    facade->ShowScreen("");
    EXPECT_TRUE(Log::Captured().empty()) << "an empty name does nothing and says nothing";
    facade->ShowScreen("Nowhere");
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "ScreenFacade: Failed to find screen: Nowhere"));

    RecordingScreen* game = Make("Game");
    // Showing by name looks among the registered screens, so this has to come first.
    facade->RegisterScreen(game);
    facade->ShowScreen("Game");
    EXPECT_EQ(game, facade->_pMainScreenFlow()->_pCurrentScreen());
    EXPECT_EQ(game, facade->_pCurrentScreen());
    EXPECT_EQ("Game", facade->_pCurrentLocation());
}

TEST_F(ScreenFacade, TheLocationJoinsTheActiveFlowsScreensByDepth) {
    RecordingScreen* game = Make("Game", 0);
    RecordingScreen* pause = Make("Pause", 10);
    int locationChanges = 0;
    TavikEngine::ScreenFacade::_pOnCurrentLocationChanged().Add([&] { ++locationChanges; });
    facade->ShowScreen(game);
    // The popup gets a flow of its own beside the main one. Names are joined with a dot from the
    // lowest depth to the highest, 0 before 10, and the screen with the greatest depth is the
    // current one.
    facade->ShowPopupOverlay(pause);
    EXPECT_EQ("Game.Pause", facade->_pCurrentLocation());
    EXPECT_EQ(pause, facade->_pCurrentScreen());
    EXPECT_TRUE(facade->IsScreenOnTop(pause));
    EXPECT_FALSE(facade->IsScreenOnTop(game));
    // One change came from showing "Game" and one from adding the popup.
    EXPECT_EQ(2, locationChanges);

    bool ended = false;
    // Ending the popup's flow leaves the main flow as it was, so the facade falls back to "Game"
    // and keeps the longer location as the previous one.
    pause->EndFlow([&] { ended = true; });
    EXPECT_TRUE(ended);
    EXPECT_EQ("Game", facade->_pCurrentLocation());
    EXPECT_EQ("Game.Pause", facade->_pPreviousLocation());
    EXPECT_EQ(game, facade->_pCurrentScreen());
    EXPECT_FALSE(facade->_pMoreThanOneFlowActive());
}

TEST_F(ScreenFacade, TheCurrentScreenSkipsALayerOnTheTopFlow) {
    RecordingScreen* game = Make("Game", 0);
    RecordingScreen* toast = Make("Toast", 20);
    // The toast has the greatest depth, but being marked as a layer it is passed over as the
    // current screen; the location still includes it.
    toast->_isLayer = true;
    facade->ShowScreen(game);
    facade->ShowPopupOverlay(toast);
    EXPECT_EQ(game, facade->_pCurrentScreen());
    EXPECT_EQ("Game.Toast", facade->_pCurrentLocation());
}

TEST_F(ScreenFacade, PopupFlowsRunOutAfterThreeAndComeBackWhenTheyEnd) {
    std::vector<RecordingScreen*> popups;
    for (int i = 0; i < 4; ++i) popups.push_back(Make("Popup" + std::to_string(i), 10 + i));
    for (int i = 0; i < 3; ++i) facade->ShowPopupOverlay(popups[i]);
    bool shown = false;
    // With all three popup flows taken the fourth request logs an error, shows nothing and does
    // not run its callback. This differs from a show refused by the screen itself, which does
    // report back.
    facade->ShowPopupOverlay(popups[3], [&] { shown = true; });
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "ScreenFacade: ShowScreenInNewFlow: Failed to create new flow"));
    EXPECT_FALSE(shown);
    EXPECT_FALSE(popups[3]->_pIsShowing());

    popups[0]->EndFlow();
    facade->ShowPopupOverlay(popups[3], [&] { shown = true; });
    EXPECT_TRUE(shown);
    // The four are the popup flows in use and the main flow, which counts as active although no
    // screen was shown on it.
    EXPECT_EQ(4u, facade->_pActiveScreenFlows().size());
}

// The refused show must not leave its popup flow active for ever with a pool slot gone.
TEST_F(ScreenFacade, APopupOfAScreenShownOnAnotherFlowHandsItsFlowBack) {
    RecordingScreen* game = Make("Game");
    facade->ShowScreen(game);
    bool ended = false;
    // The last argument is called when the popup's flow ends, which here happens inside the call
    // because the screen belongs to the main flow.
    facade->ShowPopupOverlay(game, nullptr, [&] { ended = true; });
    EXPECT_TRUE(Log::HasCaptured(LogType::Error,
                                 "ShowScreen: 'Game' already has a different screen flow set, ie already shown in a different flow!"));
    EXPECT_TRUE(ended);
    EXPECT_EQ(1u, facade->_pActiveScreenFlows().size());
    EXPECT_EQ(game, facade->_pCurrentScreen());
    // Three popups fit only if the refused one gave its flow back; with a slot lost, the third
    // would log the error checked below.
    for (int i = 0; i < 3; ++i) facade->ShowPopupOverlay(Make("Popup" + std::to_string(i), 10));
    EXPECT_FALSE(Log::HasCaptured(LogType::Error, "ScreenFacade: ShowScreenInNewFlow: Failed to create new flow"));
}

TEST_F(ScreenFacade, QueriesVisitTheActiveScreensAndTheirLayers) {
    RecordingScreen* game = Make("Game");
    RecordingScreen* hud = Make("Hud");
    // This screen is neither under the facade nor registered; being shown on one of its flows is
    // enough to make it active.
    auto* other = SceneObject::Create("Other")->AddComponent<OtherScreen>();
    game->AddLayer(hud);
    facade->ShowScreen(game);
    facade->ShowPopupOverlay(other);
    std::vector<std::string> seen;
    facade->ForEachActiveScreen([&](Screen* s) { seen.push_back(s->name()); });
    // The main flow comes before the popup, and a screen comes before its own layers.
    EXPECT_EQ((std::vector<std::string>{"Game", "Hud", "Other"}), seen);
    EXPECT_EQ(hud, facade->FindActiveScreen([](Screen* s) { return s->name() == "Hud"; }));
    EXPECT_EQ(other, facade->FindActiveScreenOfType<OtherScreen>());
}

TEST_F(ScreenFacade, TheBackKeyGoesToTheCurrentScreen) {
    RecordingScreen* game = Make("Game");
    game->handlesBack = true;
    facade->ShowScreen(game);
    journal.clear();
    bool handled = false;
    // The test raises the static event in place of a key press. The facade passes it to the
    // current screen, and the answer comes back through the same variable.
    BackButtonHandler::_pOnDeviceBackButtonPressed().Invoke(handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ((Journal{"Game.back"}), journal);
}

TEST_F(ScreenFacade, DepthChangesReorderTheScreensObjects) {
    RecordingScreen* a = Make("A", 1);
    RecordingScreen* b = Make("B", 2);
    facade->RegisterScreen(a);
    facade->RegisterScreen(b);
    EXPECT_LT(a->sceneObject().siblingIndex(), b->sceneObject().siblingIndex());
    // Moving from depth 1 to 3 takes "A" past "B" at 2, so it becomes the later sibling. No frame
    // is stepped; the change of depth itself causes the reordering.
    a->_pDepth(3);
    EXPECT_GT(a->sceneObject().siblingIndex(), b->sceneObject().siblingIndex());
}

// Static events outlive the facade; a destroyed facade must not stay subscribed.
TEST_F(ScreenFacade, ADestroyedFacadeLeavesTheStaticEvents) {
    // Counts are taken beforehand and compared by difference, so other listeners on these events
    // do not matter.
    const std::size_t backListeners = BackButtonHandler::_pOnDeviceBackButtonPressed().Count();
    const std::size_t depthListeners = Screen::_pOnScreenDepthChanged().Count();
    engine::DestroyImmediate(&facade->sceneObject());
    EXPECT_EQ(backListeners - 1, BackButtonHandler::_pOnDeviceBackButtonPressed().Count());
    EXPECT_EQ(depthListeners - 1, Screen::_pOnScreenDepthChanged().Count());
}

TEST_F(ScreenFacade, PointConversionNeedsACanvasAndTheUICamera) {
    // A value other than zero shows that a failed conversion resets the output and does not leave
    // it untouched.
    engine::Vector3 world(1, 2, 3);
    EXPECT_FALSE(facade->ScreenToCanvasWorldPoint({10, 10}, world));
    EXPECT_EQ(engine::Vector3::zero(), world);

    SceneObject* canvasObject = SceneObject::CreateWith<engine::RectTransform>("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode(engine::RenderMode::ScreenSpaceCamera);
    SceneObject* cameraObject = SceneObject::Create("UICamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    canvas->worldCamera(camera);
    facade->_engineUIMainCanvas = canvas;
    // The camera assigned to the canvas is not enough; the facade needs its own UI camera field
    // set as well.
    EXPECT_FALSE(facade->ScreenToCanvasWorldPoint({10, 10}, world)) << "no UI camera set";
    facade->_engineUIUICamera = camera;
    runtime.StepFrames(1);
    EXPECT_TRUE(facade->ScreenToCanvasWorldPoint({270, 480}, world));
    EXPECT_EQ(camera, facade->_pMainUICamera());
}

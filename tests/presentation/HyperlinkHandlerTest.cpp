/*
 * Taps the links of a label through the UI's event system and checks where each address ends up.
 * Listeners on the handler receive a link in place of the browser, and so does the open override.
 * With neither, a web address goes to the browser and any other address only leaves a warning in
 * the log.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/WebBrowser.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/TextLabel.h"
#include "presentation/HyperlinkHandler.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::LogType;
using TavikEngine::HyperlinkHandler;

namespace {
// A label with two links, tapped through the UI's event system.
class HyperlinkHandlerTest : public engine::testing::RuntimeTest {
protected:
    uitest::PointerRig rig{runtime};
    engine::TextLabel* label = nullptr;
    HyperlinkHandler* handler = nullptr;

    void SetUp() override {
        engine::Canvas* canvas = uitest::MakeCanvas();
        engine::SceneObject* object = uitest::MakeUi("Credits", canvas->transform(), {100, 100}, {700, 100});
        label = object->AddComponent<engine::TextLabel>();
        label->text("see <link=\"https://isle.example/terms\">the terms</link> or <link=\"file:///etc/passwd\">this file</link>");
        handler = object->AddComponent<HyperlinkHandler>();
        runtime.StepFrames(1);
        // Drops what was logged during set-up, since one test expects the log to be completely
        // empty after its tap.
        engine::Log::ClearCaptured();
    }
    // The screen point in the middle of link `index`.
    engine::Vector2 OnLink(int index) {
        // The rect is in the label's own space, hence the TransformPoint below. Only the first
        // rect is used, and linkInfo is read after the frame run in SetUp.
        const engine::Rect box = label->linkInfo()[static_cast<std::size_t>(index)].rects[0];
        const engine::Vector3 p = label->transform().TransformPoint({box.center().x, box.center().y, 0});
        return {p.x, p.y};
    }
};
}  // namespace

TEST_F(HyperlinkHandlerTest, ATapOnALinkGoesToTheListenersAndIsNotOpened) {
    std::vector<std::string> heard;
    handler->_OnHandleLink.Add([&](const std::string& link) { heard.push_back(link); });
    // The second link is tapped first, so the expected order shows that addresses arrive in order
    // of tapping. Listeners get the file address too, as it is not filtered for them.
    rig.Tap(OnLink(1));
    rig.Tap(OnLink(0));
    EXPECT_EQ(heard, (std::vector<std::string>{"file:///etc/passwd", "https://isle.example/terms"}));
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Log, "[HyperlinkHandler] HandleLink: file:///etc/passwd"));
    EXPECT_TRUE(engine::WebBrowser::Opened().empty());
}

TEST_F(HyperlinkHandlerTest, ATapOutsideEveryLinkDoesNothingAndLogsNothing) {
    int heard = 0;
    handler->_OnHandleLink.Add([&](const std::string&) { ++heard; });
    const engine::Rect terms = label->linkInfo()[0].rects[0];
    // Twenty units left of the first link lies the word \"see\": the tap meets the label's text
    // but no link.
    const engine::Vector3 onSee = label->transform().TransformPoint({terms.xMin() - 20, terms.center().y, 0});
    rig.Tap({onSee.x, onSee.y});
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(HyperlinkHandlerTest, WithoutListenersOnlyWebAddressesReachTheBrowser) {
    rig.Tap(OnLink(0));
    rig.Tap(OnLink(1));
    EXPECT_EQ(engine::WebBrowser::Opened(), (std::vector<std::string>{"https://isle.example/terms"}));
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Warning, "[HyperlinkHandler] Not a web address, not opened: file:///etc/passwd"));
}

TEST_F(HyperlinkHandlerTest, TheOpenOverrideTakesEveryLinkInsteadOfTheBrowser) {
    std::vector<std::string> opened;
    HyperlinkHandler::SetOpenURLFunction([&](const std::string& link) { opened.push_back(link); });
    rig.Tap(OnLink(1));
    rig.Tap(OnLink(0));
    EXPECT_EQ(opened, (std::vector<std::string>{"file:///etc/passwd", "https://isle.example/terms"}));
    EXPECT_TRUE(engine::WebBrowser::Opened().empty());
    // The override is static and its lambda refers to the local vector, so it has to be removed
    // before the test ends; a later tap would otherwise write to a vector that no longer exists.
    HyperlinkHandler::SetOpenURLFunction(nullptr);
}

TEST_F(HyperlinkHandlerTest, TheHitTestCameraIsTheOverrideElseNone) {
    EXPECT_EQ(handler->_pCamera(), nullptr) << "no override and no screen facade";
    auto* camera = engine::SceneObject::Create("UICamera")->AddComponent<engine::Camera>();
    handler->_uiCameraOverride = camera;
    EXPECT_EQ(handler->_pCamera(), camera);
    EXPECT_EQ(handler->_pRichText(), label);
}

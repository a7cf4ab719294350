// The debug menu in a real (hidden) phone-sized window over the shipped game: a three-finger
// hold opens it over the game scene with its first page's buttons on screen, and the
// hierarchy button lists the scene's root objects. Skipped where no display can be had. With
// ISLE_SCREENSHOT set to a file path the menu is also written there as a PNG ("-main" and
// "-hierarchy" before the extension), for a look.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <cstdlib>
#include <string>

#include <epoxy/gl.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "devtools/menu/TavikDebugMenu.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiBackend.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/DriverAllocations.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowLoop.h"
#include "engine/testing/InputTesting.h"
#include "engine/testing/TestRuntime.h"
#include "tests/support/WindowTestSupport.h"

using namespace engine;

namespace {

// Keeps each frame's GUI commands and still hands them to the window's own backend.
class TeeGuiBackend : public GuiBackend {
public:
    explicit TeeGuiBackend(std::shared_ptr<GuiBackend> screen) : _screen(std::move(screen)) {}
    void Submit(const std::vector<GuiDrawCommand>& commands, int width, int height) override {
        _commands = commands;
        if (_screen) _screen->Submit(commands, width, height);
    }
    [[nodiscard]] bool Drew(const std::string& text) const {
        return std::any_of(_commands.begin(), _commands.end(), [&](const GuiDrawCommand& c) { return c.content.text == text; });
    }

private:
    std::shared_ptr<GuiBackend> _screen;
    std::vector<GuiDrawCommand> _commands;
};

// Mean brightness (0..255) of a small square around (x, y), origin top-left.
float Brightness(int x, int y) {
    const int h = Screen::height();
    std::vector<std::uint8_t> pixels(10 * 10 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x - 5, h - y - 5, 10, 10, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    float sum = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) sum += (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3.0f;
    return sum / 100.0f;
}

void MaybeWriteScreenshot(const std::string& suffix) {
    const char* path = std::getenv("ISLE_SCREENSHOT");
    if (path == nullptr) return;
    std::string file = path;
    const std::size_t dot = file.rfind('.');
    file.insert(dot == std::string::npos ? file.size() : dot, suffix);
    const int w = Screen::width(), h = Screen::height();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);  // GL rows start at the bottom
    stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4);
}

class TavikDebugMenuManagerWindowTest : public isletest::WindowTest<> {
protected:
    [[nodiscard]] WindowOptions Options() const override {
        WindowOptions options = WindowTest::Options();
        options.width = 720;  // a phone's screen
        options.height = 1280;
        return options;
    }
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        Application::dataPath(ISLE_ASSETS_DIR);
        WindowLoop::AttachMedia();  // the GUI draws into the window
    }
    void TearDown() override {
        WindowLoop::DetachMedia();
        WindowTest::TearDown();
    }
};

TEST_F(TavikDebugMenuManagerWindowTest, AThreeFingerHoldOpensTheMenuOverTheGameAndTheHierarchyListsItsRoots) {
    ASSERT_NE(SceneManager::LoadScene("Boot"), nullptr);  // places the menu host, then loads the game
    for (int i = 0; i < 600 && SceneRegistry::active()->name() != "Game"; ++i) runtime.StepFrames(1);
    ASSERT_EQ(SceneRegistry::active()->name(), "Game");
    TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance();
    ASSERT_NE(host, nullptr);
    auto tee = std::make_shared<TeeGuiBackend>(GUI::backend());
    GUI::SetBackend(tee);
    runtime.StepFrames(2);
    const Rect cell = host->GetButtonPosition(5);  // "SCENE HIERARCHY" on the main page
    const int cx = static_cast<int>(host->_pMenuButtonArea().x + cell.x - 5 + cell.width / 2);
    const int cy = static_cast<int>(host->_pMenuButtonArea().y + cell.y - 5 + cell.height / 2);
    const float topBefore = Brightness(cx, 30);

    for (int finger = 0; finger < 3; ++finger) InputInjector::TouchBegin(finger, engine::testing::FromGui({100.0f + 100 * finger, 400.0f}));
    runtime.StepSeconds(host->_holdTimeToShowMenu + 0.2);
    ASSERT_TRUE(host->_pIsShowing());
    for (int finger = 0; finger < 3; ++finger) InputInjector::TouchEnd(finger);
    runtime.StepFrames(2);
    EXPECT_EQ(host->_pNavigationStack().back()->_pDebugMenuName(), "MAIN DEBUG MENU");
    for (const char* label : {"MAIN DEBUG MENU", "...", "SAVE DATA FACADE", "SYSTEM INFO", "SCENE HIERARCHY", "SCENE LOADER"}) {
        EXPECT_TRUE(tee->Drew(label)) << label;
    }
    // On screen: the button's grey cell where the veil darkened the game around it.
    const float veiled = Brightness(cx, 30);
    EXPECT_LT(veiled, topBefore * 0.5f) << "the game under the veil";
    EXPECT_GT(Brightness(cx, cy), veiled + 20.0f) << "a button cell";
    MaybeWriteScreenshot("-main");

    engine::testing::TapGui(runtime, {static_cast<float>(cx), static_cast<float>(cy)});
    runtime.StepFrames(1);
    EXPECT_EQ(host->_pNavigationStack().back()->_pDebugMenuName(), "SCENE HIERARCHY");
    for (const char* root : {"Hub", "World", "Main Camera", "Sun", "Player", "DebugMenu"}) EXPECT_TRUE(tee->Drew(root)) << root;
    MaybeWriteScreenshot("-hierarchy");
}

}  // namespace

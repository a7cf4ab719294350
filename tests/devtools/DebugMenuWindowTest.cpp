// The shipped game from its first scene in a real (hidden) phone-sized window: F12 opens the
// debug menu over the hub, its title and page buttons drawn where the game was. Skipped where
// no display can be had. With ISLE_SCREENSHOT set to a file path the frame with the menu open
// is written there as a PNG.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/DriverAllocations.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowLoop.h"
#include "engine/testing/TestRuntime.h"
#include "tests/support/WindowTestSupport.h"

using namespace engine;

namespace {

std::vector<std::uint8_t> ReadFrame(int w, int h) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Pixels of the band of rows [y0, y1) (origin bottom-left), columns [x0, x1), that `match` accepts.
template <typename Match>
int CountIn(const std::vector<std::uint8_t>& pixels, int w, int x0, int x1, int y0, int y1, Match match) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            count += match(p[0], p[1], p[2]) ? 1 : 0;
        }
    }
    return count;
}

bool TitleYellow(int r, int g, int b) { return r > 200 && g > 170 && b < 110; }
// The page buttons' grey cells.
bool ButtonGrey(int r, int g, int b) { return r > 45 && r < 80 && g > 45 && g < 80 && b > 50 && b < 85 && std::abs(r - b) < 14; }

class DebugMenuWindow : public isletest::WindowTest<> {
protected:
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

TEST_F(DebugMenuWindow, F12OpensTheMenuOverTheHub) {
    ASSERT_NE(SceneManager::LoadScene(0), nullptr);
    for (int i = 0; i < 600 && SceneRegistry::active()->name() != "Game"; ++i) runtime.StepFrames(1, 1.0 / 60.0);
    ASSERT_EQ(SceneRegistry::active()->name(), "Game");
    runtime.StepSeconds(1.0);
    const int w = Screen::width(), h = Screen::height();
    const std::vector<std::uint8_t> before = ReadFrame(w, h);

    InputInjector::KeyDown(KeyCode::F12);
    runtime.StepFrames(1);
    InputInjector::KeyUp(KeyCode::F12);
    runtime.StepFrames(3);
    const std::vector<std::uint8_t> pixels = ReadFrame(w, h);
    if (const char* path = std::getenv("ISLE_SCREENSHOT")) {
        stbi_flip_vertically_on_write(1);  // GL rows start at the bottom
        stbi_write_png(path, w, h, 4, pixels.data(), w * 4);
    }

    // The yellow title across the top middle, and a grid of grey page buttons in the lower half.
    const int titleBefore = CountIn(before, w, w / 4, 3 * w / 4, h - h / 16, h, TitleYellow);
    const int title = CountIn(pixels, w, w / 4, 3 * w / 4, h - h / 16, h, TitleYellow);
    EXPECT_GT(title, 300) << "before F12: " << titleBefore;
    EXPECT_LT(titleBefore, title / 4);
    const int buttons = CountIn(pixels, w, 0, w, h / 6, h / 2, ButtonGrey);
    EXPECT_GT(buttons, w * (h / 3) / 10);
    EXPECT_LT(CountIn(before, w, 0, w, h / 6, h / 2, ButtonGrey), buttons / 4);
}

}  // namespace

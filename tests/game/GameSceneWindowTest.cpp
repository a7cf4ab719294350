// Draws the shipped game scene in a real (hidden) phone-sized window and checks that the
// character and the HUD show where they stand. Skipped where no display can be had. With
// ISLE_SCREENSHOT set to a file path the frame is also written there as a PNG, for a look.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/platform/DriverAllocations.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/world/CurrencyController.h"
#include "game/characters/Player.h"
#include "tests/support/WindowTestSupport.h"

using namespace engine;

namespace {

using isletest::Rgb;

std::vector<std::uint8_t> ReadFrame(int w, int h) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void MaybeWriteScreenshot(const std::vector<std::uint8_t>& pixels, int w, int h) {
    const char* path = std::getenv("ISLE_SCREENSHOT");
    if (path == nullptr) return;
    stbi_flip_vertically_on_write(1);  // GL rows start at the bottom
    stbi_write_png(path, w, h, 4, pixels.data(), w * 4);
}

// Pixels within `radius` of (x, y) (origin bottom-left) that `match` accepts.
template <typename Match>
int CountAround(const std::vector<std::uint8_t>& pixels, int w, int h, int x, int y, int radius, Match match) {
    int count = 0;
    for (int py = std::max(0, y - radius); py < std::min(h, y + radius); ++py) {
        for (int px = std::max(0, x - radius); px < std::min(w, x + radius); ++px) {
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(py) * w + px) * 4];
            count += match(Rgb{p[0], p[1], p[2]}) ? 1 : 0;
        }
    }
    return count;
}

// The screen rectangle of the HUD object `name` (an overlay canvas works in pixels): x, y, w, h.
std::array<int, 4> ScreenRectOf(const char* name) {
    SceneObject* object = SceneObject::Find(name);
    if (object == nullptr) return {0, 0, 0, 0};
    const auto corners = static_cast<RectTransform&>(object->transform()).GetWorldCorners();
    return {static_cast<int>(corners[0].x), static_cast<int>(corners[0].y), static_cast<int>(corners[2].x - corners[0].x),
            static_cast<int>(corners[2].y - corners[0].y)};
}

class GameSceneWindow : public isletest::WindowTest<> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Application::dataPath(ISLE_ASSETS_DIR);
    }
};

TEST_F(GameSceneWindow, DrawsTheCharacterWhereTheCameraFramesIt) {
    ASSERT_NE(SceneManager::LoadScene("Game"), nullptr);
    runtime.StepSeconds(1.0);
    const int w = Screen::width(), h = Screen::height();
    std::vector<std::uint8_t> pixels = ReadFrame(w, h);
    MaybeWriteScreenshot(pixels, w, h);

    ASSERT_NE(Player::GetTransform(), nullptr);
    const Vector3 at = Camera::main()->WorldToScreenPoint(Player::GetTransform()->position() + Vector3::up());
    // The orange body of the character, around its middle.
    const int orange = CountAround(pixels, w, h, static_cast<int>(at.x), static_cast<int>(at.y), 40,
                                   [](Rgb c) { return c.r > 150 && c.g > 40 && c.g < 150 && c.b < 90; });
    EXPECT_GT(orange, 150) << "at (" << at.x << ", " << at.y << ")";

    // The hub's grass shows around the start tile.
    const int grass = CountAround(pixels, w, h, w / 2, h / 2, h / 2, [](Rgb c) { return c.g > 170 && c.r < 160 && c.b < 120; });
    EXPECT_GT(grass, 5000);

    // The HUD: coin, gem and star icons in their colours, and white digits in the counters.
    struct Icon {
        const char* name;
        bool (*colour)(Rgb);
    };
    const Icon icons[] = {
        {"CoinIcon", [](Rgb c) { return c.r > 220 && c.g > 170 && c.g < 230 && c.b < 80; }},
        {"GemIcon", [](Rgb c) { return c.r < 110 && c.g > 180 && c.b > 220; }},
        {"StarBadge", [](Rgb c) { return c.r > 220 && c.g > 110 && c.g < 170 && c.b < 70; }},
    };
    for (const Icon& icon : icons) {
        const auto r = ScreenRectOf(icon.name);
        ASSERT_GT(r[2], 20) << icon.name << " is too small to see";
        EXPECT_GT(CountAround(pixels, w, h, r[0] + r[2] / 2, r[1] + r[3] / 2, r[2] / 3, icon.colour), r[2] * r[2] / 6) << icon.name;
    }
    for (const char* counter : {"MoneyText", "GemsText", "ProgressText"}) {
        const auto r = ScreenRectOf(counter);
        EXPECT_GE(r[3], 30) << counter << " must be legible at phone size";
        int white = 0;
        for (int y = r[1]; y < r[1] + r[3]; ++y) {
            for (int x = r[0]; x < r[0] + r[2]; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
                white += p[0] > 220 && p[1] > 220 && p[2] > 220 ? 1 : 0;
            }
        }
        EXPECT_GT(white, 60) << counter;
    }
    const auto* money = SceneObject::Find("MoneyText")->GetComponent<TextLabel>();
    EXPECT_EQ(money->text(), std::to_string(static_cast<int>(CurrencyController::_money)));
}

}  // namespace

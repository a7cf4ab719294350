// Draws the shipped game scene in a real (hidden) phone-sized window and checks that the
// character and the HUD show where they stand. Skipped where no display can be had. With
// ISLE_SCREENSHOT set to a file path the frame is also written there as a PNG, for a look.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "game/world/LevelChunk.h"
#include "game/world/LevelController.h"
#include "engine/input/InputInjector.h"
#include "engine/render/RenderDevice.h"
#include "game/characters/DatingAI.h"
#include "game/characters/GuestManager.h"
#include "game/characters/MatchArea.h"
#include "game/characters/Player.h"
#include "game/characters/Seat.h"
#include "game/world/Tutorial.h"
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

double MeanBrightness(const std::vector<std::uint8_t>& pixels) {
    double sum = 0.0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) sum += (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3.0;
    return sum / static_cast<double>(pixels.size() / 4);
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

    // The camera frames the club with the first ring's pads for sale: every pad on offer shows
    // on screen, clear of the counters along the top, as a yellow square with its price.
    int pads = 0;
    const int hudBottom = ScreenRectOf("LevelPanel")[1];
    for (const auto& ref : LevelController::_levelChunks) {
        LevelChunk* tile = ref.get();
        if (tile == nullptr || tile->_isUnlocked || !tile->GetUnlockVisible()) continue;
        const Vector3 pad = Camera::main()->WorldToScreenPoint(tile->_lockedChunk->transform().position() + Vector3(0, -1.75f, 0));
        const std::string where = tile->sceneObject().name() + " at (" + std::to_string(pad.x) + ", " + std::to_string(pad.y) + ")";
        EXPECT_GE(pad.x, 0.0f) << where;
        EXPECT_LE(pad.x, static_cast<float>(w)) << where;
        EXPECT_GE(pad.y, 0.0f) << where;
        EXPECT_LT(pad.y, static_cast<float>(hudBottom)) << where << " is under the counters";
        const int x = std::clamp(static_cast<int>(pad.x), 0, w - 1), y = std::clamp(static_cast<int>(pad.y), 0, h - 1);
        EXPECT_GT(CountAround(pixels, w, h, x, y, 20, [](Rgb c) { return c.r > 220 && c.g > 220 && c.b < 90; }), 200) << where;
        ++pads;
    }
    EXPECT_GE(pads, 4) << "the four tiles beside the club are for sale";
}

// The club with a pair talking on the stage: two seated guests are grabbed and thrown there
// the way a player does it, then one frame is drawn. The minute of club life before it runs on
// the null backend, so the test draws only the frames it reads.
TEST_F(GameSceneWindow, DrawsTheClubWithAMatchInProgress) {
    ASSERT_NE(SceneManager::LoadScene("Game"), nullptr);
    Tutorial::COMPLETE = true;
    RenderDevice::UseNullBackend();
    runtime.StepSeconds(45.0, 1.0 / 30.0);  // guests arrive and sit
    MatchArea* stage = FindObjectOfType<MatchArea>();
    ASSERT_NE(stage, nullptr);
    Player* player = Player::_instance.get();
    ASSERT_NE(player, nullptr);

    // The club in its everyday light, for the dimming below.
    RenderDevice::UseGLBackend();
    runtime.StepFrames(2);
    const double lightBefore = MeanBrightness(ReadFrame(Screen::width(), Screen::height()));
    RenderDevice::UseNullBackend();

    std::vector<DatingAI*> thrown;
    for (int k = 0; k < 2; ++k) {
        DatingAI* guest = nullptr;
        for (const auto& candidate : GuestManager::_instance->_guests) {
            if (!candidate || !candidate->sceneObject().activeSelf() || !candidate->_seated || !candidate->GetSeat()) continue;
            if (candidate->GetMatchAreaPoint() != nullptr || std::find(thrown.begin(), thrown.end(), candidate.get()) != thrown.end()) continue;
            guest = candidate.get();
            break;
        }
        ASSERT_NE(guest, nullptr) << "a seated guest " << k;
        // South of its seat, walking slowly north under a short pull until the dial fills.
        const Vector3 seat = guest->GetSeat()->transform().position();
        player->Warp({seat.x, player->transform().position().y, seat.z - 2.5f});
        player->transform().rotation(Quaternion::identity());
        runtime.StepFrames(2);
        const Vector2 start{360.0f, 300.0f};
        InputInjector::TouchBegin(1, start);
        runtime.StepFrames(1);
        InputInjector::TouchMove(1, {start.x, start.y + 12.0f});
        runtime.StepFrames(1);
        InputInjector::TouchMove(1, {start.x, start.y + 1.5f});
        for (int i = 0; i < 300 && player->_grabbedNPC.get() != guest; ++i) runtime.StepFrames(1);
        InputInjector::TouchEnd(1);
        ASSERT_EQ(player->_grabbedNPC.get(), guest) << "grabbed guest " << k;
        runtime.StepSeconds(4.5);  // the throw, the landing and the walk to the stage seat
        thrown.push_back(guest);
    }
    for (int i = 0; i < 600 && !MatchArea::MATCHING_IN_PROGRESS; ++i) runtime.StepFrames(1);
    ASSERT_TRUE(MatchArea::MATCHING_IN_PROGRESS) << "the pair sat down and talks";
    runtime.StepSeconds(1.0);  // the camera settles on the stage

    RenderDevice::UseGLBackend();
    runtime.StepFrames(2);
    const int w = Screen::width(), h = Screen::height();
    const std::vector<std::uint8_t> pixels = ReadFrame(w, h);
    MaybeWriteScreenshot(pixels, w, h);

    // The lights go down on the club while the pair talks...
    EXPECT_LT(MeanBrightness(pixels), lightBefore * 0.75) << "the club dims for the match";
    // ...and both guests stand on screen at the stage, each drawn over it: more than the dimmed
    // floor and stage around the middle of the body.
    for (DatingAI* guest : thrown) {
        EXPECT_EQ(guest->GetMatchAreaPoint(), stage);
        const Vector3 at = Camera::main()->WorldToScreenPoint(guest->transform().position() + Vector3::up());
        ASSERT_TRUE(at.x > 0 && at.x < w && at.y > 0 && at.y < h && at.z > 0) << at.ToString();
        const int body = CountAround(pixels, w, h, static_cast<int>(at.x), static_cast<int>(at.y), 16, [](Rgb c) {
            const bool floor = std::abs(c.r - 44) < 10 && std::abs(c.g - 31) < 10 && std::abs(c.b - 40) < 10;  // dim sand
            const bool stage = c.r < 40 && c.g < 12 && c.b < 40;                                              // dim stage
            return !floor && !stage;
        });
        EXPECT_GT(body, 100) << "guest at " << at.ToString();
    }
}

}  // namespace

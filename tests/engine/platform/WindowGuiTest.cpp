// The GUI on screen: OnGUI drawing in a real (hidden) window, read back pixel by pixel, and
// the window loop's media set-up. Window cases run where a display can be had (the test
// command runs under xvfb-run) and are skipped elsewhere; the headless cases run anywhere.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>

#include "tests/engine/ui/UiTestSupport.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Log.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GuiGLRenderer.h"
#include "engine/platform/DriverAllocations.h"
#include "engine/device/Screen.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/testing/InputTesting.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Image.h"
#include "tests/support/WindowTestSupport.h"

using namespace engine;

namespace {


// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // Remembers the old value before overwriting it. getenv returns a pointer into the environment
    // that setenv may invalidate, so the text is copied into a string first.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An empty _old means the variable was not set before, so it is removed again and not left
        // behind as an empty string.
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the caller here passes a
    // literal.
    const char* _name;
    std::optional<std::string> _old;
};

struct Rgb {
    int r, g, b;
};

// Reads the back buffer at a GUI point (origin top-left).
Rgb PixelAtGui(int x, int y) {
    std::uint8_t p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom and the GUI from the top. In a window 960 high, GUI row 100
    // is GL row 960 - 1 - 100 = 859.
    glReadPixels(x, Screen::height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// Bright pixels in each row of a GUI rectangle, top row first.
std::vector<int> BrightRowsInGui(const Rect& r) {
    const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
    // Four bytes a pixel, for the RGBA read below.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The read starts at the rectangle's lowest row. For y 800 and height 120 in a 960-high
    // window, that is GL row 960 - 920 = 40.
    glReadPixels(static_cast<int>(r.x), Screen::height() - static_cast<int>(r.yMax()), w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<int> rows(static_cast<std::size_t>(h), 0);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const bool bright = pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] > 200;
        // i / 4 / w is the row counted from the bottom, so with h = 120 the first pixel read lands
        // in rows[119] and the last in rows[0].
        rows[static_cast<std::size_t>(h - 1) - i / 4 / static_cast<std::size_t>(w)] += bright ? 1 : 0;  // GL reads bottom up
    }
    return rows;
}

// Adds rows from up to, but not including, to. An end past the last row is cut to the size, and an
// empty range gives 0.
int Sum(const std::vector<int>& rows, std::size_t from, std::size_t to) {
    int sum = 0;
    for (std::size_t i = from; i < to && i < rows.size(); ++i) sum += rows[i];
    return sum;
}

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 12) {
    // Each channel is compared by itself and the tolerance is inclusive: against 128 with the
    // default 12, the values 116 to 140 pass.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not near (" << expected.r
                                         << ", " << expected.g << ", " << expected.b << ")";
}

// A copy of the skin's box drawn in one opaque colour in every state (hover included, as the
// pointer may rest anywhere on the display).
GUIStyle OpaqueBox(const Color& fill) {
    GUIStyle style = GUISkin::builtin()->box;
    for (GUIStyleState* s : {&style.normal, &style.hover, &style.active, &style.focused, &style.onNormal, &style.onHover,
                             &style.onActive, &style.onFocused})
        s->fill = fill;
    return style;
}

// Fixture for the cases that need a window. It picks the sound driver before the window comes up,
// and takes the media off before the window goes.
class WindowGui : public isletest::WindowTest<> {
protected:
    void SetUp() override {
        // Sound under test comes from the dummy driver unless a case asks for another.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        WindowTest::SetUp();
    }
    void TearDown() override {
        // Some cases have already detached by now, so DetachMedia has to bear a second call with
        // nothing left to undo.
        WindowLoop::DetachMedia();
        WindowTest::TearDown();
    }
};

}  // namespace

TEST_F(WindowGui, OnGuiBoxesLabelsAndTexturesShowOverTheCanvasesAndAreCutToTheirGroups) {
    // Attaching comes before any frame is stepped, because it installs the GL backend that puts
    // OnGUI drawing on the screen.
    WindowLoop::AttachMedia();
    ASSERT_TRUE(WindowLoop::mediaAttached());
    // The fixed sample points below hold only for a window of this size.
    ASSERT_EQ(540, Screen::width());
    ASSERT_EQ(960, Screen::height());

    // A red overlay canvas image over the top half of the screen (canvas origin bottom-left).
    Canvas* canvas = uitest::MakeCanvas("HUD");
    // Canvas y 480 to 960 counted from the bottom is GUI y 0 to 480, so the group and the label
    // further down lie on black.
    uitest::MakeUi("Backdrop", canvas->transform(), {0, 480}, {540, 480})->AddComponent<Image>()->color(Color(1, 0, 0, 1));

    // Top row green, bottom row yellow: the picture must not come out upside down.
    auto picture = Texture2D::Create(2, 2, "Picture");
    // Drawn 100 pixels wide, each texel becomes a flat 50-pixel square; point filtering keeps
    // green and yellow from mixing where they meet.
    picture->filterMode(FilterMode::Point);
    for (int x = 0; x < 2; ++x) {
        picture->SetPixel(x, 1, Color(0, 1, 0, 1));
        picture->SetPixel(x, 0, Color(1, 1, 0, 1));
    }
    picture->Apply();

    GUIStyle big = GUISkin::builtin()->label;
    big.fontSize = 64;
    const GUIStyle blue = OpaqueBox(Color(0, 0, 1, 1));
    // The callback captures by reference, so the styles and the picture must still be alive
    // whenever a frame is stepped.
    engine::testing::AddOnGui([&] {
        GUI::Box({40, 40, 200, 120}, GUIContent::none());  // the skin's half-black panel
        GUI::DrawTexture({300, 40, 100, 100}, picture.get());
        // Inside the group, coordinates start at its corner: the 400 x 400 box lands at (300, 600)
        // and only its first 100 x 100 pixels may show.
        GUI::BeginGroup({300, 600, 100, 100});
        GUI::Box({0, 0, 400, 400}, GUIContent::none(), blue);
        GUI::EndGroup();
        GUI::Label({40, 800, 460, 120}, "TTTT", big);
    });
    runtime.StepFrames(2);

    // Half black over full red leaves about 255 / 2 = 128 in the red channel.
    EXPECT_TRUE(Near(PixelAtGui(140, 100), {128, 0, 0})) << "the panel blends over the canvas";
    EXPECT_TRUE(Near(PixelAtGui(270, 100), {255, 0, 0})) << "the canvas beside the panel";
    EXPECT_TRUE(Near(PixelAtGui(350, 60), {0, 255, 0})) << "top of the picture";
    EXPECT_TRUE(Near(PixelAtGui(350, 120), {255, 255, 0})) << "bottom of the picture";
    EXPECT_TRUE(Near(PixelAtGui(350, 650), {0, 0, 255})) << "inside the group";
    EXPECT_TRUE(Near(PixelAtGui(450, 650), {0, 0, 0})) << "right of the group, the box is cut";
    EXPECT_TRUE(Near(PixelAtGui(350, 750), {0, 0, 0})) << "below the group, the box is cut";
    const std::vector<int> label = BrightRowsInGui({40, 800, 460, 120});
    EXPECT_GT(Sum(label, 0, label.size()), 1000) << "the label's glyphs";
    // A T is a wide bar over a thin stem: more light at the top of the ink than at its foot.
    std::size_t top = 0, bottom = label.size();
    while (top < label.size() && label[top] == 0) ++top;
    while (bottom > top && label[bottom - 1] == 0) --bottom;
    // With 45 rows of ink, a fifth is 9 rows. With no ink at all, top and bottom meet, both sums
    // are 0 and the comparison below fails.
    const std::size_t fifth = (bottom - top) / 5;
    EXPECT_GT(Sum(label, top, top + fifth), 2 * Sum(label, bottom - fifth, bottom)) << "glyphs come out upright";
    // These rows, 700 to 789, start right under the group. A label placed too high would leave
    // white here; blue doesn't count as bright.
    EXPECT_EQ(0, Sum(BrightRowsInGui({40, 700, 460, 90}), 0, 90)) << "nothing bright above the label";
    // The swap comes after the reads, since the back buffer's contents are undefined once it has
    // been swapped.
    Window::SwapBuffers();
}

TEST_F(WindowGui, WithoutSoundTheGuiStillDrawsAndPlayGoesOn) {
    // Replaces the dummy driver chosen in SetUp, and must be set before AttachMedia tries to open
    // the device.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
    WindowLoop::AttachMedia();
    EXPECT_TRUE(WindowLoop::mediaAttached());
    EXPECT_FALSE(AudioSettings::deviceOpen());
    bool warned = false;
    // Only the start of the message is compared, so whatever text follows it may vary.
    for (const auto& entry : Log::Captured())
        warned |= entry.type == LogType::Warning && entry.message.starts_with("[AudioSettings] OpenDevice: No audio");
    EXPECT_TRUE(warned) << "a missing sound driver is reported";

    const GUIStyle blue = OpaqueBox(Color(0, 0, 1, 1));
    engine::testing::AddOnGui([&] { GUI::Box({10, 10, 50, 50}, GUIContent::none(), blue); });
    runtime.StepFrames(2);
    EXPECT_TRUE(Near(PixelAtGui(30, 30), {0, 0, 255}));
}

TEST_F(WindowGui, AttachOpensSoundAndTextInputAndDetachClosesThemAndGivesBackTheGui) {
    WindowLoop::AttachMedia();
    WindowLoop::AttachMedia();  // twice is once
    EXPECT_TRUE(AudioSettings::deviceOpen());
    EXPECT_EQ(SDL_TRUE, SDL_IsTextInputActive());
    // The cast checks that the installed backend is the GL one; a plain null check would accept
    // any backend.
    ASSERT_NE(nullptr, std::dynamic_pointer_cast<GuiGLBackend>(GUI::backend()));

    WindowLoop::DetachMedia();
    EXPECT_FALSE(WindowLoop::mediaAttached());
    EXPECT_FALSE(AudioSettings::deviceOpen());
    EXPECT_EQ(SDL_FALSE, SDL_IsTextInputActive());
    EXPECT_EQ(nullptr, GUI::backend());
}

// DetachMedia undoes only what AttachMedia itself put in place: a device that was already open
// stays open, and a backend that has since been replaced is left alone.
TEST_F(WindowGui, DetachKeepsASoundDeviceAndABackendItDidNotInstall) {
    ASSERT_TRUE(AudioSettings::OpenDevice());
    WindowLoop::AttachMedia();
    auto recording = engine::testing::RecordGui();  // a tool's own backend, installed later
    WindowLoop::DetachMedia();
    EXPECT_TRUE(AudioSettings::deviceOpen());
    EXPECT_EQ(recording, GUI::backend());
    // The device was opened by this case, so nothing else closes it.
    AudioSettings::CloseDevice();
}

// --- without a window ------------------------------------------------------------------

TEST(WindowGuiHeadless, MediaSetUpWithoutAWindowKeepsTheHeadlessBackends) {
    engine::testing::TestRuntime runtime;
    auto recording = engine::testing::RecordGui();
    WindowLoop::DetachMedia();  // before any attach: nothing to undo
    WindowLoop::AttachMedia();
    EXPECT_FALSE(WindowLoop::mediaAttached());
    EXPECT_EQ(recording, GUI::backend());
    EXPECT_TRUE(RenderDevice::isNull());
    EXPECT_FALSE(AudioSettings::deviceOpen());

    engine::testing::AddOnGui([] { GUI::Box({10, 10, 50, 50}, "Hi"); });
    runtime.StepFrames(1);
    EXPECT_NE(nullptr, recording->FindText("Hi")) << "the OnGUI pass still records";
    WindowLoop::DetachMedia();
    EXPECT_EQ(recording, GUI::backend());
    // Going without a window is a normal way to run, so even a warning fails the case.
    for (const auto& entry : Log::Captured()) EXPECT_EQ(LogType::Log, entry.type) << entry.message;
}

TEST(WindowGuiHeadless, RunWindowedWithoutADisplayFailsBeforeLoadingAnything) {
    // Declared before the runtime, so it is destroyed after it.
    DriverAllocations driverLeaks;
    engine::testing::TestRuntime runtime;
    // SDL reads this variable when it starts video. The unknown driver makes start-up fail, so
    // RunWindowed returns 1 without calling the loader.
    const ScopedEnv driver("SDL_VIDEODRIVER", "no-such-display");
    bool loaded = false;
    EXPECT_EQ(1, WindowLoop::RunWindowed({}, [&] { loaded = true; }));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(WindowLoop::mediaAttached());
    EXPECT_TRUE(RenderDevice::isNull());
}

// Counts draw calls without a window. Neighbouring quads with the same texture are merged into one
// draw, and a change of texture starts a new one.
TEST(WindowGuiRenderer, QuadsInARowOnOneTextureAreOneDrawAndClippedAwayQuadsNone) {
    engine::testing::TestRuntime runtime;
    GuiAtlasImage atlas;
    atlas.width = atlas.height = 8;
    // One byte a pixel: 8 x 8 = 64, all at full value.
    atlas.pixels.assign(64, 255);
    atlas.version = 1;
    auto picture = Texture2D::Create(2, 2);
    const Rect screen(0, 0, 100, 100);
    auto quad = [&](GuiQuad::Source source, const Rect& rect, const Rect& clip) {
        GuiQuad q;
        q.source = source;
        q.rect = rect;
        q.clip = clip;
        // Only quads of the Texture source carry a picture; solid and glyph quads leave the field
        // as it was and draw from the atlas.
        if (source == GuiQuad::Source::Texture) q.texture = picture.get();
        return q;
    };
    struct Case {
        const char* why;
        std::vector<GuiQuad> quads;
        int draws;
    };
    // In the first row the last quad is cut to a 5 x 5 corner and still joins the run, so
    // differing clips must not split a draw.
    const Case cases[] = {
        {"solid panels and glyphs share the atlas texture",
         {quad(GuiQuad::Source::Solid, {0, 0, 10, 10}, screen), quad(GuiQuad::Source::Atlas, {2, 2, 4, 4}, screen),
          quad(GuiQuad::Source::Solid, {20, 0, 10, 10}, {20, 0, 5, 5})},
         1},
        {"a picture between them splits the run in three",
         {quad(GuiQuad::Source::Solid, {0, 0, 10, 10}, screen), quad(GuiQuad::Source::Texture, {0, 0, 10, 10}, screen),
          quad(GuiQuad::Source::Atlas, {2, 2, 4, 4}, screen)},
         3},
        {"a quad wholly outside its clip draws nothing", {quad(GuiQuad::Source::Solid, {0, 0, 10, 10}, {50, 50, 10, 10})}, 0},
    };
    // One renderer serves all the cases, so drawCalls() must start afresh with each Draw. A
    // running total would read 1, 4, 4 where 1, 3, 0 is expected.
    GuiGLRenderer renderer;
    for (const Case& c : cases) {
        GuiDrawList list{c.quads, 100, 100};
        RenderDevice::BeginFrame(100, 100);
        renderer.Draw(list, atlas);
        // The frame is ended before its draws are looked at, as lastFrameDraws() tells of a
        // finished frame.
        RenderDevice::EndFrame();
        EXPECT_EQ(c.draws, renderer.drawCalls()) << c.why;
        ASSERT_EQ(static_cast<std::size_t>(c.draws), RenderDevice::lastFrameDraws().size()) << c.why;
        for (const DrawRecord& draw : RenderDevice::lastFrameDraws()) {
            EXPECT_EQ("UI/Default", draw.shader) << c.why;
            EXPECT_FALSE(draw.scissored) << c.why << ": clipping is done on the quads";
        }
    }
}

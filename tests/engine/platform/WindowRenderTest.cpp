// Draws a small scene into a real (hidden) window and reads its pixels back. Runs where a
// display can be had (the test command runs under xvfb-run) and is skipped elsewhere.

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include "tests/engine/ui/UiTestSupport.h"
#include "engine/platform/DriverAllocations.h"
#include "engine/device/Screen.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Behaviour.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Texture.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderDevice.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/WindowTestSupport.h"

using namespace engine;

namespace {

using isletest::PixelAt;
using isletest::Rgb;

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 24) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not near (" << expected.r
                                         << ", " << expected.g << ", " << expected.b << ")";
}

using WindowRender = isletest::WindowTest<>;

}  // namespace

TEST_F(WindowRender, DrawsALitBoxAndAnOverlayCanvasWithAFilledImageAndText) {
    ASSERT_FALSE(RenderDevice::isNull());
    const int w = Screen::width(), h = Screen::height();
    ASSERT_EQ(540, w);
    ASSERT_EQ(960, h);

    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->tag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->clearFlags(CameraClearFlags::SolidColor);
    camera->backgroundColor(Color(0.1f, 0.2f, 0.4f, 1.0f));
    cameraObject->transform().position({0, 0, -6});

    SceneObject* sun = SceneObject::Create("Sun");
    sun->AddComponent<Light>()->intensity(1.0f);
    sun->transform().rotation(Quaternion::Euler(20, 10, 0));  // pointing mostly along +z, at the box's front
    RenderSettings::ambientLight(Color(0.2f, 0.2f, 0.2f, 1));

    SceneObject* box = Primitives::Create(PrimitiveType::Cube, "Box");
    auto red = Material::Create(Shader::Find("Standard"), "Red");
    red->color(Color(0.9f, 0.1f, 0.1f, 1));
    box->GetComponent<MeshRenderer>()->sharedMaterial(red);
    box->transform().localScale({2, 2, 2});
    box->transform().rotation(Quaternion::Euler(0, 20, 0));

    Canvas* canvas = uitest::MakeCanvas("HUD");
    SceneObject* dial = uitest::MakeUi("Dial", canvas->transform(), {20, 20}, {200, 200});
    auto* image = dial->AddComponent<Image>();
    image->color(Color(0, 1, 0, 1));
    image->type(Image::Type::Filled);
    image->fillMethod(Image::FillMethod::Radial360);
    image->fillOrigin(static_cast<int>(Image::Origin360::Top));
    image->fillAmount(0.25f);  // the top-right quarter, clockwise from the top

    SceneObject* labelObject = uitest::MakeUi("Label", canvas->transform(), {20, 800}, {500, 120});
    auto* label = labelObject->AddComponent<TextLabel>();
    label->fontSize(96);
    label->color(Color::white());
    label->text("MMMM");

    runtime.StepFrames(2);

    // Background where nothing is drawn.
    EXPECT_TRUE(Near(PixelAt(500, 300), {26, 51, 102}));
    // The box in the middle of the view is lit red: brighter than its ambient share, no green or blue.
    const Rgb middle = PixelAt(w / 2, h / 2);
    EXPECT_GT(middle.r, 120);
    EXPECT_LT(middle.g, 60);
    EXPECT_LT(middle.b, 60);
    // The dial's filled quarter is green, the empty quarters show the background.
    EXPECT_TRUE(Near(PixelAt(20 + 150, 20 + 150), {0, 255, 0}));
    EXPECT_TRUE(Near(PixelAt(20 + 50, 20 + 150), {26, 51, 102}));
    EXPECT_TRUE(Near(PixelAt(20 + 150, 20 + 50), {26, 51, 102}));
    // The label draws white glyphs across its rectangle.
    int white = 0;
    std::vector<std::uint8_t> row(500 * 120 * 4);
    glReadPixels(20, 800, 500, 120, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    for (std::size_t i = 0; i < row.size(); i += 4) white += row[i] > 220 && row[i + 1] > 220 && row[i + 2] > 220 ? 1 : 0;
    EXPECT_GT(white, 2000);
    EXPECT_TRUE(Near(PixelAt(515, 915), {26, 51, 102}));  // right of the short text
    Window::SwapBuffers();
}

// The same scene file the loader tests read: a cube with an unlit teal material file, a
// model with its own base colours, and a yellow sprite image on the HUD.
TEST_F(WindowRender, DrawsASceneFileWithAMaterialFileCubeAndASpriteImage) {
    Application::dataPath(ISLE_TEST_DATA_DIR);
    const auto text = SceneFile::ReadFile(std::string(ISLE_TEST_DATA_DIR) + "/scenes/Content.scene.json");
    ASSERT_TRUE(text.has_value());
    ASSERT_NE(SceneManager::LoadSceneFromText("Content", *text), nullptr);
    runtime.StepFrames(2);
    const int w = Screen::width(), h = Screen::height();
    EXPECT_TRUE(Near(PixelAt(w / 2, h / 2), {0, 128, 128}, 8)) << "the cube's teal";
    EXPECT_TRUE(Near(PixelAt(20 + 50, 20 + 50), {255, 255, 0}, 8)) << "the sprite's yellow";
    // A corner of the model's red roof that its blue wall doesn't hide, turned to the camera:
    // drawn only when the model's winding came out right.
    const Rgb roof = PixelAt(505, 452);
    EXPECT_GT(roof.r, 100);
    EXPECT_LT(roof.g, 60);
    EXPECT_LT(roof.b, 60);
    EXPECT_TRUE(Near(PixelAt(w - 10, h / 2), {26, 51, 102})) << "background beside them";
    Application::dataPath(ISLE_ASSETS_DIR);
}

TEST_F(WindowRender, ARenderTextureClearedThroughGLReadsBackItsColour) {
    auto target = RenderTexture::Create(8, 8, 0);
    RenderTexture::active(target.get());
    GL::Clear(true, true, Color(1, 0.5f, 0, 1));
    Texture2D copy(8, 8);
    copy.ReadPixels(Rect(0, 0, 8, 8), 0, 0);
    RenderTexture::active(nullptr);
    EXPECT_NEAR(1.0f, copy.GetPixel(3, 3).r, 0.01f);
    EXPECT_NEAR(0.5f, copy.GetPixel(3, 3).g, 0.01f);
    EXPECT_NEAR(0.0f, copy.GetPixel(3, 3).b, 0.01f);
}

TEST_F(WindowRender, ClosingTheWindowAsksTheApplicationToQuit) {
    EXPECT_TRUE(Window::PumpEvents());
    EXPECT_FALSE(Application::quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(Window::PumpEvents());
    EXPECT_TRUE(Application::quitRequested());
}

namespace {
class QuitWatcher final : public Behaviour {
public:
    void Update() override {
        if (++frames == 3) Application::Quit();
    }
    void OnApplicationQuit() override { quitCalled = true; }
    int frames = 0;
    bool quitCalled = false;
};
}  // namespace

TEST(WindowLoop, RunsFramesUntilAQuitThenRunsTheQuitPath) {
    DriverAllocations driverLeaks;
    engine::testing::TestRuntime runtime;
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    Ref<QuitWatcher> watcher;
    bool loaded = false;
    const int code = WindowLoop::RunWindowed(options, [&] {
        loaded = true;
        watcher = SceneObject::Create("Watcher")->AddComponent<QuitWatcher>();
    });
    if (!loaded) GTEST_SKIP() << "no display for a window test: " << Window::lastError();
    EXPECT_EQ(0, code);
    ASSERT_NE(nullptr, watcher.get());
    EXPECT_EQ(3, watcher->frames);
    EXPECT_TRUE(watcher->quitCalled);
    EXPECT_FALSE(Window::IsOpen());
    EXPECT_TRUE(RenderDevice::isNull());
}

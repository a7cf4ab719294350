/*
 * Checks that the chosen quality level reaches the renderer: the render target, the number of
 * local lights per draw, the final blit and the window's multisampling. The level is global state
 * behind static functions. It can be read back at once, but its effect on drawing is looked at
 * after one more frame, so the tests set a level, step and then inspect. A new test runtime puts
 * the default level back.
 */
#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/platform/DriverAllocations.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderDevice.h"
#include "engine/testing/TestRuntime.h"
#include "tests/support/WindowTestSupport.h"

using namespace engine;

namespace {

class QualitySettingsTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        SceneObject* camera = SceneObject::Create("Camera");
        camera->transform().position({0, 0, -10});
        camera->AddComponent<Camera>();
        Primitives::Create(PrimitiveType::Cube);
        // Three lamps are one more than the default level allows per draw, so the light limit
        // shows: 0, 2 or 3 lights depending on the level.
        for (float x : {-2.0f, 2.0f, 0.0f}) {
            SceneObject* lamp = SceneObject::Create("Lamp");
            lamp->transform().position({x, 1, -1});
            lamp->AddComponent<Light>()->type(LightType::Point);
        }
    }
    // Finds the cube's draw in the last frame, so a frame must have been stepped.
    static const DrawRecord& CubeDraw() {
        for (const DrawRecord& d : RenderDevice::lastFrameDraws()) {
            if (d.mesh == "Cube") return d;
        }
        // The function returns a reference, so the stand-by record is static; a local one would be
        // gone by the time the caller reads it. The test has already been marked as failed at that
        // point.
        static const DrawRecord none;
        ADD_FAILURE() << "the cube was not drawn";
        return none;
    }
};

TEST_F(QualitySettingsTest, OffersNamedLevelsCheapestFirstAndStartsOnTheDefault) {
    EXPECT_EQ(QualitySettings::names(),
              (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
    EXPECT_EQ(QualitySettings::kDefaultLevel, QualitySettings::GetQualityLevel());
    EXPECT_EQ("Medium", QualitySettings::current().name);
    // Starts at 1 so that each level has a cheaper neighbour to compare with. Equal values pass,
    // as levels may share a setting.
    for (int i = 1; i < QualitySettings::levelCount(); ++i) {
        const QualityLevel& cheaper = QualitySettings::level(i - 1);
        const QualityLevel& dearer = QualitySettings::level(i);
        EXPECT_LE(cheaper.resolutionScale, dearer.resolutionScale) << dearer.name;
        EXPECT_LE(cheaper.antiAliasing, dearer.antiAliasing) << dearer.name;
        // The cast compares the order of the enumerators, from less shadow to more.
        EXPECT_LE(static_cast<int>(cheaper.shadows), static_cast<int>(dearer.shadows)) << dearer.name;
        EXPECT_LE(cheaper.pixelLightCount, dearer.pixelLightCount) << dearer.name;
    }
}

TEST_F(QualitySettingsTest, SettingALevelChangesWhatTheNextFrameDraws) {
    runtime.StepFrames(1);
    EXPECT_FALSE(CubeDraw().toTexture);  // the default level draws straight to the screen
    // Three lamps are near the cube, but the default level lets only two of them through.
    EXPECT_EQ(2, CubeDraw().localLights);
    EXPECT_EQ(0, RenderDevice::lastFrameStats().blits);

    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ("Very Low", QualitySettings::current().name);
    EXPECT_EQ(ShadowQuality::Disable, QualitySettings::shadows());
    runtime.StepFrames(1);
    EXPECT_TRUE(CubeDraw().toTexture);  // half resolution, stretched up to the screen
    EXPECT_EQ(0, CubeDraw().localLights);
    // The one blit is the copy from the smaller texture to the screen.
    EXPECT_EQ(1, RenderDevice::lastFrameStats().blits);

    QualitySettings::SetQualityLevel(5);
    EXPECT_EQ(8, QualitySettings::antiAliasing());
    EXPECT_EQ(ShadowQuality::All, QualitySettings::shadows());
    runtime.StepFrames(1);
    EXPECT_FALSE(CubeDraw().toTexture);
    // The top level's limit is no longer below the number of lamps, so all three count.
    EXPECT_EQ(3, CubeDraw().localLights);
}

TEST_F(QualitySettingsTest, RefusesALevelOutOfRangeAndKeepsTheCurrentOne) {
    // Level 3 is not the default, so falling back to the default instead of keeping the current
    // level would be noticed.
    QualitySettings::SetQualityLevel(3);
    // The valid range is 0 to 5, and these are the first values outside it at either end.
    for (int bad : {-1, 6}) {
        QualitySettings::SetQualityLevel(bad);
        EXPECT_EQ(3, QualitySettings::GetQualityLevel());
        EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[QualitySettings] SetQualityLevel: No level " + std::to_string(bad) +
                                                         "; there are 6"));
    }
}

TEST_F(QualitySettingsTest, EveryRunStartsOnTheDefaultLevel) {
    QualitySettings::SetQualityLevel(0);
    // The fixture's own runtime is still alive here; starting a second one is what resets the
    // level.
    engine::testing::TestRuntime fresh;
    EXPECT_EQ(QualitySettings::kDefaultLevel, QualitySettings::GetQualityLevel());
}

// ---- in a real window ----

class QualitySettingsWindowTest : public isletest::WindowTest<> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A skip inside the base SetUp only leaves that function. Without this return the scene
        // would be built although the test is not going to run.
        if (IsSkipped()) return;
        SceneObject* camera = SceneObject::Create("Camera");
        camera->transform().position({0, 0, -6});
        auto* c = camera->AddComponent<Camera>();
        c->clearFlags(CameraClearFlags::SolidColor);
        c->backgroundColor(Color::black());
        SceneObject* box = Primitives::Create(PrimitiveType::Cube, "Box");
        box->transform().rotation(Quaternion::Euler(0, 0, 30));  // slanted edges cross every row
        auto white = Material::Create(Shader::Find("Unlit/Color"), "White");
        white->color(Color::white());
        box->GetComponent<MeshRenderer>()->sharedMaterial(white);
    }
};

// Whether the smoothing shows in the pixels is the driver's business (software drivers may
// offer multisampled windows that draw hard edges); the switch itself is checked here.
TEST_F(QualitySettingsWindowTest, TheWindowMultisamplesOnlyOnLevelsThatAskForIt) {
    // The sample count belongs to the window's framebuffer. If it is 0 there is nothing to switch,
    // so the test has nothing to check.
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    if (samples == 0) GTEST_SKIP() << "the display offers no multisampled window";
    runtime.StepFrames(1);
    EXPECT_FALSE(glIsEnabled(GL_MULTISAMPLE));  // the default level draws hard edges
    Window::SwapBuffers();

    QualitySettings::SetQualityLevel(5);
    runtime.StepFrames(1);
    // Level 5 asks for 8 samples, so the switch must be on after the next frame.
    EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE));
    Window::SwapBuffers();

    // Going back down shows that a cheaper level turns the switch off again, not merely that it
    // starts off.
    QualitySettings::SetQualityLevel(1);
    runtime.StepFrames(1);
    EXPECT_FALSE(glIsEnabled(GL_MULTISAMPLE));
    Window::SwapBuffers();
}

}  // namespace

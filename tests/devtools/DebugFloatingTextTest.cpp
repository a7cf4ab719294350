// Floating debug text: one frame per call, placed, coloured and turned to the camera.

#include "devtools/DebugFloatingText.h"

#include <gtest/gtest.h>

#include "devtools/DebugFloatingTextPool.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/TextLabel.h"

namespace {

class DebugFloatingTextTest : public engine::testing::RuntimeTest {
protected:
    // The text template is looked up under the data path, so the tests use their own directory.
    // TearDown puts the usual path back, as the setting outlives the fixture.
    void SetUp() override { engine::Application::dataPath(ISLE_TEST_DATA_DIR "/devtools"); }
    void TearDown() override { engine::Application::dataPath(ISLE_ASSETS_DIR); }

    // The search can return inactive texts as well, and those are not visible, so the state in the
    // hierarchy decides what counts as shown.
    static std::vector<DebugFloatingText*> Shown() {
        std::vector<DebugFloatingText*> shown;
        for (auto* text : engine::Object::FindObjectsOfTypeAll<DebugFloatingText>()) {
            if (text->sceneObject().activeInHierarchy()) shown.push_back(text);
        }
        return shown;
    }
};

TEST_F(DebugFloatingTextTest, ADrawnTextShowsForItsFrameOnly) {
    auto* camera = engine::SceneObject::Create("Camera");
    camera->transform().position(engine::Vector3(0, 0, -10));
    // A scale other than 1 shows that the offset follows it: up (0, 1, 0) times 2 added to (1, 0,
    // 0) gives (1, 2, 0), where an unscaled axis would give (1, 1, 0).
    camera->transform().localScale(engine::Vector3(2, 2, 2));
    DebugFloatingText::Draw(engine::Vector3(1, 0, 0), engine::Vector3(0, 1, 0), "hello", engine::Color::red(),
                            &camera->transform());
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->_uiText->text(), "hello");
    EXPECT_EQ(shown[0]->_uiText->color(), engine::Color::red());
    EXPECT_EQ(shown[0]->transform().position(), engine::Vector3(1, 2, 0));  // offset by the camera's scaled up axis

    runtime.StepFrames(1);
    EXPECT_TRUE(Shown().empty());
    // A null camera is accepted, and the text is still shown. The earlier text having ended, the
    // count is 1 again.
    DebugFloatingText::Draw(engine::Vector3(), engine::Vector3(), "again", engine::Color::white(), nullptr);
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(DebugFloatingTextTest, TurnsSquareToTheCameraOnceWhenTheCameraIsSet) {
    auto* camera = engine::SceneObject::Create("Camera");
    // Turning by 90 degrees about y carries the forward axis from +Z to +X, which is why the
    // label's forward x is expected to be 1.
    camera->transform().rotation(engine::Quaternion::Euler(0, 90, 0));
    auto* text = engine::SceneObject::Create("Label")->AddComponent<DebugFloatingText>();
    text->SetCamera(&camera->transform());
    const auto facing = text->transform().forward();
    EXPECT_NEAR(facing.x, 1.0f, 1e-5f);
    // The same camera again does not turn it until the next frame's turn.
    camera->transform().rotation(engine::Quaternion::identity());
    text->SetCamera(&camera->transform());
    EXPECT_NEAR(text->transform().forward().x, 1.0f, 1e-5f);
    runtime.StepFrames(1);
    EXPECT_NEAR(text->transform().forward().z, 1.0f, 1e-5f);
}

TEST_F(DebugFloatingTextTest, WithoutTheTemplateDrawDoesNothing) {
    // Undoes the path chosen in SetUp, so that Draw finds no template. It must then return without
    // leaving a visible text.
    engine::Application::dataPath(ISLE_ASSETS_DIR);
    DebugFloatingText::Draw(engine::Vector3(), engine::Vector3(), "lost", engine::Color::white(), nullptr);
    EXPECT_TRUE(Shown().empty());
}

}  // namespace

// The on-screen console: what it keeps, the space toggle and the scaled text area.

#include "devtools/ConsoleToGUI.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/testing/InputTesting.h"
#include "engine/testing/TestRuntime.h"

namespace {

class ConsoleToGUITest : public engine::testing::RuntimeTest {
protected:
    ConsoleToGUI* Make() { return engine::SceneObject::Create("Console")->AddComponent<ConsoleToGUI>(); }
};

// The newline goes in front of each kept message, so the text does not end in one.
TEST_F(ConsoleToGUITest, KeepsEveryKindButWarningsOnNewLines) {
    auto* console = Make();
    engine::Log::Warning("ignored");
    EXPECT_EQ(console->myLog, "*begin log");
    engine::Log::Error("bad");
    engine::Log::Info("fine");
    EXPECT_EQ(console->myLog, "*begin log\nbad\nfine");
    // A disabled console must stop listening; otherwise the next message would be added to the
    // text.
    console->enabled(false);
    engine::Log::Error("unheard");
    EXPECT_EQ(console->myLog, "*begin log\nbad\nfine");
}

TEST_F(ConsoleToGUITest, KeepsExactlyTheLastSevenHundredCharacters) {
    auto* console = Make();
    std::string all = console->myLog;
    // Ten messages of 17 characters and thirty of 18, newlines included, make 710. With the 10 of
    // the opening text that is 720, so the limit is passed and the cut falls inside the first
    // message.
    for (int i = 0; i < 40; ++i) {
        const std::string message = "message number " + std::to_string(i);
        engine::Log::Info(message);
        all += "\n" + message;
    }
    ASSERT_EQ(console->myLog.size(), 700u);
    EXPECT_EQ(console->myLog, all.substr(all.size() - 700));
}

TEST_F(ConsoleToGUITest, SpaceTogglesAndTheAreaCoversTheTopOfTheScreen) {
    // Recording starts before the frame is stepped, so that the frame's draw commands can be
    // looked up by their text.
    auto gui = engine::testing::RecordGui();
    engine::Screen::SetSize(1200, 1600);
    auto* console = Make();
    runtime.StepFrames(1);
    const engine::GuiDrawCommand* area = gui->FindText(console->myLog);
    ASSERT_NE(area, nullptr);
    EXPECT_FLOAT_EQ(area->rect.x, 0.0f);
    EXPECT_FLOAT_EQ(area->rect.y, 0.0f);
    EXPECT_FLOAT_EQ(area->rect.width, 1200.0f);
    EXPECT_FLOAT_EQ(area->rect.height, 740.0f);

    // One press hides the area, so the lookup finds no such text; the second press brings it back.
    engine::testing::PressKey(runtime, engine::KeyCode::Space);
    EXPECT_FALSE(console->doShow);
    EXPECT_EQ(gui->FindText(console->myLog), nullptr);
    engine::testing::PressKey(runtime, engine::KeyCode::Space);
    EXPECT_TRUE(console->doShow);
}

}  // namespace

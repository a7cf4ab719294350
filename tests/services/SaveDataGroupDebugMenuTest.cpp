// The save-data key page as a developer uses it in the menu: typing into its value field and
// pressing "Set" or "Cancel", with the locks that keep an edit from being overwritten.

#include <gtest/gtest.h>

#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/testing/InputTesting.h"
#include "services/SaveDataFacade.h"
#include "tests/services/SaveDataTestSupport.h"

namespace {

using engine::LogType;
using TavikEngine::SaveData::SaveDataFacade;

class SaveDataGroupDebugMenuTest : public savedata_test::SaveDataTest {
protected:
    void SetUp() override {
        engine::Screen::SetSize(720, 1280);
        engine::Input::SetScreenSize(720, 1280);
        gui = engine::testing::RecordGui();
        host = engine::SceneObject::Create("DebugMenu")->AddComponent<TavikDebugMenuManager>();
        runtime.StepFrames(1);
    }
    // Opens the page behind the button labelled `label` on the top page.
    void Open(const std::string& label) {
        const auto buttons = host->_pNavigationStack().back()->_pButtons();
        for (const auto& button : buttons) {
            if (button->_pButtonText() == label) {
                button->Press();
                runtime.StepFrames(1);
                return;
            }
        }
        ADD_FAILURE() << "no button " << label;
    }
    engine::Vector2 Centre(const engine::GuiDrawCommand* command) const {
        return {command->rect.x + command->rect.width / 2, command->rect.y + command->rect.height / 2};
    }
    void ClickText(const std::string& text) {
        const engine::GuiDrawCommand* command = gui->FindText(text);
        ASSERT_NE(command, nullptr) << text;
        engine::testing::ClickGui(runtime, Centre(command));
    }
    void TypeIntoField(const std::string& text) {
        const auto fields = gui->FindStyle("textfield");
        ASSERT_EQ(fields.size(), 1u);
        engine::testing::ClickGui(runtime, Centre(fields[0]));
        for (int i = 0; i < 8; ++i) engine::testing::PressKey(runtime, engine::KeyCode::Backspace);
        engine::testing::TypeText(runtime, text);
        runtime.StepFrames(1);
    }
    std::shared_ptr<engine::RecordingGuiBackend> gui;
    TavikDebugMenuManager* host = nullptr;
};

TEST_F(SaveDataGroupDebugMenuTest, TypingAValueAndPressingSetStoresItAndLocksTheKey) {
    SaveDataFacade::SetInt("coins", 5);
    host->NavigateTo(SaveDataFacade::_pDebugMenu());
    Open("global");
    Open("coins");
    ASSERT_NE(gui->FindText("coins|INT|5"), nullptr);
    EXPECT_NE(gui->FindText("Cancel"), nullptr);

    TypeIntoField("42");
    auto key = std::dynamic_pointer_cast<TavikEngine::SaveData::SaveDataGroup::DebugMenu_Key>(host->_pNavigationStack().back());
    ASSERT_TRUE(key);
    EXPECT_EQ(key->_valueStrInput, "42");
    ClickText("Set");
    EXPECT_EQ(SaveDataFacade::GetInt("coins"), 42);
    EXPECT_NE(gui->FindText("coins|INT|42"), nullptr);
    EXPECT_NE(gui->FindText("Unlock"), nullptr);  // "Set" locked the key
    SaveDataFacade::SetInt("coins", 6);
    EXPECT_TRUE(Logged(LogType::Warning, "[SaveDataGroup(global)] SetInt( coins ): Key debug locked"));
    EXPECT_EQ(SaveDataFacade::GetInt("coins"), 42);

    // "Cancel" puts the stored value back without storing what was typed.
    TypeIntoField("7");
    ClickText("Cancel");
    EXPECT_EQ(key->_valueStrInput, "42");
    EXPECT_EQ(SaveDataFacade::GetInt("coins"), 42);

    // "Unlock" lets the game write again; back on the group page the entry shows it.
    ClickText("Unlock");
    SaveDataFacade::SetInt("coins", 6);
    ClickText("...");
    EXPECT_NE(gui->FindText("coins|INT|6\nSDGKLK|STRING|coins:INT;SDGKLK:STRING\n"), nullptr);
}

}  // namespace

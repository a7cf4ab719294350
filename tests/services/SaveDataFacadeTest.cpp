/*
 * Exercises the static save functions, their named groups and their debug pages, checking the
 * stored keys as well as the log. A group writes its values under its own prefix, next to a list
 * of its keys and their types, from which it can be rebuilt. Pages and game calls work on the same
 * groups, so a lock set from a page changes what later game calls may do. Pages build their
 * buttons when shown, so a test shows a page before it looks for a button and shows it again to
 * see changes.
 */
#include "services/SaveDataFacade.h"

#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestRuntime.h"
#include "services/AppOpenCloseEvents.h"
#include "tests/services/SaveDataTestSupport.h"

using engine::LogType;
using engine::Prefs;
using TavikEngine::SaveData::ISaveDataGroup;
using TavikEngine::SaveData::SaveDataFacade;
using TavikEngine::SaveData::SaveDataGroup;

namespace {

class SaveDataFacadeTest : public savedata_test::SaveDataTest {
protected:
    // Shows `page` as the host would and returns its button labelled `label`.
    static std::shared_ptr<TavikDebugMenuButton> Button(TavikDebugMenu& page, const std::string& label) {
        for (const auto& button : page._pButtons()) {
            if (button->_pButtonText() == label) return button;
        }
        // Null when no button carries exactly this label at the moment. Open and the direct
        // presses use the result unchecked, so callers must name a button that is there.
        return nullptr;
    }
    static std::vector<std::string> Labels(const TavikDebugMenu& page) {
        std::vector<std::string> labels;
        for (const auto& button : page._pButtons()) labels.push_back(button->_pButtonText());
        return labels;
    }
    // Follows the button to its page and shows it, which fills in the page's buttons. The button
    // must not be null.
    static std::shared_ptr<TavikDebugMenu> Open(const std::shared_ptr<TavikDebugMenuButton>& button) {
        std::shared_ptr<TavikDebugMenu> page = button->_pNavigateToOnPress();
        page->Show(1);
        return page;
    }
    // The facade page is a local that ends with this call; the returned pointer keeps the global
    // page alive by itself.
    static std::shared_ptr<TavikDebugMenu> GlobalPage() {
        SaveDataFacade::DebugMenu facadePage;
        facadePage.Show(0);
        return Open(Button(facadePage, "global"));
    }
};

TEST_F(SaveDataFacadeTest, NamedGroupsPrefixTheirKeysAndRefuseDuplicates) {
    std::shared_ptr<ISaveDataGroup> g = SaveDataFacade::CreateSaveDataGroup("g");
    g->SetInt("a", 3);
    EXPECT_EQ(Prefs::GetInt("g_a"), 3);
    // The first write enters its own key and then the list's key, so the list names itself as a
    // STRING.
    EXPECT_EQ(Prefs::GetString("g_SDGKLK"), "a:INT;SDGKLK:STRING");  // the list names keys without prefix
    EXPECT_FALSE(Prefs::HasKey("SDGKLK"));
    // A duplicate name logs an error but still gives a usable group over the same values, not
    // null.
    std::shared_ptr<ISaveDataGroup> again = SaveDataFacade::CreateSaveDataGroup("g");
    EXPECT_TRUE(Logged(LogType::Error, "[SaveDataFacade] CreateSaveDataGroup: Group already exists:g"));
    EXPECT_EQ(again->GetInt("a", 0), 3);
    EXPECT_EQ(SaveDataFacade::FindOrCreateSaveDataGroup("g")->GetInt("a", 0), 3);

    // A group made again over the same store reads its list back on creation.
    engine::Statics::ResetAll();
    engine::Log::StartCapture();
    // The reset took the stored values and the log capture with it, so both are set up again, as a
    // new run would find them.
    Prefs::SetInt("g_a", 3);
    Prefs::SetString("g_SDGKLK", "a:INT;SDGKLK:STRING");
    SaveDataFacade::CreateSaveDataGroup("g");
    EXPECT_TRUE(Logged(LogType::Log, "[SaveDataGroup(g)] InitKeyData: a:INT;SDGKLK:STRING"));
    // Two entries: the value's key and the list's own key.
    EXPECT_EQ(SaveDataFacade::FindExternalGroup("g")->_pKeyDataList().size(), 2u);
}

TEST_F(SaveDataFacadeTest, DeleteAllTouchesOnlyTheGlobalGroupAndDeletedGroupsRefuseTheirHandles) {
    SaveDataFacade::SetInt("coins", 10);
    std::shared_ptr<ISaveDataGroup> g = SaveDataFacade::CreateSaveDataGroup("g");
    g->SetInt("a", 1);
    // Clears the global group and leaves named groups alone, so g keeps its value.
    SaveDataFacade::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_EQ(g->GetInt("a", 0), 1);

    SaveDataFacade::DeleteSaveDataGroup("g");
    EXPECT_TRUE(Logged(LogType::Log, "[SaveDataFacade] DeleteSaveDataGroup: g"));
    EXPECT_FALSE(Prefs::HasKey("g_a"));
    EXPECT_EQ(SaveDataFacade::FindExternalGroup("g"), nullptr);
    // The handle outlives the group, but its calls are now refused: a read gives the passed
    // default, 9, and a write is dropped. A holder therefore cannot bring the deleted keys back.
    EXPECT_EQ(g->GetInt("a", 9), 9);
    g->SetInt("a", 2);
    EXPECT_FALSE(g->HasKey("a"));
    EXPECT_TRUE(Logged(LogType::Error, "[SaveDataGroup(g)] Group has been deleted: g"));
    EXPECT_FALSE(Prefs::HasKey("g_a"));
}

TEST_F(SaveDataFacadeTest, SaveRunsPreSaveListenersInOrderBeforeTheStoreCommits) {
    engine::testing::TestRuntime runtime;
    // A file behind the store lets the end of the test read back what was really committed.
    ASSERT_TRUE(Prefs::Open(runtime.dataFolder() + "/prefs.db"));
    std::vector<std::string> calls;
    SaveDataFacade::_pOnPreSave().Add([&] {
        calls.push_back("first");
        // Changes still pending here show that listeners run before the commit.
        EXPECT_TRUE(Prefs::HasPendingChanges());
    });
    SaveDataFacade::_pOnPreSave().Add([&] {
        calls.push_back("second");
        // A value written by a listener must go into the same commit, so nothing may be pending
        // after Save.
        SaveDataFacade::SetInt("skcm", 500);  // the economy writes its money just in time
    });
    SaveDataFacade::SetInt("coins", 5);
    EXPECT_EQ(SaveDataFacade::GetInt("coins"), 5);  // visible before any save
    SaveDataFacade::Save();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(Prefs::HasPendingChanges());
    // Nothing is pending by now, so the value found after reopening was written by Save and not by
    // closing.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(runtime.dataFolder() + "/prefs.db"));
    EXPECT_EQ(Prefs::GetInt("skcm"), 500);
}

TEST_F(SaveDataFacadeTest, TheLoadHookSavesOnCloseAndRegistersThePageFirst) {
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1);  // the load hook runs before the first frame's scene work
    ASSERT_FALSE(TavikDebugMenuManager::_pRootMenus().empty());
    EXPECT_EQ(TavikDebugMenuManager::_pRootMenus().front()->_pDebugMenuName(), "SAVE DATA FACADE");
    EXPECT_EQ(TavikDebugMenuManager::_pRootMenus().front(), SaveDataFacade::_pDebugMenu());
    auto infos = Infos();
    auto at = [&](const std::string& text) { return std::find(infos.begin(), infos.end(), text) - infos.begin(); };
    // The group loads its key list through the backend, so the backend has to be chosen first.
    EXPECT_LT(at("[SaveDataFacade] InitDefaultBackend: PlayerPrefs"), at("[SaveDataGroup(global)] InitKeyData"));

    int saves = 0;
    SaveDataFacade::_pOnPreSave().Add([&] { ++saves; });
    engine::Runtime::ReportPause(true);
    // Losing focus right after a pause belongs to the same close and must not run the save a
    // second time.
    engine::Runtime::ReportFocus(false);  // the same close
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(Prefs::HasKey("AOCE_ACT"));
}

TEST_F(SaveDataFacadeTest, PagesListGroupsAndKeysAndEditsLockWhatTheyTouch) {
    SaveDataFacade::SetInt("coins", 5);
    SaveDataFacade::CreateSaveDataGroup("g");
    SaveDataFacade::DebugMenu facadePage;
    facadePage.Show(0);
    EXPECT_EQ(Labels(facadePage), (std::vector<std::string>{"...", "global", "g"}));

    std::shared_ptr<TavikDebugMenu> globalPage = Open(Button(facadePage, "global"));
    EXPECT_EQ(Labels(*globalPage), (std::vector<std::string>{"...", "Refresh Info", "Save", "Delete All", "coins", "SDGKLK"}));
    // One line per key, as name, type and value, in the order of the key list.
    EXPECT_EQ(globalPage->_pDebugText(), "coins|INT|5\nSDGKLK|STRING|coins:INT;SDGKLK:STRING\n");

    // The cast gives access to the input field and SetValue, which the base page type does not
    // offer here.
    auto keyPage = std::dynamic_pointer_cast<SaveDataGroup::DebugMenu_Key>(Open(Button(*globalPage, "coins")));
    ASSERT_TRUE(keyPage);
    EXPECT_EQ(Labels(*keyPage), (std::vector<std::string>{"...", "Delete", "Lock"}));
    EXPECT_EQ(keyPage->_pSerialized(), "coins|INT|5");
    EXPECT_EQ(keyPage->_valueStrInput, "5");

    // Letters in an INT field: nothing stored, the error logged, the key locked anyway.
    keyPage->_valueStrInput = "abc";
    keyPage->SetValue();
    EXPECT_TRUE(Logged(LogType::Error, "[SaveDataGroup(global)] SetValue: Failed to parse value as int: abc"));
    EXPECT_EQ(keyPage->_pSerialized(), "coins|INT|5");
    keyPage->_valueStrInput = "999";
    // A page edit passes the lock that the failed edit has already set; the game's own writes and
    // deletes below are refused.
    keyPage->SetValue();
    EXPECT_EQ(SaveDataFacade::GetInt("coins"), 999);
    SaveDataFacade::SetInt("coins", 6);  // the game's write is refused
    EXPECT_TRUE(Logged(LogType::Warning, "[SaveDataGroup(global)] SetInt( coins ): Key debug locked"));
    EXPECT_EQ(SaveDataFacade::GetInt("coins"), 999);
    SaveDataFacade::DeleteKey("coins");
    EXPECT_TRUE(Logged(LogType::Warning, "[SaveDataGroup(global)] DeleteKey( coins ): Key debug locked"));
    keyPage->_valueStrInput = "1";
    // Cancelling drops the typed 1 and loads the stored 999 again.
    keyPage->ResetValueInput();  // "Cancel"
    EXPECT_EQ(keyPage->_valueStrInput, "999");

    keyPage->Show(2);  // labels are read when the page shows
    std::shared_ptr<TavikDebugMenuButton> lock = Button(*keyPage, "Unlock");
    ASSERT_TRUE(lock);
    // Pressing releases the key and changes the label in place, after which the game's write goes
    // through.
    lock->Press();
    EXPECT_EQ(lock->_pButtonText(), "Lock");
    SaveDataFacade::SetInt("coins", 6);
    EXPECT_EQ(SaveDataFacade::GetInt("coins"), 6);

    // "Delete" keeps the key listed with its type while its value is gone.
    Button(*keyPage, "Delete")->Press();
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_EQ(SaveDataFacade::GetInt("coins", -1), -1);
    globalPage->Show(1);  // back on the group page: rebuilt
    // The key is taken out and entered again at the end, so coins now follows the list's own key,
    // on the page and in the stored list alike.
    EXPECT_EQ(Labels(*globalPage), (std::vector<std::string>{"...", "Refresh Info", "Save", "Delete All", "SDGKLK", "coins"}));
    EXPECT_EQ(Prefs::GetString("SDGKLK"), "SDGKLK:STRING;coins:INT");
}

TEST_F(SaveDataFacadeTest, DeleteAllFromThePageKeepsLockedKeysAndLocksTheGroup) {
    SaveDataFacade::SetInt("a", 1);
    SaveDataFacade::SetInt("b", 2);
    std::shared_ptr<TavikDebugMenu> page = GlobalPage();
    auto keyPage = std::dynamic_pointer_cast<SaveDataGroup::DebugMenu_Key>(Open(Button(*page, "a")));
    Button(*keyPage, "Lock")->Press();
    // Drops earlier messages, so the full list of warnings compared below starts with the page's
    // Delete All.
    engine::Log::ClearCaptured();

    Button(*page, "Delete All")->Press();
    EXPECT_TRUE(Logged(LogType::Warning, "[SaveDataGroup(global)] DeleteAll: Key debug locked: a"));
    EXPECT_EQ(Prefs::GetInt("a"), 1);  // locked: kept
    EXPECT_FALSE(Prefs::HasKey("b"));
    // The list is emptied completely, even though the locked key keeps its stored value.
    EXPECT_TRUE(SaveDataFacade::_pGlobalData()->_pKeyDataList().empty());

    // From now on the game cannot write the values back, not even at close.
    SaveDataFacade::SetInt("b", 5);
    SaveDataFacade::DeleteKey("a");
    SaveDataFacade::DeleteAll();
    // The group lock is reported for all three game calls, including the delete of a, which had
    // been locked by itself before.
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "[SaveDataGroup(global)] DeleteAll: Key debug locked: a",
                              "[SaveDataGroup(global)] SetInt( b ): Group debug locked",
                              "[SaveDataGroup(global)] DeleteKey( a ): Group debug locked",
                              "[SaveDataGroup(global)] DeleteAll: Group debug locked",
                          }));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(SaveDataFacade::GetInt("a"), 1);  // reads still work; the kept key is adopted again

    // A key page's "Delete" is refused too and leaves the key listed once.
    page = GlobalPage();
    // The page has a button for a because the read above put that key back in the list.
    auto aPage = std::dynamic_pointer_cast<SaveDataGroup::DebugMenu_Key>(Open(Button(*page, "a")));
    aPage->Delete();
    EXPECT_EQ(SaveDataFacade::_pGlobalData()->_pKeyDataList().size(), 1u);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(SaveDataFacadeTest, AnEmptyGroupPageShowsOnlyItsFixedButtons) {
    std::shared_ptr<TavikDebugMenu> page = GlobalPage();
    // The list's own key appears with a group's first write, so before that even it is missing
    // here.
    EXPECT_EQ(Labels(*page), (std::vector<std::string>{"...", "Refresh Info", "Save", "Delete All"}));
    EXPECT_EQ(page->_pDebugText(), "");
}

}  // namespace

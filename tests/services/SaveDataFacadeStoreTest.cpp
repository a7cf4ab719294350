// Game code saves only through SaveDataFacade and SaveDataValue<T>; what it saves lands in
// the preference store's file without the game touching the store.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Statics.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestRuntime.h"
#include "services/SaveDataFacade.h"
#include "services/SaveDataValue.h"

namespace {

using engine::Prefs;
using TavikEngine::SaveData::SaveDataFacade;
using TavikEngine::SaveData::SaveDataValue;

class SaveDataFacadeStoreTest : public engine::testing::RuntimeTest {
protected:
    std::string File() const { return runtime.dataFolder() + "/prefs.sqlite"; }
    // A new run on the same file, as after a crash: only what was committed is there.
    void Restart() {
        engine::Statics::ResetAll();
        ASSERT_TRUE(Prefs::Open(File()));
    }
};

// What a game behaviour does: a value of its own, a named group, the global group.
void PlayOneRound() {
    SaveDataValue<int> coins("coins", [](const std::string& k, int d) { return SaveDataFacade::GetInt(k, d); },
                             [](const std::string& k, int v) { SaveDataFacade::SetInt(k, v); }, 0);
    coins._pValue(coins._pValue() + 25);
    SaveDataFacade::FindOrCreateSaveDataGroup("club")->SetString("name", "Isle Club");
    SaveDataFacade::SetBool("tutorialDone", true);
}

TEST_F(SaveDataFacadeStoreTest, ValuesSavedThroughTheFacadeAreCommittedByTheStoresOwnFrameHook) {
    ASSERT_TRUE(Prefs::Open(File()));
    runtime.StepFrames(1);
    PlayOneRound();
    runtime.StepSeconds(1.1);  // nobody calls Save: the store's Services hook commits
    Restart();
    EXPECT_EQ(Prefs::GetInt("coins"), 25);
    EXPECT_EQ(Prefs::GetString("club_name"), "Isle Club");
    EXPECT_EQ(SaveDataFacade::GetInt("coins"), 25);
    EXPECT_TRUE(SaveDataFacade::GetBool("tutorialDone"));
    EXPECT_EQ(SaveDataFacade::FindOrCreateSaveDataGroup("club")->GetString("name", ""), "Isle Club");
}

TEST_F(SaveDataFacadeStoreTest, ValuesSavedJustBeforeQuitLandInTheStore) {
    ASSERT_TRUE(Prefs::Open(File()));
    runtime.StepFrames(1);
    PlayOneRound();
    runtime.Quit();
    Restart();
    EXPECT_EQ(SaveDataFacade::GetInt("coins"), 25);
    EXPECT_EQ(SaveDataFacade::FindOrCreateSaveDataGroup("club")->GetString("name", ""), "Isle Club");
}

}  // namespace

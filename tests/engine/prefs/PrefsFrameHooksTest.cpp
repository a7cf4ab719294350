// The preference store keeps its own hours: an open store commits from its Services phase
// hook and closes from its Quit hook, with nothing else calling it.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Statics.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestRuntime.h"

namespace {

using engine::FramePhase;
using engine::HookOrder;
using engine::Prefs;
using engine::Runtime;

class PrefsFrameHooksTest : public engine::testing::RuntimeTest {
protected:
    std::string File() const { return runtime.dataFolder() + "/prefs.sqlite"; }

    // What a new run would read: the uncommitted rest is dropped as by a crash.
    int CommittedInt(const std::string& key) {
        engine::Statics::ResetAll();
        EXPECT_TRUE(Prefs::Open(File()));
        return Prefs::GetInt(key, -1);
    }
};

TEST_F(PrefsFrameHooksTest, AnOpenStoreCommitsFromItsServicesHookAboutOnceASecond) {
    EXPECT_TRUE(Runtime::HookOrders(FramePhase::Services).empty());  // a store in memory has no hooks
    ASSERT_TRUE(Prefs::Open(File()));
    EXPECT_EQ(Runtime::HookOrders(FramePhase::Services), std::vector<HookOrder>{HookOrder::PrefsCommit});
    runtime.StepFrames(1);
    Prefs::SetInt("coins", 12);
    runtime.StepSeconds(0.5);
    EXPECT_TRUE(Prefs::HasPendingChanges());
    runtime.StepSeconds(0.6);
    EXPECT_FALSE(Prefs::HasPendingChanges());
    EXPECT_EQ(CommittedInt("coins"), 12);
}

TEST_F(PrefsFrameHooksTest, TheQuitPathCommitsAndClosesTheStoreAfterTheOtherQuitHooks) {
    ASSERT_TRUE(Prefs::Open(File()));
    // A quit listener that still writes: its value must reach the file.
    Runtime::AddHook(FramePhase::Quit, [] { Prefs::SetInt("lastWrite", 7); });
    runtime.StepFrames(1);
    Prefs::SetInt("coins", 3);
    runtime.Quit();
    EXPECT_TRUE(Prefs::FilePath().empty());
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_EQ(Runtime::HookOrders(FramePhase::Quit), (std::vector<HookOrder>{HookOrder::Default, HookOrder::PrefsClose}));
    EXPECT_EQ(CommittedInt("coins"), 3);
    EXPECT_EQ(Prefs::GetInt("lastWrite", -1), 7);
}

TEST_F(PrefsFrameHooksTest, OpeningAgainAddsNoSecondHook) {
    ASSERT_TRUE(Prefs::Open(File()));
    ASSERT_TRUE(Prefs::Open(runtime.dataFolder() + "/other.sqlite"));
    EXPECT_EQ(Runtime::HookOrders(FramePhase::Services).size(), 1u);
    EXPECT_EQ(Runtime::HookOrders(FramePhase::Quit).size(), 1u);
}

}  // namespace

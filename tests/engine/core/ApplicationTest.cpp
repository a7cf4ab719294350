/*
 * Checks the application's life cycle: load hooks at start-up, pause, focus and quit callbacks,
 * termination signals, and the choice of the persistent data folder. Each test creates its own
 * runtime, but hooks, signal handlers, environment variables and the working directory belong to
 * the whole process. The signal and folder tests therefore put back what they changed before they
 * end.
 */
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
// Logs the callbacks in the order they arrive, so a test can compare the whole sequence at once.
class QuitWatcher : public Behaviour {
public:
    std::vector<std::string> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override {
        seen.push_back("quit");
        Prefs::SetInt("savedAtQuit", 42);  // written by a quit listener, committed after it
    }
};
}  // namespace

TEST(Application, LoadHooksRunOnceBeforeTheFirstFrame) {
    engine::testing::TestRuntime runtime;
    // Load hooks live for the whole process, like the static hooks they stand for, so the
    // counter must outlive this test.
    static int runs = 0;
    runs = 0;
    // The lambda can reach the counter without a capture because the counter is static.
    Application::RegisterLoadHook([] { ++runs; });
    EXPECT_EQ(runs, 0);
    // Three frames still give one run, which ties the hook to start-up and not to the frame.
    runtime.StepFrames(3);
    EXPECT_EQ(runs, 1);
    Application::RegisterLoadHook([] { runs += 10; });
    EXPECT_EQ(runs, 11) << "a hook added after start-up runs at once";
}

TEST(Application, PauseFocusAndQuitReachEveryBehaviourAndTheQuitPathCommitsTheStore) {
    engine::testing::TestRuntime runtime;
    const std::string store = runtime.dataFolder() + "/prefs.sqlite3";
    ASSERT_TRUE(Prefs::Open(store));
    auto* watcher = SceneObject::Create("Watcher")->AddComponent<QuitWatcher>();
    runtime.StepFrames(1);
    Runtime::ReportPause(true);
    Runtime::ReportFocus(false);
    runtime.Quit();
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"pause", "blur", "quit"}));

    // Opening the store again makes the value come from what the quit path committed.
    Prefs::Open(store);
    EXPECT_EQ(Prefs::GetInt("savedAtQuit"), 42);
}

TEST(Application, TerminationSignalsAskForTheQuitPath) {
    engine::testing::TestRuntime runtime;
    Application::InstallQuitSignals();
    EXPECT_FALSE(Application::quitRequested());
    // raise returns only after the handler has run, so the flag can be checked on the next line.
    // The signal only requests the quit; the process goes on.
    std::raise(SIGTERM);
    EXPECT_TRUE(Application::quitRequested());
    // With the default handling back, a later SIGTERM or Ctrl+C ends the test process again.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

TEST(Application, PersistentDataFollowsAnAbsoluteXdgDataHomeElseTheHomeFolder) {
    engine::testing::TestRuntime runtime;
    const std::string base = runtime.dataFolder();
    const std::filesystem::path startFolder = std::filesystem::current_path();
    std::filesystem::current_path(base);  // so a relative folder, if used, lands in the temp folder
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied at once, because the setenv and unsetenv calls below may invalidate what getenv
    // returned. Afterwards the raw pointers are only compared with null.
    const std::string keptXdg = savedXdg != nullptr ? savedXdg : "";
    const std::string keptHome = savedHome != nullptr ? savedHome : "";
    setenv("HOME", (base + "/home").c_str(), 1);

    struct Case {
        std::optional<std::string> xdg;  // none: unset
        std::string expected;
        const char* why;
    };
    const Case cases[] = {
        {base + "/xdg", base + "/xdg/isleclub", "an absolute XDG data home"},
        {std::nullopt, base + "/home/.local/share/isleclub", "unset"},
        {"", base + "/home/.local/share/isleclub", "empty counts as unset"},
        {"relative/data", base + "/home/.local/share/isleclub", "a relative one is invalid and ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        Application::persistentDataPath("");  // forget the folder so the default is worked out again
        // Asking for the path also creates the folder, as the next check shows. The last three
        // cases share one folder, so the first two are the ones that prove the creation.
        EXPECT_EQ(Application::persistentDataPath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }

    std::filesystem::current_path(startFolder);
    // A variable that was unset is removed again, since unset and empty are different states.
    if (savedXdg != nullptr) {
        setenv("XDG_DATA_HOME", keptXdg.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    setenv("HOME", keptHome.c_str(), 1);
}

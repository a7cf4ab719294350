/*
 * Exercises scene loading from the build list and from bundles, asynchronous and blocking, single
 * and additive. A loader holds one pending callback, which is answered when a load ends or when a
 * further attempt replaces it. Successful loads enter a list of scene names that the loaders
 * share, and that list decides whether a later attempt is skipped. Asynchronous work needs both
 * frames and real time, so the tests mostly wait for the callback and not for a fixed number of
 * frames.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/net/ContentBundle.h"
#include "engine/testing/TestRuntime.h"
#include "framework/InitialisationProxy.h"
#include "presentation/SceneLoader.h"

using engine::LogType;
using engine::SceneObject;
using TavikEngine::SceneLoader;
using Names = std::vector<std::string>;

namespace {

class SceneLoading : public engine::testing::RuntimeTest {
protected:
    // The scenes and the build list come from the test data; the path is application-wide, so
    // TearDown restores it.
    void SetUp() override { engine::Application::dataPath(ISLE_TEST_DATA_DIR "/presentation"); }
    void TearDown() override { engine::Application::dataPath(ISLE_ASSETS_DIR); }

    // The settings are written after AddComponent, when the loader is already awake. Tests that
    // need a setting to be seen on waking build their object inactive instead.
    SceneLoader* MakeLoader(const std::string& levelName, bool async = true, bool additive = false) {
        auto* loader = SceneObject::Create("Loader")->AddComponent<SceneLoader>();
        loader->levelName = levelName;
        loader->loadAsync = async;
        loader->loadAdditively = additive;
        return loader;
    }

    // Runs frames until `done` holds; file reads of bundles run beside the frames, so this
    // waits in real time too. False after a few seconds.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before each frame, so one that already holds runs no frame at
        // all.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            runtime.StepFrames(1, 0.001);
            // Without this pause the frames could run out before a file read ends; 2000 pauses
            // give at least 0.4 s of real time.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Asked once more because the last permitted frame may have met the condition.
        return done();
    }

    // One attempt of `loader`, run to its callback; the callback's answer.
    std::optional<bool> LoadToEnd(SceneLoader& loader) {
        // Stays empty if the callback never runs, which keeps a missing answer apart from a
        // reported failure.
        std::optional<bool> result;
        loader.AttemptLoadLevel([&](bool success) { result = success; });
        RunUntil([&] { return result.has_value(); });
        return result;
    }

    // Writes a bundle holding the scene entry `sceneName` (or `bytes` instead) at `path`.
    static void WriteBundle(const std::string& path, const std::string& sceneName, const char* bytes = nullptr) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Raw bytes replace the whole file, and sceneName is then ignored.
        if (bytes != nullptr) {
            std::ofstream(path, std::ios::binary) << bytes;
            return;
        }
        engine::ContentBundle bundle;
        // The scene holds a single object named after it, such as IsleRoot for Isle, so a test can
        // find it to prove that the content arrived.
        bundle.AddText(sceneName, engine::ContentBundle::EntryKind::Scene,
                       R"({"objects": [{"name": ")" + sceneName + R"(Root"}]})");
        std::string error;
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(bundle.WriteFile(path, error)) << error;
    }
};

}  // namespace

TEST_F(SceneLoading, AnAsynchronousLoadStartsAfterTwoEndOfFrameWaits) {
    SceneLoader* loader = MakeLoader("Beta");
    std::optional<bool> result;
    EXPECT_TRUE(loader->AttemptLoadLevel([&](bool success) { result = success; }));

    // One of the two waits is over, so nothing has started and the progress is still exactly 0.
    runtime.StepFrames(1);
    EXPECT_FALSE(loader->isLoading());
    EXPECT_EQ(loader->_pLoadingProgress(), 0.0f);
    runtime.StepFrames(1);
    EXPECT_TRUE(loader->isLoading()) << "the load starts at the end of the second frame";
    EXPECT_GT(loader->_pLoadingProgress(), 0.0f);

    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_FALSE(loader->isLoading());
    // The load handle is dropped once the load has been reported, leaving the loader ready for
    // another attempt.
    EXPECT_EQ(loader->levelLoader, nullptr);
    EXPECT_NE(SceneObject::Find("BetaRoot"), nullptr);
    EXPECT_EQ(SceneLoader::_pLastLoadedSceneName(), "Beta");
}

TEST_F(SceneLoading, KeepsTheListOfLoadedScenesLastLoadedLast) {
    struct Step {
        const char* scene;
        bool additive;
        Names listAfter;
    };
    // Additive loads append, an additive reload moves its scene to the end, a single load
    // replaces the whole list.
    const Step steps[] = {
        {"Alpha", false, {"Alpha"}},
        {"Beta", true, {"Alpha", "Beta"}},
        {"Alpha", true, {"Beta", "Alpha"}},
        {"Gamma", false, {"Gamma"}},
    };
    // The second round starts with Gamma still listed, but its first step is a single load and
    // clears that away.
    for (bool async : {true, false}) {
        SCOPED_TRACE(async ? "asynchronous" : "blocking");
        for (const Step& step : steps) {
            SceneLoader* loader = MakeLoader(step.scene, async, step.additive);
            // Step three loads Alpha while it is still listed. Without this flag the attempt would
            // be answered without a load and the order would stay Alpha, Beta.
            loader->forceLoadIfAlreadyLoaded = true;
            EXPECT_EQ(LoadToEnd(*loader), std::optional<bool>(true)) << step.scene;
            EXPECT_EQ(SceneLoader::_sLoadedSceneNames(), step.listAfter) << step.scene;
        }
        EXPECT_TRUE(SceneLoader::IsSceneLoaded("Gamma"));
        EXPECT_TRUE(SceneLoader::IsSceneLoadedLast("Gamma"));
        EXPECT_FALSE(SceneLoader::IsSceneLoaded("Beta"));
    }
}

TEST_F(SceneLoading, ASceneAlreadyLoadedReportsSuccessAtOnceWithoutLoading) {
    ASSERT_EQ(LoadToEnd(*MakeLoader("Alpha")), std::optional<bool>(true));
    const std::size_t scenes = engine::SceneRegistry::sceneCount();

    // A different loader is used, so the skip has to come from the shared list and not from the
    // loader's own state. Additive, so that a load started by mistake would raise the scene count.
    SceneLoader* again = MakeLoader("Alpha", true, true);
    std::optional<bool> result;
    // The return value tells whether a load was started, the callback whether the scene is there;
    // here they differ.
    EXPECT_FALSE(again->AttemptLoadLevel([&](bool success) { result = success; }));
    EXPECT_EQ(result, std::optional<bool>(true)) << "called before AttemptLoadLevel returns";
    // Well past the two waits, so a load that had been queued after all would show up.
    runtime.StepFrames(10);
    EXPECT_EQ(engine::SceneRegistry::sceneCount(), scenes);
    EXPECT_EQ(again->levelLoader, nullptr);
}

TEST_F(SceneLoading, ANewAttemptFailsThePendingCallbackAndTheEarlierLoadReportsToTheNewOne) {
    SceneLoader* loader = MakeLoader("Beta");
    std::vector<std::string> calls;
    loader->AttemptLoadLevel([&](bool success) { calls.push_back(std::string("first:") + (success ? "true" : "false")); });
    // Three frames pass both waits, so the first load is really under way when the second attempt
    // comes.
    runtime.StepFrames(3);
    ASSERT_TRUE(loader->isLoading());
    // Both attempts name the same level; the flag rules out that the second is skipped as already
    // loaded.
    loader->forceLoadIfAlreadyLoaded = true;
    loader->AttemptLoadLevel([&](bool success) { calls.push_back(std::string("second:") + (success ? "true" : "false")); });
    // The old callback is answered inside the call, before the new one takes its place.
    EXPECT_EQ(calls, Names{"first:false"});

    ASSERT_TRUE(RunUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls.back(), "second:true") << "the first load ends and reports to the pending callback";
    // Gives the second load time to end. The first load's end has already used up the pending
    // callback, so no third call may appear.
    runtime.StepFrames(20);
    EXPECT_EQ(calls.size(), 2u) << "the second load finds nothing pending";
    EXPECT_FALSE(loader->isLoading());
    EXPECT_EQ(SceneLoader::_sLoadedSceneNames(), Names{"Beta"});
}

TEST_F(SceneLoading, AFailedLoadIsReportedAndNotRecorded) {
    struct Case {
        const char* scene;
        bool async;
        const char* error;
    };
    // In the build list without a file, and not in the build list at all.
    const Case cases[] = {
        {"Ghost", true, "[SceneManager] LoadSceneAsync: scene 'Ghost' has no file scenes/Ghost.scene.json"},
        {"Ghost", false, "[SceneManager] LoadScene: scene 'Ghost' has no file scenes/Ghost.scene.json"},
        {"Nowhere", true, "[SceneManager] LoadSceneAsync: scene 'Nowhere' is not in the build list (scenes/build.json)"},
        {"Nowhere", false, "[SceneManager] LoadScene: scene 'Nowhere' is not in the build list (scenes/build.json)"},
    };
    // Puts a known name in the list, so the checks below can see that a failure neither adds a
    // name nor clears the list.
    ASSERT_EQ(LoadToEnd(*MakeLoader("Alpha")), std::optional<bool>(true));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.async ? " asynchronous" : " blocking"));
        EXPECT_EQ(LoadToEnd(*MakeLoader(c.scene, c.async)), std::optional<bool>(false));
        // The message names the call that failed, so the two modes log different text for the same
        // scene.
        EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, c.error));
        EXPECT_EQ(SceneLoader::_sLoadedSceneNames(), Names{"Alpha"});
        EXPECT_FALSE(SceneLoader::IsSceneLoaded(c.scene)) << "a later attempt must not skip it";
    }
}

TEST_F(SceneLoading, ABlockingLoaderThatIsNotKeptStillReportsAfterRemovingItself) {
    ASSERT_EQ(LoadToEnd(*MakeLoader("Alpha")), std::optional<bool>(true));
    auto* object = SceneObject::Create("Temporary loader");
    object->SetActive(false);  // so the setting below is read when the loader wakes
    auto* loader = object->AddComponent<SceneLoader>();
    loader->_dontDestroyOnLoad = false;
    loader->levelName = "Gamma";
    loader->loadAsync = false;
    object->SetActive(true);
    // This reference turns false when the loader is destroyed, while the raw pointer would simply
    // dangle.
    engine::Ref<SceneLoader> ref(loader);

    std::optional<bool> result;
    // The loader dies during this call, yet the return value and the callback must still arrive.
    // Nothing below may use the loader pointer; the last check goes through a static function.
    EXPECT_TRUE(loader->AttemptLoadLevel([&](bool success) { result = success; }));
    EXPECT_FALSE(ref) << "the single load removed the scene the loader was in";
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_EQ(SceneLoader::_sLoadedSceneNames(), Names{"Gamma"});
}

TEST_F(SceneLoading, AsAStartUpJobItFinishesWhenItsLoadCompletes) {
    auto* object = SceneObject::Create("Loader");
    // Kept inactive until the level name and the proxy's target are set, since waking is what sets
    // the start-up job going.
    object->SetActive(false);
    auto* loader = object->AddComponent<SceneLoader>();
    loader->levelName = "Beta";
    object->AddComponent<InitialisationProxy>()->_targetScript = loader;
    object->SetActive(true);

    // The test makes no attempt of its own: the proxy has to start the load.
    ASSERT_TRUE(RunUntil([&] { return loader->isLoading(); }));
    // The job must stay unfinished while loading, or whatever waits for it would go on without the
    // scene.
    EXPECT_EQ(loader->_pInitialisationState(), InitialisationState::INITIALISING);
    ASSERT_TRUE(RunUntil([&] { return loader->_pInitialisationState() == InitialisationState::FINISHED; }));
    EXPECT_EQ(SceneLoader::_pLastLoadedSceneName(), "Beta");
    EXPECT_NE(SceneObject::Find("BetaRoot"), nullptr);
}

TEST_F(SceneLoading, LoadsABundleSceneFromTheDataFolderThroughTheLocalDownload) {
    SceneLoader* loader = MakeLoader("Isle", true, true);
    loader->assetbundle = true;
    // Both paths are built from the level name, as in Android/Isle.assetbundle, and differ only in
    // their root folder.
    EXPECT_EQ(loader->PersistentBundlePath(), runtime.dataFolder() + "/Android/Isle.assetbundle");
    EXPECT_EQ(loader->StreamingBundlePath(),
              engine::Application::streamingAssetsPath() + "/Android/Isle.assetbundle");
    // Only the copy in the data folder is written, so the load has to find that one.
    WriteBundle(loader->PersistentBundlePath(), "Isle");

    EXPECT_EQ(LoadToEnd(*loader), std::optional<bool>(true));
    EXPECT_NE(SceneObject::Find("IsleRoot"), nullptr);
    EXPECT_NE(engine::SceneManager::GetSceneByName("Isle"), nullptr);
    EXPECT_EQ(SceneLoader::_sLoadedSceneNames(), Names{"Isle"});
}

TEST_F(SceneLoading, ABundleThatCannotBeLoadedFailsItsAttempt) {
    struct Case {
        const char* name;
        const char* bytes;       // null: a sound bundle whose scene entry is named `entry`
        const char* entry;
        const char* error;
    };
    // A file that is no bundle, and a bundle without the scene asked for.
    const Case cases[] = {
        {"Broken", "not a bundle", "", "[SceneLoader] LoadBundle: could not read the scene bundle "},
        {"Empty", nullptr, "Other", "[SceneLoader] LoadBundleScene: the bundle holds no scene 'Empty'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneLoader* loader = MakeLoader(c.name);
        loader->assetbundle = true;
        // The file is always named after the scene asked for; in the Empty case only the entry
        // inside differs, which moves the failure from reading the bundle to finding the scene.
        WriteBundle(loader->PersistentBundlePath(), c.entry, c.bytes);
        EXPECT_EQ(LoadToEnd(*loader), std::optional<bool>(false));
        // The read error ends with the bundle's path, which is known only once the loader exists,
        // so it is appended here.
        const std::string expected =
            c.bytes != nullptr ? std::string(c.error) + loader->PersistentBundlePath() : std::string(c.error);
        EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, expected));
        EXPECT_FALSE(SceneLoader::IsSceneLoaded(c.name));
    }
}

TEST_F(SceneLoading, WithoutABundleFileNoLoadStartsAndTheCallbackWaits) {
    SceneLoader* loader = MakeLoader("Absent");
    loader->assetbundle = true;
    std::vector<bool> calls;
    // No load starts and the callback is not called: a caller that relies on the callback alone
    // would wait, so the return value matters.
    EXPECT_FALSE(loader->AttemptLoadLevel([&](bool success) { calls.push_back(success); }));
    runtime.StepFrames(5);
    EXPECT_TRUE(calls.empty());
    // Even an attempt without a callback of its own answers the one left pending.
    loader->AttemptLoadLevel();
    EXPECT_EQ(calls, std::vector<bool>{false}) << "the next attempt reports the pending one as failed";

    auto* object = SceneObject::Create("Job");
    object->SetActive(false);
    auto* job = object->AddComponent<SceneLoader>();
    job->levelName = "Absent";
    job->assetbundle = true;
    object->AddComponent<InitialisationProxy>()->_targetScript = job;
    object->SetActive(true);
    runtime.StepFrames(2);
    // With no load begun there is no completion to wait for, so the job must finish by itself or
    // start-up would hang.
    EXPECT_EQ(job->_pInitialisationState(), InitialisationState::FINISHED) << "as a start-up job it finishes at once";
}

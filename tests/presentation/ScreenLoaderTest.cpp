/*
 * Checks how a screen loader spreads its templates over frames and when it shows a screen. The
 * fixture builds a facade with one counting screen under it, then makes loaders whose entries are
 * filled in before they wake. Each test steps frames until the loader reports FINISHED, and
 * compares the registered screens, the current screen and the number of end-of-registration
 * passes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/ScreenFacade.h"
#include "presentation/ScreenLoader.h"

using engine::SceneObject;
using TavikEngine::ScreenLoaderInfo;

namespace {

// Counts the facade's end-of-registration passes through a screen of its own.
class BatchCounter : public TavikEngine::ScreenBase<BatchCounter> {
public:
    int batches = 0;

protected:
    void OnNewScreensRegistered() override {
        ScreenBase::OnNewScreensRegistered();
        ++batches;
    }
};

class ScreenLoader : public engine::testing::RuntimeTest {
protected:
    TavikEngine::ScreenFacade* facade = nullptr;
    BatchCounter* counter = nullptr;

    void SetUp() override {
        engine::Application::dataPath(ISLE_TEST_DATA_DIR "/presentation");
        SceneObject* ui = SceneObject::Create("UI");
        counter = SceneObject::Create("Counter")->AddComponent<BatchCounter>();
        // The counter is parented before the facade is added, so it is already among the facade's
        // children when the facade starts.
        counter->transform().SetParent(&ui->transform(), false);
        facade = ui->AddComponent<TavikEngine::ScreenFacade>();
        runtime.StepFrames(1);
        // Passes raised while the facade itself started are discarded, so the tests count only
        // those the loader causes.
        counter->batches = 0;
    }
    // The data path is global, so it has to be put back or later tests would load from the test
    // data.
    void TearDown() override { engine::Application::dataPath(ISLE_ASSETS_DIR); }

    static ScreenLoaderInfo Entry(const char* path, bool show) {
        ScreenLoaderInfo info(engine::Resources::LoadTemplate(path));
        info.immediatelyShowOnLoad = show;
        return info;
    }

    TavikEngine::ScreenLoader* MakeLoader(std::vector<ScreenLoaderInfo> entries) {
        SceneObject* object = SceneObject::Create("Screens");
        // The object is inactive while the component is added, so the loader cannot start before
        // its list is set.
        object->SetActive(false);
        auto* loader = object->AddComponent<TavikEngine::ScreenLoader>();
        loader->screensToLoad = std::move(entries);
        object->SetActive(true);
        return loader;
    }

    [[nodiscard]] std::size_t Registered() const { return facade->_pScreens().size(); }
};

}  // namespace

TEST_F(ScreenLoader, InstantiatesOneTemplatePerFrameAndShowsTheFirstMarkedOneAfterTheLast) {
    auto* loader = MakeLoader({Entry("Screens/Plain", false), Entry("Screens/Menu", true), ScreenLoaderInfo(),
                               Entry("Screens/Options", true)});
    // Counts are taken relative to this, because screens registered during setup are not the
    // loader's work.
    const std::size_t before = Registered();
    std::vector<std::size_t> perFrame;
    // The frame limit turns a loader that never finishes into a failed check instead of an endless
    // loop.
    for (int frame = 0; frame < 6 && loader->_pInitialisationState() != InitialisationState::FINISHED; ++frame) {
        runtime.StepFrames(1);
        perFrame.push_back(Registered() - before);
        if (loader->_pInitialisationState() != InitialisationState::FINISHED) {
            EXPECT_EQ(nullptr, facade->_pCurrentScreen()) << "nothing is shown before the last template";
        }
    }
    // A template without a screen and an empty entry register nothing but still take a frame.
    EXPECT_EQ((std::vector<std::size_t>{0, 1, 1, 2, 2}), perFrame) << "four entries on four frames, the show on the fifth";
    EXPECT_EQ(InitialisationState::FINISHED, loader->_pInitialisationState());
    ASSERT_NE(nullptr, facade->_pCurrentScreen());
    // Options is marked as well, but Menu comes first in the list and wins.
    EXPECT_EQ("Menu", facade->_pCurrentScreen()->name());
    EXPECT_EQ(1, counter->batches) << "the end-of-registration work ran once, after the last template";
}

TEST_F(ScreenLoader, AnEmptyListOpensAndClosesABatchAndFinishesOnItsFirstFrame) {
    auto* loader = MakeLoader({});
    // Two frames are allowed at most; with no entries there is no template frame to wait for.
    for (int i = 0; i < 2 && loader->_pInitialisationState() != InitialisationState::FINISHED; ++i) runtime.StepFrames(1);
    EXPECT_EQ(InitialisationState::FINISHED, loader->_pInitialisationState());
    EXPECT_EQ(1, counter->batches);
    EXPECT_EQ(nullptr, facade->_pCurrentScreen());
}

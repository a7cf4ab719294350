#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/GameObjectSequence.h"

namespace {

constexpr double kFrame = 0.02;

class GameObjectSequenceTest : public engine::testing::RuntimeTest {
protected:
    // A sequence of A, B, C, set up while its object is off so enabling it starts the loop.
    GameObjectSequence* Make(float delay) {
        root = engine::SceneObject::Create("Sequence");
        root->SetActive(false);
        sequence = root->AddComponent<GameObjectSequence>();
        sequence->_delay = delay;
        for (const char* name : {"A", "B", "C"}) {
            engine::SceneObject* item = engine::SceneObject::Create(name);
            item->transform().SetParent(&root->transform(), false);
            sequence->_gameObjects.emplace_back(item);
        }
        return sequence;
    }

    // The names of the objects switched on right now.
    std::string Shown() const {
        std::string on;
        for (const auto& item : sequence->_gameObjects) {
            if (item->activeSelf()) on += item->name();
        }
        return on;
    }

    // One entry per frame while `seconds` pass.
    std::vector<std::string> Record(double seconds) {
        std::vector<std::string> frames;
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) {
            runtime.StepFrames(1, kFrame);
            frames.push_back(Shown());
        }
        return frames;
    }

    // Lengths of the runs of equal entries, with their names.
    static std::vector<std::pair<std::string, int>> Runs(const std::vector<std::string>& frames) {
        std::vector<std::pair<std::string, int>> runs;
        for (const auto& f : frames) {
            if (runs.empty() || runs.back().first != f) runs.emplace_back(f, 0);
            ++runs.back().second;
        }
        return runs;
    }

    engine::SceneObject* root = nullptr;
    GameObjectSequence* sequence = nullptr;
};

TEST_F(GameObjectSequenceTest, ShowsOneObjectAtATimeInOrderForTheDelayPlusAFrameAndLoops) {
    Make(0.3f);
    root->SetActive(true);
    EXPECT_EQ(Shown(), "A") << "the first shows as soon as the object is enabled";
    const auto runs = Runs(Record(1.5));
    ASSERT_GE(runs.size(), 5u);
    const std::vector<std::string> order{"A", "B", "C", "A", "B"};
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(runs[i].first, order[i]) << "run " << i;
    // 0.3 s in frames of 0.02 s is 15 frames; the wait for the end of a frame adds one.
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i].second, 16) << runs[i].first;
}

TEST_F(GameObjectSequenceTest, DisablingLeavesTheShownObjectOnAndEnablingStartsAgainAtTheFirst) {
    Make(0.3f);
    root->SetActive(true);
    Record(0.4);
    ASSERT_EQ(Shown(), "B");
    sequence->enabled(false);
    Record(1.0);
    EXPECT_EQ(Shown(), "B") << "stopped with B on";
    sequence->enabled(true);
    EXPECT_EQ(Shown(), "A");
}

TEST_F(GameObjectSequenceTest, AnEmptyListIsReportedAndDoesNothing) {
    root = engine::SceneObject::Create("Empty");
    root->SetActive(false);
    root->AddComponent<GameObjectSequence>();
    root->SetActive(true);
    runtime.StepFrames(5, kFrame);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "GameObjectSequence on \"Empty\" lists no objects"));
}

}  // namespace

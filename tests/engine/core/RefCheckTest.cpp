// Reading through a handle whose object is gone: the message names the type, the release form
// logs and throws (and the frame goes on), the debug form stops the process.

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCheck.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
class Target : public Behaviour {
public:
    int value = 7;
};

// Reads its target every frame, as game code holding a handle would.
class Reader : public Behaviour {
public:
    Ref<Target> target;
    int reads = 0;
    int frames = 0;
    void Update() override {
        ++frames;
        // Runs after the frame count goes up, so a throwing read still counts the frame but leaves
        // the sum as it was.
        reads += target->value;
    }
};

// The type name includes its anonymous namespace. The death test repeats this text with the
// parentheses escaped, because it is matched there as a regular expression.
constexpr const char* kDestroyed = "Ref<(anonymous namespace)::Target> was dereferenced but its object has been destroyed";

class RefCheckTest : public engine::testing::RuntimeTest {};
}  // namespace

TEST_F(RefCheckTest, ReleaseFormLogsTheTypeAndThrowsInsteadOfDereferencing) {
    // Under Mode::Stop the first bad read would end the process instead of throwing.
    RefCheck::mode(RefCheck::Mode::LogThrow);
    auto* target = SceneObject::Create("Target")->AddComponent<Target>();
    Ref<Target> ref(target);
    EXPECT_EQ(ref->value, 7);
    DestroyImmediate(&target->sceneObject());
    EXPECT_EQ(ref.get(), nullptr) << "get() still reads as null without a report";
    // Placed before the first bad dereference, so it proves that get() logged nothing.
    EXPECT_FALSE(Log::HasCaptured(LogType::Error, kDestroyed));
    EXPECT_THROW((void)ref->value, MissingReferenceError);
    EXPECT_THROW((void)*ref, MissingReferenceError);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, kDestroyed));

    // A handle that never held an object gets a different message from one whose object was
    // destroyed.
    Ref<SceneObject> empty;
    try {
        (void)empty->name();
        ADD_FAILURE() << "an empty handle was dereferenced";
    } catch (const MissingReferenceError& e) {
        EXPECT_STREQ(e.what(), "Ref<engine::SceneObject> was dereferenced but holds no object");
    }
}

TEST_F(RefCheckTest, AFrameCallbackReadingAGoneTargetIsReportedAndTheFrameGoesOn) {
    RefCheck::mode(RefCheck::Mode::LogThrow);
    auto* target = SceneObject::Create("Target")->AddComponent<Target>();
    auto* reader = SceneObject::Create("Reader")->AddComponent<Reader>();
    reader->target = target;
    runtime.StepFrames(1);
    EXPECT_EQ(reader->reads, 7);
    Destroy(&target->sceneObject());  // gone at the end of this frame
    runtime.StepFrames(3);
    // One frame plus three gives 4. The target still lives through the second frame, so reads
    // reach 7 + 7 = 14, and the last two frames throw before adding anything.
    EXPECT_EQ(reader->frames, 4) << "the reader keeps getting its Update";
    EXPECT_EQ(reader->reads, 14);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, kDestroyed));
}

TEST(RefCheckDeathTest, DebugFormStopsWithTheTypeInTheMessage) {
    // This style runs the test binary again for the child process instead of continuing from a
    // bare fork, and it must be set before EXPECT_DEATH. The runtime is built inside the
    // statement, so it exists only in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::testing::TestRuntime runtime;
            RefCheck::mode(RefCheck::Mode::Stop);
            auto* target = SceneObject::Create("Target")->AddComponent<Target>();
            Ref<Target> ref(target);
            DestroyImmediate(&target->sceneObject());
            (void)ref->value;
        },
        "Ref<\\(anonymous namespace\\)::Target> was dereferenced but its object has been destroyed");
}

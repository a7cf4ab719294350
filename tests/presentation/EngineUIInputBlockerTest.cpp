/*
 * Checks that input is blocked by disabling the current event system for as long as some requester
 * asks for it. Requests are kept per requester through static calls, and the event system is
 * switched off with the first and on again when the last is withdrawn. The tests read the blocked
 * state, the event system's enabled flag and the captured log, and also cover an event system that
 * is missing or destroyed while blocked.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/EventSystem.h"
#include "presentation/EngineUIInputBlocker.h"

using engine::LogType;
using TavikEngine::EngineUIInputBlocker;

namespace {
class EngineUIInputBlockerTest : public engine::testing::RuntimeTest {
protected:
    // These initialisers create scene objects before SetUp runs; the base class, with its runtime,
    // is constructed before them.
    engine::SceneObject* root = engine::SceneObject::Create("UI");
    engine::EventSystem* events = nullptr;
    engine::SceneObject* a = engine::SceneObject::Create("ScreenA");
    engine::SceneObject* b = engine::SceneObject::Create("PopupB");

    void SetUp() override {
        engine::SceneObject* object = engine::SceneObject::Create("EventSystem");
        // The parent puts "/UI" in front of the object's path, which the expected log messages
        // spell out.
        object->transform().SetParent(&root->transform(), false);
        events = object->AddComponent<engine::EventSystem>();
        // Gives the new event system a frame to start before the tests rely on it being the
        // current one; the log is then emptied so that only messages from the test body are
        // matched.
        runtime.StepFrames(1);
        engine::Log::ClearCaptured();
    }
    // Counts exact matches of type and text. HasCaptured only tells that a message occurred, which
    // can't show that it was not logged twice.
    [[nodiscard]] static int Count(LogType type, const std::string& text) {
        int n = 0;
        for (const auto& entry : engine::Log::Captured()) n += entry.type == type && entry.message == text ? 1 : 0;
        return n;
    }
};
}  // namespace

TEST_F(EngineUIInputBlockerTest, BlockHoldsWhileAnyRequesterHoldsItWhateverThePriorities) {
    EngineUIInputBlocker::RequestInputBlocked(true, a, 5);
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Log, "[EngineUIInputBlocker] RequestInputBlocked: True from: ScreenA, priority: 5"));
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Log, "[EngineUIInputBlocker] SetInputBlocked: True"));
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Log, "[EngineUIInputBlocker] SetInputBlocked: Blocking EventSystem: /UI/EventSystem"));
    EXPECT_TRUE(EngineUIInputBlocker::_pIsInputBlocked());
    EXPECT_FALSE(events->enabled());

    EngineUIInputBlocker::RequestInputBlocked(true, b, 0);
    EngineUIInputBlocker::RequestInputBlocked(true, a, 5);  // the same request again
    // Neither a second requester nor a repeated request blocks again, so the message still stands
    // at one.
    EXPECT_EQ(Count(LogType::Log, "[EngineUIInputBlocker] SetInputBlocked: True"), 1);

    // One release is enough for A although it asked twice, so repeated requests don't add up. B's
    // request keeps the block despite its lower priority, 0 against 5.
    EngineUIInputBlocker::RequestInputBlocked(false, a, 5);
    EXPECT_TRUE(EngineUIInputBlocker::_pIsInputBlocked());
    EXPECT_FALSE(events->enabled());
    EngineUIInputBlocker::RequestInputBlocked(false, b, 0);
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Log, "[EngineUIInputBlocker] SetInputBlocked: Unblocking EventSystem: /UI/EventSystem"));
    EXPECT_FALSE(EngineUIInputBlocker::_pIsInputBlocked());
    EXPECT_TRUE(events->enabled());
    EXPECT_EQ(engine::EventSystem::current(), events);
}

TEST_F(EngineUIInputBlockerTest, WithoutAnEventSystemNothingIsBlockedAndTheErrorsSaySo) {
    engine::DestroyImmediate(&events->sceneObject());
    EngineUIInputBlocker::RequestInputBlocked(true, a);
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "[EngineUIInputBlocker] SetInputBlocked: No current EventSystem"));
    // The state follows the event system that was really disabled, not the wish to block: with
    // none to disable, input counts as not blocked.
    EXPECT_FALSE(EngineUIInputBlocker::_pIsInputBlocked());
    EngineUIInputBlocker::RequestInputBlocked(false, a);
    EXPECT_FALSE(EngineUIInputBlocker::_pIsInputBlocked());
}

TEST_F(EngineUIInputBlockerTest, ADestroyedBlockedSystemLiftsTheBlockAndTheNextChangeBlocksTheNewOne) {
    EngineUIInputBlocker::RequestInputBlocked(true, a);
    engine::DestroyImmediate(&events->sceneObject());
    // The block ends with the object it was applied to, although A never withdrew its request.
    EXPECT_FALSE(EngineUIInputBlocker::_pIsInputBlocked());
    auto* fresh = engine::SceneObject::Create("EventSystem2")->AddComponent<engine::EventSystem>();
    // Lets the new event system start, so that the request from B finds it as the current one and
    // disables it.
    runtime.StepFrames(1);
    EngineUIInputBlocker::RequestInputBlocked(true, b);
    EXPECT_FALSE(fresh->enabled());
    EXPECT_EQ(EngineUIInputBlocker::_pBlockedEventSystem(), fresh);
}

TEST_F(EngineUIInputBlockerTest, ARequestWithoutARequesterAddsNothing) {
    // The cast gives the null a pointer type. The call is logged with an empty name but adds no
    // request, since a request without a requester could not be matched with a release.
    EngineUIInputBlocker::RequestInputBlocked(true, static_cast<const engine::Object*>(nullptr));
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Log, "[EngineUIInputBlocker] RequestInputBlocked: True from: , priority: 0"));
    EXPECT_FALSE(EngineUIInputBlocker::_pIsInputBlocked());
    EXPECT_TRUE(events->enabled());
}

/*
 * Checks who hears the back key and when. One BackButtonHandler reads Escape in its frames and
 * raises a static event, passing the listeners a shared handled flag. Blocks are held by the live
 * handler per source, so they need a handler to exist and end with it. The event is separate from
 * the handler, so listeners may come first and outlive it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputInjector.h"
#include "engine/testing/InputTesting.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/BackButtonHandler.h"

using engine::KeyCode;
using engine::LogType;

namespace {

class BackKey : public engine::testing::RuntimeTest {
protected:
    BackButtonHandler* MakeHandler(const std::string& name = "Back") {
        return engine::SceneObject::Create(name)->AddComponent<BackButtonHandler>();
    }
    // Counts presses seen by one listener.
    int presses = 0;
    void Listen() {
        // This listener leaves the handled flag alone, so it only counts.
        BackButtonHandler::_pOnDeviceBackButtonPressed().Add([this](bool&) { ++presses; });
    }
};

}  // namespace

TEST_F(BackKey, ListenersShareOneHandledFlagInSubscriptionOrder) {
    MakeHandler();
    std::vector<bool> seen;
    // The flag arrives by reference, so setting it here changes what the next listener gets. It
    // does not stop the event.
    BackButtonHandler::_pOnDeviceBackButtonPressed().Add([&](bool& isHandled) {
        seen.push_back(isHandled);
        isHandled = true;
    });
    BackButtonHandler::_pOnDeviceBackButtonPressed().Add([&](bool& isHandled) { seen.push_back(isHandled); });
    engine::testing::PressKey(runtime, KeyCode::Escape);
    EXPECT_EQ(seen, (std::vector<bool>{false, true})) << "the second listener is called and sees the first one's flag";
}

TEST_F(BackKey, HoldingTheKeyRaisesOnePress) {
    MakeHandler();
    Listen();
    // The key goes down once and stays down for five frames; only the first of them may count as a
    // press.
    engine::InputInjector::KeyDown(KeyCode::Escape);
    runtime.StepFrames(5);
    engine::InputInjector::KeyUp(KeyCode::Escape);
    runtime.StepFrames(1);
    EXPECT_EQ(presses, 1);
}

TEST_F(BackKey, ListenersAddedBeforeAnyHandlerHearPressesOnceOneExists) {
    Listen();
    engine::testing::PressKey(runtime, KeyCode::Escape);
    EXPECT_EQ(presses, 0) << "no handler, no reading";
    MakeHandler();
    engine::testing::PressKey(runtime, KeyCode::Escape);
    EXPECT_EQ(presses, 1);
}

TEST_F(BackKey, TheKeyStaysBlockedWhileAnySourceHoldsABlock) {
    MakeHandler();
    Listen();
    // Two kinds of source are used, an engine object and a plain named context, and both must
    // count towards the same block.
    auto* a = engine::SceneObject::Create("A");
    BooleanStateRequests::Context b("B");

    BackButtonHandler::BlockBackButton(true, a);
    BackButtonHandler::BlockBackButton(true, &b);
    BackButtonHandler::BlockBackButton(true, &b);  // a second block by B is the same block
    // An engine object is logged with its type after its name, a context by its name alone.
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Log, "[BackButtonHandler] BlockBackButton: True, A (SceneObject)"));
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Log, "[BackButtonHandler] BlockBackButton: True, B"));

    engine::testing::PressKey(runtime, KeyCode::Escape);
    BackButtonHandler::BlockBackButton(false, a);
    engine::testing::PressKey(runtime, KeyCode::Escape);
    EXPECT_EQ(presses, 0) << "B still blocks";

    // One release by B is enough although B blocked twice: sources are kept as a set and not
    // counted.
    BackButtonHandler::BlockBackButton(false, &b);
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Log, "[BackButtonHandler] BlockBackButton: False, B"));
    // This frame gives a stored press the chance to come out late, so the zero below means
    // something.
    runtime.StepFrames(1);
    EXPECT_EQ(presses, 0) << "a press while blocked is not remembered";
    engine::testing::PressKey(runtime, KeyCode::Escape);
    EXPECT_EQ(presses, 1);
}

TEST_F(BackKey, BlockingWithoutAHandlerOrASourceChangesNothing) {
    BooleanStateRequests::Context a("A");
    // There is no handler to hold this block, so it ends in a warning and must not reach a handler
    // made later.
    BackButtonHandler::BlockBackButton(true, &a);
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Warning, "[BackButtonHandler] BlockBackButton: No handler"));

    MakeHandler();
    Listen();
    // The cast picks the overload for engine objects, since a bare null pointer would not say
    // which kind of source is meant. The request is logged with an empty name and then refused.
    BackButtonHandler::BlockBackButton(true, static_cast<const engine::Object*>(nullptr));
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Log, "[BackButtonHandler] BlockBackButton: True, "));
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "[BooleanStateRequests] Can not add request with null source!"));
    engine::testing::PressKey(runtime, KeyCode::Escape);
    EXPECT_EQ(presses, 1) << "the block before the handler existed and the sourceless one are both gone";
}

TEST_F(BackKey, ASecondHandlerRemovesItsOwnComponentAndLeavesTheFirst) {
    BackButtonHandler* first = MakeHandler("First");
    auto* second = MakeHandler("Second");
    // References are taken at once because the duplicate is going to be destroyed. They turn empty
    // when their target dies, whereas the raw pointer could no longer be used.
    engine::Ref<BackButtonHandler> secondRef(second);
    engine::Ref<engine::SceneObject> secondObject(&second->sceneObject());
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "[BackButtonHandler] Instance already exists"));
    Listen();
    engine::testing::PressKey(runtime, KeyCode::Escape);
    EXPECT_EQ(presses, 1) << "only one handler reads the key";
    EXPECT_FALSE(secondRef) << "the duplicate component is destroyed";
    EXPECT_TRUE(secondObject) << "its object stays";
    EXPECT_EQ(BackButtonHandler::_pInstance(), first);

    BooleanStateRequests::Context a("A");
    BackButtonHandler::BlockBackButton(true, &a);
    // Immediate destruction clears the instance without waiting for a frame, so the next line can
    // check it and a new handler can take its place.
    engine::DestroyImmediate(first);
    EXPECT_EQ(BackButtonHandler::_pInstance(), nullptr);
    MakeHandler("Third");
    engine::testing::PressKey(runtime, KeyCode::Escape);
    // The listener added before is still subscribed, so the count goes on from 1.
    EXPECT_EQ(presses, 2) << "blocks are lost with their handler; a new one starts unblocked";
}

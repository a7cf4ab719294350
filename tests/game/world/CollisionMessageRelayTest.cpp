/*
 * Moves a visitor in and out of a zone and checks which messages the zone's relay sends, under
 * which names and to whom. The relay turns physics events into calls by method name, offered first
 * to its own object and then to those above it. Listener writes down each call it gets along with
 * its own object's name, so the recorded text shows both receiver and visitor. The names are
 * settings of the relay and are filled in by each test before the visitor moves.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/CollisionMessageRelay.h"

namespace relaytest {

// Hears the relayed messages by their registered names and notes who sent them where.
class Listener : public engine::Behaviour {
public:
    std::vector<std::string> heard;
    void Came(engine::Ref<engine::SceneObject> other) { heard.push_back(sceneObject().name() + " came:" + Name(other)); }
    void Stayed(engine::Ref<engine::SceneObject> other) { heard.push_back(sceneObject().name() + " stayed:" + Name(other)); }
    void Left(engine::Ref<engine::SceneObject> other) { heard.push_back(sceneObject().name() + " left:" + Name(other)); }
    // Hands over the record and empties it, so each check sees only what was heard since the
    // previous one.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

private:
    // An empty reference becomes a question mark, so a message without its visitor shows up as a
    // text mismatch.
    static std::string Name(const engine::Ref<engine::SceneObject>& other) { return other ? other->name() : "?"; }
};

}  // namespace relaytest

// The relay reaches these methods through the strings registered here, so the names the tests put
// in onEnter, onStay and onExit must match them exactly.
ISLE_REGISTER_TYPE(relaytest::Listener, "Tests.RelayListener") {
    using relaytest::Listener;
    type.Base<engine::Behaviour>()
        .Method("Came", &Listener::Came)
        .Method("Stayed", &Listener::Stayed)
        .Method("Left", &Listener::Left);
}

namespace {

using relaytest::Listener;

constexpr double kStep = 0.02;

class CollisionMessageRelayTest : public engine::testing::RuntimeTest {
protected:
    // Owner > Middle > Zone: the zone carries the trigger and the relay, the owner listens.
    void SetUp() override {
        owner = engine::SceneObject::Create("Owner");
        listener = owner->AddComponent<Listener>();
        engine::SceneObject* middle = engine::SceneObject::Create("Middle");
        // Middle has no listener, so a message can reach the owner only if it passes on through an
        // object that does not handle it.
        middle->transform().SetParent(&owner->transform(), false);
        zone = engine::SceneObject::Create("Zone");
        zone->transform().SetParent(&middle->transform(), false);
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->size({2, 2, 2});
        box->isTrigger(true);
        relay = zone->AddComponent<CollisionMessageRelay>();

        visitor = engine::SceneObject::Create("Visitor");
        visitor->transform().position({6, 0, 0});
        visitor->AddComponent<engine::BoxCollider>();
        auto* body = visitor->AddComponent<engine::Rigidbody>();
        body->useGravity(false);
        // Kinematic and without gravity, the visitor stays where a test puts it, so it enters and
        // leaves only when its position is set.
        body->isKinematic(true);
        runtime.StepFrames(1, kStep);
    }

    void Step(int frames = 1) { runtime.StepFrames(frames, kStep); }

    engine::SceneObject* owner = nullptr;
    engine::SceneObject* zone = nullptr;
    engine::SceneObject* visitor = nullptr;
    Listener* listener = nullptr;
    CollisionMessageRelay* relay = nullptr;
};

TEST_F(CollisionMessageRelayTest, TriggerEventsReachTheOwnerUpTheHierarchyUnderTheirConfiguredNames) {
    relay->onEnter = "Came";
    relay->onStay = "Stayed";
    relay->onExit = "Left";
    // A listener on the relay's own object hears them too: the object itself comes first.
    auto* self = zone->AddComponent<Listener>();

    visitor->transform().position({0.5f, 0, 0});
    // Two steps give one enter and one stay: the step that reports the entry does not report a
    // stay as well.
    Step(2);
    EXPECT_EQ(self->Take(), (std::vector<std::string>{"Zone came:Visitor", "Zone stayed:Visitor"}));
    EXPECT_EQ(listener->Take(), (std::vector<std::string>{"Owner came:Visitor", "Owner stayed:Visitor"}));

    visitor->transform().position({6, 0, 0});
    Step(1);
    EXPECT_EQ(listener->Take(), (std::vector<std::string>{"Owner left:Visitor"}));
}

TEST_F(CollisionMessageRelayTest, EmptyOrUnknownNamesSendNothingAndNeedNoReceiver) {
    relay->onEnter = "";
    // An empty name turns an event off, whereas this one is a real message that no object answers;
    // both must pass without an error in the log.
    relay->onStay = "NobodyHasThis";
    relay->onExit = "Left";
    visitor->transform().position({0.5f, 0, 0});
    Step(3);
    EXPECT_TRUE(listener->Take().empty());
    for (const auto& entry : engine::Log::Captured()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;

    visitor->transform().position({6, 0, 0});
    Step(1);
    EXPECT_EQ(listener->Take(), (std::vector<std::string>{"Owner left:Visitor"}));
}

TEST_F(CollisionMessageRelayTest, SolidContactsAreRelayedToo) {
    relay->onEnter = "Came";
    relay->onExit = "Left";
    // With the trigger flag off the zone is a solid wall, so the events now come from collisions
    // and must carry the same names and the same visitor.
    zone->GetComponent<engine::BoxCollider>()->isTrigger(false);
    visitor->GetComponent<engine::Rigidbody>()->isKinematic(false);  // a moving body bumps the wall
    // The zone's box ends at x = 1, so the two touch here only because the visitor's own box
    // reaches back past that face. This is a shallow overlap, unlike the 0.5 used for the trigger.
    visitor->transform().position({1.4f, 0, 0});
    Step(1);
    EXPECT_EQ(listener->Take(), (std::vector<std::string>{"Owner came:Visitor"}));
    visitor->transform().position({6, 0, 0});
    Step(1);
    EXPECT_EQ(listener->Take(), (std::vector<std::string>{"Owner left:Visitor"}));
}

}  // namespace

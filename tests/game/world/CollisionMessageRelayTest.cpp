#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/CollisionMessageRelay.h"

namespace {

// Receives the relayed messages on an ancestor of the volume.
class RelayListener : public engine::Behaviour {
public:
    static inline std::vector<std::string> heard;
    void Came(engine::Ref<engine::SceneObject> other) { heard.push_back("came " + (other ? other->name() : std::string("?"))); }
    void Left(engine::Ref<engine::SceneObject> other) { heard.push_back("left " + (other ? other->name() : std::string("?"))); }
};

}  // namespace

ISLE_REGISTER_TYPE(RelayListener, "RelayListenerForTest") {
    type.Base<engine::Behaviour>().Method("Came", &RelayListener::Came).Method("Left", &RelayListener::Left);
}

namespace {

class CollisionMessageRelayTest : public engine::testing::RuntimeTest {};

TEST_F(CollisionMessageRelayTest, TellsTheOwnerWhoEnteredAndLeftItsVolume) {
    RelayListener::heard.clear();
    auto* owner = engine::SceneObject::Create("Owner");
    owner->AddComponent<RelayListener>();
    auto* zone = engine::SceneObject::Create("Zone");
    zone->transform().SetParent(&owner->transform(), false);
    auto* volume = zone->AddComponent<engine::BoxCollider>();
    volume->isTrigger(true);
    volume->size(engine::Vector3(2.0f, 2.0f, 2.0f));
    auto* relay = zone->AddComponent<CollisionMessageRelay>();
    relay->onEnter = "Came";
    relay->onExit = "Left";  // no stay message: nothing is sent and nothing is required

    auto* visitor = engine::SceneObject::Create("Visitor");
    visitor->transform().position(engine::Vector3(10.0f, 0.0f, 0.0f));
    visitor->AddComponent<engine::BoxCollider>();
    visitor->AddComponent<engine::Rigidbody>()->isKinematic(true);
    runtime.StepFrames(3);
    visitor->transform().position(engine::Vector3(0.0f, 0.0f, 0.0f));
    runtime.StepFrames(3);
    visitor->transform().position(engine::Vector3(10.0f, 0.0f, 0.0f));
    runtime.StepFrames(3);
    EXPECT_EQ(RelayListener::heard, (std::vector<std::string>{"came Visitor", "left Visitor"}));
}

}  // namespace

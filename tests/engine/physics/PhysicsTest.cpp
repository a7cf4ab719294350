/*
 * Checks the physics layer through its public calls: ray, sphere and overlap queries first, then
 * contact callbacks, then the motion of rigid bodies against values worked out by hand. The
 * fixture runs frames of exactly one fixed step, so a test can state what a single step does.
 * Scenes come from Box, a collider without a body, and Body, the same with a Rigidbody. Contact
 * tests attach a ContactLog, step, and compare what Take returns, which empties the log for the
 * next comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {

// Writes every contact callback it receives as "Enter:Other" etc.
class ContactLog : public Behaviour {
public:
    // Kept in order of arrival across all six callbacks, so tests can check the sequence as well
    // as the kinds.
    std::vector<std::string> events;
    Vector3 lastNormal;
    void OnTriggerEnter(Collider& other) override { events.push_back("TriggerEnter:" + other.name()); }
    void OnTriggerStay(Collider& other) override { events.push_back("TriggerStay:" + other.name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("TriggerExit:" + other.name()); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("CollisionEnter:" + c.collider->name());
        // A collision without points leaves the previous normal in place.
        if (c.contactCount() > 0) lastNormal = c.GetContact(0).normal;
    }
    void OnCollisionStay(const Collision& c) override { events.push_back("CollisionStay:" + c.collider->name()); }
    void OnCollisionExit(const Collision& c) override {
        // On exit the other collider may be null, so the name falls back to "?".
        events.push_back("CollisionExit:" + (c.collider != nullptr ? c.collider->name() : std::string("?")));
    }
    // Hands over the events and leaves the list empty, so each comparison covers the steps since
    // the last Take and a stray extra event makes it fail.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// A behaviour that overrides no contact callback.
class Quiet : public Behaviour {};
// Overrides its callbacks only through its base.
class DerivedLog : public ContactLog {};
// The body is empty on purpose: what counts is that the type overrides the callback, not what the
// override does.
class CollisionEnterOnly : public Behaviour {
public:
    void OnCollisionEnter(const Collision&) override {}
};

// On its first stay after being armed, adds a ContactLog to `target`.
class LogAdder : public Behaviour {
public:
    // While null, the behaviour listens for stays but does nothing, so a test can arm it in the
    // middle of a contact.
    SceneObject* target = nullptr;
    ContactLog* added = nullptr;
    void OnTriggerStay(Collider&) override {
        // Adds the component while contacts are being delivered, so delivery has to cope with the
        // listeners changing under it. The null check on added keeps later stays from adding more.
        if (target != nullptr && added == nullptr) added = target->AddComponent<ContactLog>();
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    engine::testing::TestRuntime runtime;
    static constexpr float kStep = 0.02f;

    void SetUp() override { runtime.StepFrames(1, kStep); }  // the first frame only starts the clocks
    /// Runs `steps` frames of one fixed step each.
    void Step(int steps = 1) { runtime.StepFrames(steps, kStep); }

    static BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0) {
        SceneObject* object = SceneObject::Create(name);
        // Set before the collider is added, so the collider starts out on its final layer.
        object->layer(layer);
        object->transform().position(position);
        auto* box = object->AddComponent<BoxCollider>();
        box->size(size);
        return box;
    }
    // A unit box with a body, which makes the results easy to work out by hand.
    static Rigidbody* Body(const std::string& name, const Vector3& position, bool gravity = true) {
        BoxCollider* box = Box(name, position, Vector3::one());
        auto* body = box->sceneObject().AddComponent<Rigidbody>();
        body->useGravity(gravity);
        // Without this, damping would eat into the spin that the torque test computes.
        body->angularDrag(0.0f);
        return body;
    }
};

// [SECTION] Rays and overlaps ----------------------------------------------------------------

TEST_F(PhysicsTest, RaycastReportsTheNearestColliderWithPointNormalAndDistance) {
    Box("Near", {0, 0, 5}, {2, 2, 2});
    Box("Far", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    // The near box is centred at 5 with half size 1, so its face is at 4. The same number explains
    // why a ray of length 3.9 misses further down.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform, &hit.collider->transform());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.9f));
    // A zero direction can't be normalised; the query must answer false and not produce a hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero(), hit));
}

TEST_F(PhysicsTest, RaycastSkipsLayersOutsideTheMaskAndIgnoreRaycastByDefault) {
    LayerMask::SetLayerName(8, "Walls");
    Box("Wall", {0, 0, 5}, {2, 2, 2}, 8);
    Box("Hidden", {0, 0, 3}, {1, 1, 1}, 2);  // "Ignore Raycast"
    Box("Target", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Wall");
    // An explicit mask replaces the default one. Inverting Walls leaves layer 2 in, so the box
    // that the default ray skipped is now the nearest hit.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, ~LayerMask::GetMask({"Walls"})));
    EXPECT_EQ(hit.collider->name(), "Hidden");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, LayerMask::GetMask({"Default"})));
    EXPECT_EQ(hit.collider->name(), "Target");
    EXPECT_EQ(LayerMask::NameToLayer("Walls"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    // GetMask leaves unknown names out, although NameToLayer gives -1 for them, so the result is 1
    // + 32 = 33.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Nowhere"}), (1 << 0) | (1 << 5));
}

TEST_F(PhysicsTest, RaycastReportsTriggersOnlyWhenAsked) {
    BoxCollider* zone = Box("Zone", {0, 0, 3}, {1, 1, 1});
    zone->isTrigger(true);
    Box("Solid", {0, 0, 6}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->name(), "Zone");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->name(), "Solid");
    // Sets the answer for calls that don't say how to treat triggers. The two calls above name it
    // themselves and don't depend on this.
    Physics::queriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Solid");
}

TEST_F(PhysicsTest, RayStartingInsideAColliderDoesNotReportIt) {
    // Spans -2 to 2 on each axis, so the ray begins at its centre. RaycastAll has to skip it as
    // well.
    Box("Around", {0, 0, 0}, {4, 4, 4});
    Box("Ahead", {0, 0, 8}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Ahead");
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
}

TEST_F(PhysicsTest, RaycastAllListsEachColliderOnceNearestFirst) {
    // Made out of order, so a correct result can't come from the order of creation.
    Box("C", {0, 0, 9}, {1, 1, 1});
    Box("A", {0, 0, 3}, {1, 1, 1});
    Box("B", {0, 0, 6}, {1, 1, 1});
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "A");
    EXPECT_EQ(hits[1].collider->name(), "B");
    EXPECT_EQ(hits[2].collider->name(), "C");
}

TEST_F(PhysicsTest, RaysHitMeshFacesFromTheFrontOnly) {
    SceneObject* object = SceneObject::Create("Ground");
    auto* mesh = object->AddComponent<MeshCollider>();
    // A 10 x 10 quad at y = 0, clockwise seen from above.
    mesh->SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 3, 1}, Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // A mesh hit also names the triangle it struck.
    EXPECT_GE(hit.triangleIndex, 0);
    // From below the ray meets the backs of the same triangles and goes through.
    EXPECT_FALSE(Physics::Raycast({1, -3, 1}, Vector3::up(), hit));
}

TEST_F(PhysicsTest, MeshColliderTakesTheTrianglesOfAMesh) {
    SceneObject* ground = SceneObject::Create("Plane");
    ground->transform().position({0, 2, 0});
    auto* mesh = ground->AddComponent<MeshCollider>();
    mesh->sharedMesh(Primitives::GetMesh(PrimitiveType::Plane));  // 10 x 10, facing up
    EXPECT_EQ(mesh->vertices().size(), Primitives::GetMesh(PrimitiveType::Plane)->vertices().size());
    RaycastHit hit;
    // The plane reaches 5 units from its centre, so x = 4, z = -4 is still on it while x = 6 below
    // is not.
    ASSERT_TRUE(Physics::Raycast({4, 5, -4}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({6, 5, 0}, Vector3::down(), hit));  // past its edge
    // Taking the mesh away must empty the shape too, or the same ray would go on hitting the old
    // triangles.
    mesh->sharedMesh(nullptr);
    EXPECT_FALSE(Physics::Raycast({4, 5, -4}, Vector3::down(), hit));
}

TEST_F(PhysicsTest, MeshWithBrokenTriangleListIsDroppedWithAnError) {
    auto* mesh = SceneObject::Create("Broken")->AddComponent<MeshCollider>();
    // Three vertices allow the indices 0 to 2, so 7 is out of range. The whole list is dropped,
    // but the component stays.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
    EXPECT_TRUE(Log::HasCaptured(LogType::Error,
                                 "[MeshCollider] SetMesh: triangle list of 'Broken' is not a list of vertex triples; mesh dropped"));
    EXPECT_TRUE(mesh->triangles().empty());
}

TEST_F(PhysicsTest, SphereCastSkipsWhatItStartsInAndOverlapSphereFindsTouchingColliders) {
    SceneObject* ball = SceneObject::Create("Ball");
    ball->AddComponent<SphereCollider>()->radius(1.0f);
    Box("Block", {0, 0, 6}, {2, 2, 2});
    SceneObject* pole = SceneObject::Create("Pole");
    pole->transform().position({3, 0, 0});
    pole->AddComponent<CapsuleCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Block");
    // The block's face is at z = 5. The distance is how far the sphere's centre travels, so it
    // stops its radius of 0.5 short, at 4.5. The ball it starts in is passed over.
    EXPECT_NEAR(hit.distance, 4.5f, 2e-2f);

    // Sorted, because the order in which overlaps are listed isn't what is being tested.
    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> result;
        for (Collider* c : colliders) result.push_back(c->name());
        std::sort(result.begin(), result.end());
        return result;
    };
    // The ball's surface is 0.8 from the probe's centre, so a radius of 0.9 reaches it and 0.5
    // does not.
    EXPECT_EQ(names(Physics::OverlapSphere({1.8f, 0, 0}, 0.9f)), (std::vector<std::string>{"Ball", "Pole"}));
    EXPECT_EQ(names(Physics::OverlapSphere({1.8f, 0, 0}, 0.5f)), (std::vector<std::string>{}));
    // The probe lies wholly inside the block without touching a face; solid shapes count their
    // inside.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 6}, 0.1f)), (std::vector<std::string>{"Block"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 10, 0}, 1.0f).empty());
    // The mask holds layer 3 alone, while these objects are on layer 0.
    EXPECT_TRUE(Physics::OverlapSphere({1.8f, 0, 0}, 0.9f, 1 << 3).empty());
}

TEST_F(PhysicsTest, QueriesSeeMovedCollidersAfterTheStepOrASync) {
    BoxCollider* box = Box("Mover", {0, 0, 5}, {1, 1, 1});
    box->transform().position({0, 0, 20});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);  // not synced yet
    // Brings moved transforms into the physics world without a step: the face is now at 20 - 0.5 =
    // 19.5.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    // Switching off takes effect at once, with no sync or step, and leaves the bounds empty.
    box->enabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(box->bounds().size(), Vector3::zero());
}

// Unmoved colliders are skipped at the sync; one whose ancestor moved, or whose layer changed
// without a move, must still be brought up to date.
TEST_F(PhysicsTest, SyncCatchesAncestorMovesAndLayerChangesOfStillColliders) {
    SceneObject* parent = SceneObject::Create("Parent");
    BoxCollider* box = Box("Child", {0, 0, 5}, {1, 1, 1});
    box->transform().SetParent(&parent->transform(), true);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    Step(3);  // still: nothing to push
    // The child's own local position isn't written, so a check that looked at that alone would
    // miss the move. The child ends at 10 + 5, and its face at 14.5.
    parent->transform().position({0, 0, 10});
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f) << "moving only the parent moves the collider";

    const int ignored = LayerMask::NameToLayer("Ignore Raycast");
    // The pose stays the same, so the layer has to be compared separately when unmoved colliders
    // are skipped.
    box->sceneObject().layer(ignored);
    Step();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "a layer change of a still collider is seen";
}

TEST_F(PhysicsTest, BoundsFollowSizeCentreAndScale) {
    BoxCollider* box = Box("Crate", {10, 0, 0}, {2, 4, 6});
    box->center({0, 1, 0});
    box->transform().localScale({2, 1, 1});
    // Read without a step in between, so the bounds must follow the present transform and shape.
    // Width is 2 * 2 = 4, and the local centre offset of 1 raises the middle to y = 1.
    const Bounds b = box->bounds();
    EXPECT_NEAR(b.center().x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.center().y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size().x, 4.0f, 1e-3f);
    EXPECT_NEAR(b.size().y, 4.0f, 1e-3f);
    EXPECT_NEAR(b.size().z, 6.0f, 1e-3f);
}

// [SECTION] Contacts -------------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerReportsEnterStayAndExitOnBothSidesStepByStep) {
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger(true);
    auto* zoneLog = zone->sceneObject().AddComponent<ContactLog>();
    Rigidbody* mover = Body("Mover", {5, 0, 0}, false);
    mover->isKinematic(true);
    auto* moverLog = mover->sceneObject().AddComponent<ContactLog>();

    Step();
    EXPECT_TRUE(zoneLog->Take().empty());
    mover->transform().position({0.5f, 0, 0});
    // The first of the two steps reports the enter and the second the first stay, so one pair
    // doesn't get both in one step.
    Step(2);
    EXPECT_EQ(zoneLog->Take(), (std::vector<std::string>{"TriggerEnter:Mover", "TriggerStay:Mover"}));
    EXPECT_EQ(moverLog->Take(), (std::vector<std::string>{"TriggerEnter:Zone", "TriggerStay:Zone"}));
    Step(2);
    EXPECT_EQ(zoneLog->Take(), (std::vector<std::string>{"TriggerStay:Mover", "TriggerStay:Mover"}));
    EXPECT_EQ(moverLog->Take(), (std::vector<std::string>{"TriggerStay:Zone", "TriggerStay:Zone"}));
    mover->transform().position({5, 0, 0});
    Step();  // a kinematic body is moved before the step looks for contacts
    EXPECT_EQ(zoneLog->Take(), (std::vector<std::string>{"TriggerExit:Mover"}));
    EXPECT_EQ(moverLog->Take(), (std::vector<std::string>{"TriggerExit:Zone"}));
    // The exit comes once; steps spent apart add nothing.
    Step(2);
    EXPECT_TRUE(zoneLog->Take().empty());
}

// A rescaled trigger keeps its contacts: growing reaches the body, wobbling while it covers
// the body only stays, shrinking away ends it; queries see each new size.
TEST_F(PhysicsTest, RescalingATriggerEveryStepKeepsItsContactsAndQueries) {
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger(true);
    auto* log = zone->sceneObject().AddComponent<ContactLog>();
    Rigidbody* mover = Body("Mover", {3, 0, 0}, false);
    mover->isKinematic(true);
    Step(2);
    EXPECT_TRUE(log->Take().empty());
    // Scaling the 2-unit box by 4 gives a half size of 4, which covers the mover from 2.5 to 3.5.
    zone->transform().localScale({4, 4, 4});
    Step(2);
    EXPECT_EQ(log->Take(), (std::vector<std::string>{"TriggerEnter:Mover", "TriggerStay:Mover"}));
    // Even at 3.8 the zone reaches past the mover's far face at 3.5, so each step must give a stay
    // and not an exit followed by a new enter.
    for (float s : {4.2f, 3.8f, 4.1f}) {
        zone->transform().localScale({s, s, s});
        Step();
        EXPECT_EQ(log->Take(), (std::vector<std::string>{"TriggerStay:Mover"})) << s;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit, 100.0f, ~0, QueryTriggerInteraction::Collide));
    // The ray starts at -10 and the face is at -4.1 after the last scale, so the query sees the
    // new size and not an earlier one.
    EXPECT_NEAR(hit.distance, 10.0f - 4.1f, 1e-3f);
    zone->transform().localScale({1, 1, 1});
    Step();
    EXPECT_EQ(log->Take(), (std::vector<std::string>{"TriggerExit:Mover"}));
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit, 100.0f, ~0, QueryTriggerInteraction::Collide));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
}

// A guest's trigger capsule (riding a kinematic body) walks straight through another's, 6.4 cm
// a step: the pair stays while the shapes meet and ends at the first step they are apart.
// Contact points kept from before the two axes crossed must not hold it on for more steps.
TEST_F(PhysicsTest, TriggerPairEndsAtTheStepTheShapesPart) {
    auto capsule = [](const std::string& name, const Vector3& at) {
        SceneObject* object = SceneObject::Create(name);
        object->transform().position(at);
        auto* shape = object->AddComponent<CapsuleCollider>();
        shape->radius(0.4f);
        shape->height(4.4f);
        shape->isTrigger(true);
        return shape;
    };
    auto* log = capsule("Still", {0, 2.2f, 0})->sceneObject().AddComponent<ContactLog>();
    CapsuleCollider* walker = capsule("Walker", {-0.6f, 2.2f, 0});
    // Gives the pair a body on one side; two colliders without one report nothing to each other.
    walker->sceneObject().AddComponent<Rigidbody>()->isKinematic(true);
    Step();
    EXPECT_EQ(log->Take(), (std::vector<std::string>{"TriggerEnter:Walker"}));
    for (int step = 1; step <= 30; ++step) {
        // The walker starts 0.6 to the left and passes the other axis between steps 9 and 10. At
        // step 21 it is at 0.744 and still touches; at step 22 it is at 0.808, past the two radii
        // of 0.4 together, so that step must give the exit.
        const float x = -0.6f + 0.064f * static_cast<float>(step);
        walker->transform().position({x, 2.2f, 0});
        Step();
        const bool touching = std::fabs(x) <= 0.8f;
        EXPECT_EQ(log->Take(), (std::vector<std::string>{touching ? "TriggerStay:Walker" : "TriggerExit:Walker"})) << "x = " << x;
        // Stops at the first step apart, so the steps after the loop show that the exit isn't
        // repeated.
        if (!touching) break;
    }
    Step(3);
    EXPECT_TRUE(log->Take().empty());
}

// A trigger riding a body over a mesh floor shrinks clear of it: the pair ends at the next step,
// though the mesh's triangles are tested by Bullet's own algorithm, which keeps points.
TEST_F(PhysicsTest, ATriggerShrinkingOffAMeshEndsItsContact) {
    SceneObject* ground = SceneObject::Create("Floor");
    ground->AddComponent<MeshCollider>()->sharedMesh(Primitives::GetMesh(PrimitiveType::Plane));
    SceneObject* ball = SceneObject::Create("Ball");
    ball->transform().position({1, 0.7f, 1});
    ball->AddComponent<SphereCollider>()->isTrigger(true);  // radius 0.5
    ball->AddComponent<Rigidbody>()->isKinematic(true);
    auto* log = ball->AddComponent<ContactLog>();
    // The centre stays 0.7 above the floor while the radius goes from 1.0 to 0.8 and then to 0.5.
    // The first two reach the floor and the last clears it by 0.2.
    ball->transform().localScale({2, 2, 2});
    Step();
    EXPECT_EQ(log->Take(), (std::vector<std::string>{"TriggerEnter:Floor"}));
    ball->transform().localScale({1.6f, 1.6f, 1.6f});
    Step();
    EXPECT_EQ(log->Take(), (std::vector<std::string>{"TriggerStay:Floor"}));
    ball->transform().localScale({1, 1, 1});
    Step();
    EXPECT_EQ(log->Take(), (std::vector<std::string>{"TriggerExit:Floor"}));
}

// A body of two colliders enters a trigger with one of them: the trigger names that one.
TEST_F(PhysicsTest, ATriggerNamesThePartOfABodyThatEntersIt) {
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger(true);
    auto* log = zone->sceneObject().AddComponent<ContactLog>();
    SceneObject* cart = SceneObject::Create("Cart");
    cart->transform().position({3, 0, 0});
    cart->AddComponent<Rigidbody>()->isKinematic(true);
    // Both parts are children without a body of their own, so they belong to the cart's. With the
    // cart at x = 3, Front reaches in to 1.1, just clear of the zone's face at 1.
    for (const auto& [name, x] : {std::pair<const char*, float>{"Front", -1.5f}, {"Back", 1.5f}}) {
        SceneObject* part = SceneObject::Create(name);
        part->SetParent(cart);
        part->transform().localPosition({x, 0, 0});
        part->AddComponent<SphereCollider>()->radius(0.4f);
    }
    Step();
    EXPECT_TRUE(log->Take().empty());
    cart->transform().position({2.2f, 0, 0});  // the front reaches 0.3 into the zone
    Step();
    // Front's centre is now at 0.7, while Back at 3.7 is still well outside. The event carries the
    // collider's name and not that of the cart with the body.
    EXPECT_EQ(log->Take(), (std::vector<std::string>{"TriggerEnter:Front"}));
}

// Static colliders that moved or changed size are looked after for a while afterwards; one
// that goes meanwhile (destroyed, disabled) leaves no trace, and the others keep reporting.
TEST_F(PhysicsTest, StaticCollidersGoingWhileSettlingLeaveTheOthersWorking) {
    BoxCollider* doomed = Box("Doomed", {0, 0, 0}, {2, 2, 2});
    BoxCollider* paused = Box("Paused", {10, 0, 0}, {2, 2, 2});
    BoxCollider* zone = Box("Zone", {20, 0, 0}, {2, 2, 2});
    for (BoxCollider* box : {doomed, paused, zone}) box->isTrigger(true);
    auto* log = zone->sceneObject().AddComponent<ContactLog>();
    Rigidbody* mover = Body("Mover", {20, 5, 0}, false);
    mover->isKinematic(true);
    Step();
    // Changes all three in the same step, so they are being looked after together when one is
    // destroyed and another is switched off below.
    for (BoxCollider* box : {doomed, paused, zone}) box->transform().localScale({1.5f, 1.5f, 1.5f});
    Step();
    DestroyImmediate(&doomed->sceneObject());
    paused->enabled(false);
    Step(2);
    // The mover now spans y = 1 to 2, and the zone, scaled by 1.5, reaches up to 1.5, so they
    // overlap.
    mover->transform().position({20, 1.5f, 0});
    Step();
    EXPECT_EQ(log->Take(), (std::vector<std::string>{"TriggerEnter:Mover"}));
    paused->enabled(true);
    Step(30);
    mover->transform().position({20, 5, 0});
    Step();
    // Many stays came before this, so the test compares the last event alone.
    EXPECT_EQ(log->Take().back(), "TriggerExit:Mover");
}

TEST_F(PhysicsTest, StaticCollidersInsideATriggerReportNothing) {
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger(true);
    auto* log = zone->sceneObject().AddComponent<ContactLog>();
    Box("Rock", {0, 0, 0}, {1, 1, 1});
    Step(3);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsContactsWhileDestroyingEndsThemSilently) {
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger(true);
    auto* log = zone->sceneObject().AddComponent<ContactLog>();
    Rigidbody* mover = Body("Mover", {0, 0, 0}, false);
    mover->isKinematic(true);
    Step(2);
    log->Take();
    // Switching a collider off gives the other side a normal exit at the next step, and switching
    // it on again starts with a fresh enter.
    mover->sceneObject().GetComponent<BoxCollider>()->enabled(false);
    Step();
    EXPECT_EQ(log->Take(), (std::vector<std::string>{"TriggerExit:Mover"}));
    mover->sceneObject().GetComponent<BoxCollider>()->enabled(true);
    Step(2);
    EXPECT_EQ(log->Take(), (std::vector<std::string>{"TriggerEnter:Mover", "TriggerStay:Mover"}));
    // Destroying the object produces no exit, so a listener that counts what is inside it can't
    // rely on getting an exit for each enter.
    DestroyImmediate(&mover->sceneObject());
    Step(2);
    EXPECT_TRUE(log->Take().empty());
}

// Who hears a collider's contacts is remembered between steps; any change to the components
// of its object or its body's object is seen at the next event, even one that keeps the count
// of components (a plain component swapped for a listener).
TEST_F(PhysicsTest, ContactListenersFollowComponentChangesMidContact) {
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger(true);
    // Takes up a component slot, so that it can be swapped for a listener below without changing
    // the count.
    auto* filler = zone->sceneObject().AddComponent<MeshFilter>();
    SceneObject* cart = SceneObject::Create("Cart");
    cart->transform().position({0.5f, 0, 0});
    cart->AddComponent<Rigidbody>()->isKinematic(true);
    SceneObject* bumper = SceneObject::Create("Bumper");
    bumper->SetParent(cart);
    bumper->transform().localPosition({0, 0, 0.2f});
    // The collider is on the child and the body on the cart. Events name the bumper but are also
    // delivered to the cart's listeners.
    bumper->AddComponent<BoxCollider>();
    Step(2);  // touching, and nobody listens

    // One component goes and one comes before the next step, so a cache that compared counts alone
    // would go on believing that nobody listens here.
    DestroyImmediate(filler);
    auto* zoneLog = zone->sceneObject().AddComponent<ContactLog>();
    auto* cartLog = cart->AddComponent<ContactLog>();
    cart->transform().position({6, 0, 0});
    Step();
    EXPECT_EQ(zoneLog->Take(), (std::vector<std::string>{"TriggerExit:Bumper"}));
    EXPECT_EQ(cartLog->Take(), (std::vector<std::string>{"TriggerExit:Zone"}));

    // The second swap is listener for listener. The remembered list must not keep the destroyed
    // one, or the next event would go to a dead object.
    DestroyImmediate(zoneLog);
    auto* lateLog = zone->sceneObject().AddComponent<ContactLog>();
    DestroyImmediate(cartLog);
    cart->transform().position({0.5f, 0, 0});
    Step();
    EXPECT_EQ(lateLog->Take(), (std::vector<std::string>{"TriggerEnter:Bumper"}));
}

TEST_F(PhysicsTest, ContactCallbacksNameWhatABehavioursTypeOverrides) {
    SceneObject* object = SceneObject::Create("Listener");
    const std::uint8_t all = kHearsTriggerEnter | kHearsTriggerStay | kHearsTriggerExit | kHearsCollisionEnter |
                             kHearsCollisionStay | kHearsCollisionExit;
    const struct {
        const char* what;
        Behaviour* behaviour;
        std::uint8_t expected;
    } cases[] = {
        {"none", object->AddComponent<Quiet>(), 0},
        {"all", object->AddComponent<ContactLog>(), all},
        {"through a base", object->AddComponent<DerivedLog>(), all},
        {"one", object->AddComponent<CollisionEnterOnly>(), kHearsCollisionEnter},
        {"trigger stay", object->AddComponent<LogAdder>(), kHearsTriggerStay},
    };
    // All five sit on one object, so each mask has to describe its own behaviour and not the
    // object as a whole.
    for (const auto& c : cases) EXPECT_EQ(c.behaviour->contactCallbacks(), c.expected) << c.what;
}

// Stays that the behaviours on both sides would ignore are not delivered; a listener that
// comes later, beside them or from an earlier callback of the same step, hears them at once.
TEST_F(PhysicsTest, StaysReachListenersAddedBesideBehavioursThatIgnoreThem) {
    BoxCollider* first = Box("First", {0, 0, 0}, {2, 2, 2});
    first->isTrigger(true);
    auto* adder = first->sceneObject().AddComponent<LogAdder>();
    Rigidbody* mover = Body("Mover", {0.5f, 0, 0}, false);
    mover->isKinematic(true);
    mover->sceneObject().AddComponent<Quiet>();
    Step(2);
    // Spans x = 0.5 to 1.5 and so overlaps the mover, which spans 0 to 1. First and Second also
    // overlap, but neither has a body, so they report nothing to each other.
    BoxCollider* second = Box("Second", {1, 0, 0}, {1, 1, 1});  // made later: its stays come after
    second->isTrigger(true);
    second->sceneObject().AddComponent<Quiet>();
    Step(3);

    auto* beside = second->sceneObject().AddComponent<ContactLog>();
    Step();
    EXPECT_EQ(beside->Take(), (std::vector<std::string>{"TriggerStay:Mover"}));
    // With the listener gone both sides ignore stays again, so the next part starts from the state
    // in which delivery is skipped.
    DestroyImmediate(beside);
    Step(2);

    // Arms the adder: at the next stay with First it puts a log on the mover while that stay is
    // still being delivered.
    adder->target = &mover->sceneObject();
    Step();
    ASSERT_NE(adder->added, nullptr);
    // Added during First's stay, it hears that stay's other side and the stay with Second,
    // which follows in the same step.
    EXPECT_EQ(adder->added->Take(), (std::vector<std::string>{"TriggerStay:First", "TriggerStay:Second"}));
    // An ordinary step gives the same two events, so joining in mid-delivery neither doubled nor
    // lost one.
    Step();
    EXPECT_EQ(adder->added->Take(), (std::vector<std::string>{"TriggerStay:First", "TriggerStay:Second"}));
}

// A pair whose sides keep still keeps its last answer; a change of size, centre or turn alone
// (no move) is measured again at the next step.
TEST_F(PhysicsTest, AStillTriggerPairIsMeasuredAgainWhenAShapeChanges) {
    SceneObject* zoneObject = SceneObject::Create("Zone");
    auto* zone = zoneObject->AddComponent<SphereCollider>();
    zone->radius(1.0f);
    zone->isTrigger(true);
    auto* log = zoneObject->AddComponent<ContactLog>();
    Rigidbody* mover = Body("Mover", {1.6f, 0, 0}, false);  // its box's face 0.1 clear of the sphere
    mover->isKinematic(true);
    Step(3);
    EXPECT_TRUE(log->Take().empty());

    const std::vector<std::string> enter{"TriggerEnter:Mover"}, stay{"TriggerStay:Mover"}, exit{"TriggerExit:Mover"};
    // The steps are a sequence and not independent cases: each starts from the shape and turn that
    // the one before left. The lambdas capture nothing, so they convert to the plain function
    // pointer.
    const struct {
        const char* what;
        void (*change)(SphereCollider&, Rigidbody&);
        std::vector<std::string> expected;
    } steps[] = {
        {"grown", [](SphereCollider& z, Rigidbody&) { z.radius(1.2f); }, enter},
        {"still", [](SphereCollider&, Rigidbody&) {}, stay},
        {"shrunk", [](SphereCollider& z, Rigidbody&) { z.radius(1.0f); }, exit},
        {"still apart", [](SphereCollider&, Rigidbody&) {}, {}},
        {"centre moved", [](SphereCollider& z, Rigidbody&) { z.center({0.3f, 0, 0}); }, enter},
        {"centre back", [](SphereCollider& z, Rigidbody&) { z.center({0, 0, 0}); }, exit},
        {"turned a corner in",
         [](SphereCollider&, Rigidbody& m) { m.transform().rotation(Quaternion::Euler(0, 45, 0)); }, enter},
        {"still turned", [](SphereCollider&, Rigidbody&) {}, stay},
        {"turned back", [](SphereCollider&, Rigidbody& m) { m.transform().rotation(Quaternion::identity()); }, exit},
    };
    // The mover's face is at x = 1.1. Radius 1.2 or a centre shifted by 0.3 (reaching 1.3) gets
    // there. Turned by 45 degrees, the box puts a corner at 1.6 - 0.707 = 0.893, inside the radius
    // of 1.
    for (const auto& s : steps) {
        s.change(*zone, *mover);
        Step();
        EXPECT_EQ(log->Take(), s.expected) << s.what;
    }
}

// Colliders of one kind and size share a shape while any holds it; through many made and let
// go (the table sweeps out the expired now and then), each size asked for gets its own.
TEST_F(PhysicsTest, PrimitiveShapesAreSharedBySizeThroughManyMadeAndDropped) {
    using detail::PrimitiveKind;
    using detail::SharedPrimitive;
    std::vector<std::shared_ptr<btCollisionShape>> held;
    // Later rounds ask again for sizes that have been dropped, so an expired entry must be
    // replaced and not handed out.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 300; ++i) {
            const float radius = 0.01f * static_cast<float>(i + 1);
            auto shape = SharedPrimitive(PrimitiveKind::Sphere, {radius, 0, 0});
            // Compared exactly: a shape made for a neighbouring size would be off by about 0.01,
            // and a collider must not receive that.
            ASSERT_EQ(static_cast<btSphereShape&>(*shape).getRadius(), radius) << round << " " << i;
            // Holding the pointer keeps that shape alive. The other nine in ten lose their last
            // owner at the end of the iteration and leave expired entries behind.
            if (i % 10 == 0) held.push_back(shape);  // a tenth stays in use
        }
        for (int i = 0; i < 300; i += 10) {
            const float radius = 0.01f * static_cast<float>(i + 1);
            // Shape i was stored at index i / 10, and while it is held, asking for its size again
            // must return the same object.
            EXPECT_EQ(SharedPrimitive(PrimitiveKind::Sphere, {radius, 0, 0}), held[static_cast<std::size_t>(i / 10)]) << i;
        }
        // held[1] is the sphere of radius 0.11. A box with the same number in its size must be
        // another object, so the kind is part of what is looked up.
        EXPECT_NE(SharedPrimitive(PrimitiveKind::Box, {0.11f, 0.11f, 0.11f}), held[1]);
        held.clear();
    }
}

TEST_F(PhysicsTest, FallingBoxCollidesWithTheFloorAndRestsOnIt) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* box = Body("Box", {0, 2, 0});
    auto* log = box->sceneObject().AddComponent<ContactLog>();
    Step(100);
    // Half the box's height of 1 above a floor whose top is at 0; two seconds leave time to land
    // and settle.
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
    ASSERT_FALSE(log->events.empty());
    EXPECT_EQ(log->events.front(), "CollisionEnter:Floor");
    EXPECT_EQ(log->events.back(), "CollisionStay:Floor");
    EXPECT_NEAR(log->lastNormal.y, 1.0f, 1e-3f);  // points at the box
    // Lifts the box clear through its transform, so the contact must end without a bounce or a
    // push.
    box->transform().position({0, 10, 0});
    Step(2);
    EXPECT_EQ(log->events.back(), "CollisionExit:Floor");
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughEachOther) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, 9);
    Rigidbody* box = Body("Box", {0, 1, 0});
    // The layer changes after the collider exists, and the ignored pair must hold for it all the
    // same.
    box->sceneObject().layer(8);
    Physics::IgnoreLayerCollision(8, 9);
    // Asked in the opposite order from how it was set: the pair has no first and second side.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Step(50);
    // Fifty steps fall about 5 units, from 1 to about -4. Stopped by the floor, the box would rest
    // at 0.5.
    EXPECT_LT(box->transform().position().y, -2.0f);
    Physics::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
}

// [SECTION] Rigid bodies ---------------------------------------------------------------------

TEST_F(PhysicsTest, GravityIntegratesVelocityThenPosition) {
    Rigidbody* body = Body("Ball", {0, 100, 0});
    constexpr int kSteps = 10;
    Step(kSteps);
    const float g = -9.81f;
    // Ten steps of 0.02 seconds give a speed of -1.962. The sum 1 + ... + 10 = 55 gives a drop of
    // about 0.216; updating position before velocity would use 45 and miss the tolerance.
    EXPECT_NEAR(body->velocity().y, g * kStep * kSteps, 1e-4f);
    // Semi-implicit Euler: y = y0 + g dt^2 (1 + 2 + ... + n).
    EXPECT_NEAR(body->transform().position().y, 100.0f + g * kStep * kStep * (kSteps * (kSteps + 1) / 2), 1e-3f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsHandComputed) {
    struct Row {
        ForceMode mode;
        float expectedSpeed;  // after one 0.02 s step, pushing 10 along x on a 2 kg body
    };
    // Force: F/m dt; Acceleration: a dt; Impulse: J/m; VelocityChange: as given.
    const Row rows[] = {{ForceMode::Force, 10.0f / 2.0f * kStep},
                        {ForceMode::Acceleration, 10.0f * kStep},
                        {ForceMode::Impulse, 10.0f / 2.0f},
                        {ForceMode::VelocityChange, 10.0f}};
    for (const Row& row : rows) {
        Rigidbody* body = Body("Body", {0, 0, 0}, false);
        body->mass(2.0f);
        const float x0 = body->transform().position().x;
        body->AddForce({10, 0, 0}, row.mode);
        Step();
        EXPECT_NEAR(body->velocity().x, row.expectedSpeed, 1e-4f) << static_cast<int>(row.mode);
        // The distance uses the new speed in the same step: Force gives 0.1 units a second and so
        // 0.002 units.
        EXPECT_NEAR(body->transform().position().x - x0, row.expectedSpeed * kStep, 1e-5f) << static_cast<int>(row.mode);
        Step();  // a force lasts one step; the speed stays
        EXPECT_NEAR(body->velocity().x, row.expectedSpeed, 1e-4f) << static_cast<int>(row.mode);
        // The next row creates its body at the same spot, and one left there would collide with
        // it.
        DestroyImmediate(&body->sceneObject());
    }
}

TEST_F(PhysicsTest, DragScalesVelocityEachStep) {
    Rigidbody* body = Body("Body", {0, 0, 0}, false);
    body->drag(5.0f);
    body->velocity({10, 0, 0});
    Step();
    // The factor is 1 - 5 * 0.02 = 0.9, so 10 becomes 9. Exponential decay would give about 9.05
    // and fail.
    EXPECT_NEAR(body->velocity().x, 10.0f * (1.0f - 5.0f * kStep), 1e-4f);
}

TEST_F(PhysicsTest, TorqueImpulseSpinsABoxByItsInertia) {
    Rigidbody* body = Body("Cube", {0, 0, 0}, false);
    body->AddTorque({0, 1, 0}, ForceMode::Impulse);
    Step();
    // A 1 kg unit cube: I = m (1 + 1) / 12 = 1/6 about each axis.
    EXPECT_NEAR(body->angularVelocity().y, 6.0f, 1e-3f);
    // VelocityChange skips the inertia and adds its 2 to the 6 already there.
    body->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(body->angularVelocity().y, 8.0f, 1e-3f);
}

TEST_F(PhysicsTest, ExplosionPushesAwayAndFallsOffWithDistance) {
    Rigidbody* near = Body("Near", {2, 0, 0}, false);
    Rigidbody* far = Body("Far", {0, 0, 20}, false);
    near->AddExplosionForce(100.0f, Vector3::zero(), 10.0f, 0.0f, ForceMode::Impulse);
    far->AddExplosionForce(100.0f, Vector3::zero(), 10.0f, 0.0f, ForceMode::Impulse);
    Step();
    // The push falls off linearly to nothing at the radius: at distance 2 of 10, 80 percent of 100
    // is left for the 1 kg body.
    EXPECT_NEAR(near->velocity().x, 100.0f * (1.0f - 2.0f / 10.0f), 1e-3f);
    EXPECT_NEAR(near->velocity().z, 0.0f, 1e-4f);
    // Distance 20 is beyond the radius of 10, so no push may remain, not even a small one; hence
    // the exact comparison.
    EXPECT_EQ(far->velocity(), Vector3::zero());
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndMoveWhereTold) {
    Rigidbody* body = Body("Platform", {0, 0, 0});
    body->isKinematic(true);
    // Accepted but without effect while the body is kinematic; a stored impulse would show up as
    // drift in the later steps.
    body->AddForce({100, 0, 0}, ForceMode::Impulse);
    body->MovePosition({1, 2, 3});
    // The body reports its new place at once, and the transform is checked after the step.
    EXPECT_EQ(body->position(), Vector3(1, 2, 3));
    Step();
    EXPECT_EQ(body->transform().position(), Vector3(1, 2, 3));
    Step(5);
    EXPECT_EQ(body->transform().position(), Vector3(1, 2, 3));  // no gravity, no drift
}

TEST_F(PhysicsTest, ConstraintsFreezeAxesAndMovingTheTransformTeleports) {
    Rigidbody* body = Body("Body", {0, 5, 0});
    // Holds y against gravity while z stays free to move.
    body->constraints(RigidbodyConstraints::FreezePositionY);
    body->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    Step(10);
    EXPECT_NEAR(body->transform().position().y, 5.0f, 1e-5f);
    EXPECT_GT(body->transform().position().z, 0.1f);
    // Writing the transform of a moving body places it there: the step must take this position
    // over and not write its own older one back.
    body->transform().position({7, 5, 7});
    Step();
    EXPECT_NEAR(body->position().x, 7.0f, 1e-5f);
    EXPECT_NEAR(body->transform().position().x, 7.0f, 1e-5f);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheBodyAndTheirContactsReachIt) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* root = SceneObject::Create("Cart");
    root->transform().position({0, 3, 0});
    auto* body = root->AddComponent<Rigidbody>();
    auto* log = root->AddComponent<ContactLog>();
    SceneObject* wheel = SceneObject::Create("Wheel");
    wheel->SetParent(root);
    wheel->transform().localPosition({0, -1, 0});
    wheel->AddComponent<SphereCollider>();
    // The link to the parent's body exists as soon as the collider is added, before any step.
    EXPECT_EQ(wheel->GetComponent<SphereCollider>()->attachedRigidbody(), body);
    Step(120);
    // The wheel's centre is 1 below the cart's and rests at its radius of 0.5, which puts the cart
    // at 1.5.
    EXPECT_NEAR(root->transform().position().y, 1.5f, 0.05f);  // resting on the wheel
    ASSERT_FALSE(log->events.empty());
    EXPECT_EQ(log->events.front(), "CollisionEnter:Floor");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->name(), "Wheel");
    EXPECT_EQ(hit.rigidbody, body);
    // For a collider that belongs to a body, the hit gives the body's transform, while
    // hit.collider still names the wheel.
    EXPECT_EQ(hit.transform, &root->transform());
}

TEST_F(PhysicsTest, GravityChangesReachBodiesInFlight) {
    Rigidbody* body = Body("Ball", {0, 0, 0});
    Physics::gravity({0, 0, 0});
    Step(5);
    EXPECT_EQ(body->velocity(), Vector3::zero());
    // Bodies made earlier must take the new value too: one step at -1 changes the speed by 0.02.
    Physics::gravity({0, -1, 0});
    Step();
    EXPECT_NEAR(body->velocity().y, -kStep, 1e-5f);
}

}  // namespace

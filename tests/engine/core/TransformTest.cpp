// The recursive pose accessors against the matrix form, and re-parenting with and without
// keeping the world pose, over nested parents that rotate and scale unevenly.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
// Local values, with the angles in degrees. The case tables fill them by position, so the order of
// the fields matters.
struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

void Apply(Transform& t, const Pose& pose) {
    t.localPosition(pose.position);
    t.localEulerAngles(pose.euler);
    t.localScale(pose.scale);
}

// Compares by distance, so the tolerance covers the three axes together, and prints both vectors
// on failure.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(Vector3::Distance(a, b), 0.0f, 1e-3f) << what << ": " << a.ToString() << " vs " << b.ToString();
}

// The tolerance is an angle in degrees, so rounding in the quaternion components does not fail the
// check.
void ExpectSameTurn(const Quaternion& a, const Quaternion& b, const char* what) {
    EXPECT_NEAR(Quaternion::Angle(a, b), 0.0f, 0.05f) << what;
}
}  // namespace

// Each case builds a chain of grandparent, parent and child, compares the accessors with the
// matrices, and then moves the child through three parents in turn. Later checks start from the
// pose that the earlier ones left.
TEST(Transform, WorldPoseAgreesWithTheMatrixAndSurvivesReparenting) {
    struct Case {
        Pose grandparent, parent, child;
        const char* why;
    };
    // In the turned case the parent's offset (0, 0, 2) is swung onto x by the 90 degree turn and
    // lands at (7, 0, 0). The child's (1, 0, 0) swings to (0, 0, -1), so its world position is (7,
    // 0, -1).
    const Case cases[] = {
        {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}},
         "identity parents"},
        {{{5, 0, 0}, {0, 90, 0}, {1, 1, 1}}, {{0, 0, 2}, {0, 0, 0}, {1, 1, 1}}, {{1, 0, 0}, {0, 0, 45}, {1, 1, 1}},
         "turned and moved parents"},
        {{{1, 2, 3}, {10, 20, 30}, {2, 2, 2}}, {{-1, 0.5f, 4}, {-40, 5, 70}, {0.5f, 0.5f, 0.5f}},
         {{0.3f, 0.2f, 0.1f}, {15, -25, 35}, {3, 3, 3}}, "uniform scales that cancel out"},
        {{{1, 2, 3}, {10, 20, 30}, {2, 1, 0.5f}}, {{-1, 0.5f, 4}, {-40, 5, 70}, {1, 3, 1}},
         {{0.3f, 0.2f, 0.1f}, {0, 0, 0}, {1, 1, 1}}, "uneven scales under turns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::testing::TestRuntime runtime;
        Transform& grandparent = SceneObject::Create("Grandparent")->transform();
        Transform& parent = SceneObject::Create("Parent")->transform();
        Transform& child = SceneObject::Create("Child")->transform();
        // The chain is linked before the poses are applied. Apply writes local values, so the
        // numbers in the table stay relative to the parent.
        parent.SetParent(&grandparent, false);
        child.SetParent(&parent, false);
        Apply(grandparent, c.grandparent);
        Apply(parent, c.parent);
        Apply(child, c.child);

        // The child's own origin, taken through its matrix, is by definition its world position,
        // which gives a second route to the same point.
        ExpectNear(child.position(), child.localToWorldMatrix().MultiplyPoint(Vector3::zero()), "position");
        const Vector3 point{5, -2, 7};
        ExpectNear(child.InverseTransformPoint(point), child.worldToLocalMatrix().MultiplyPoint(point), "inverse");
        ExpectNear(child.TransformPoint(child.InverseTransformPoint(point)), point, "round trip");
        const Vector3 moved{-3, 4, 1};
        // The setter has to turn a world point back into the parent's space, through its rotation
        // and scale, before storing it as a local position.
        child.position(moved);
        ExpectNear(child.position(), moved, "setting the world position");

        // Both values are copied before the child leaves its parent, as they are the reference for
        // the next two moves.
        const Vector3 worldPosition = child.position();
        const Quaternion worldRotation = child.rotation();
        // A null parent makes the child a root. Only position and rotation are compared after the
        // move: uneven scales under a turn can shear, and no local scale can express that.
        child.SetParent(nullptr, true);
        ExpectNear(child.position(), worldPosition, "kept position at the root");
        ExpectSameTurn(child.rotation(), worldRotation, "kept rotation at the root");
        child.SetParent(&grandparent, true);
        ExpectNear(child.position(), worldPosition, "kept position under a new parent");
        ExpectSameTurn(child.rotation(), worldRotation, "kept rotation under a new parent");

        const Vector3 local = child.localPosition();
        // Without keeping the world pose, the stored local position is reused as it is under the
        // new parent, so the child may jump in the world.
        child.SetParent(&parent, false);
        ExpectNear(child.localPosition(), local, "the local pose is kept when the world one is not");
    }
}

// The parent is turned by 90 degrees so that world and local axes differ, which makes a mix-up of
// the two spaces show. Each turn starts again from the same rotation.
TEST(Transform, RotateTurnsAboutLocalOrWorldAxesAndLookAtFacesTheTarget) {
    engine::testing::TestRuntime runtime;
    Transform& parent = SceneObject::Create("Parent")->transform();
    Transform& t = SceneObject::Create("Turner")->transform();
    t.SetParent(&parent, false);
    parent.localEulerAngles({0, 90, 0});
    t.localEulerAngles({0, 0, 30});

    const Quaternion start = t.rotation();
    // In a product the right factor acts first. A turn about a world axis therefore goes on the
    // left of the current rotation, and one about the object's own axis on the right.
    t.Rotate({0, 45, 0}, Space::World);
    ExpectSameTurn(t.rotation(), Quaternion::Euler(0, 45, 0) * start, "world turn goes on the left");
    t.rotation(start);
    t.Rotate({0, 45, 0}, Space::Self);
    ExpectSameTurn(t.rotation(), start * Quaternion::Euler(0, 45, 0), "self turn goes on the right");
    t.rotation(start);
    t.Rotate(Vector3::up(), 45, Space::Self);
    ExpectSameTurn(t.rotation(), start * Quaternion::Euler(0, 45, 0), "an axis in self space");

    t.position({1, 2, 3});
    // From (1, 2, 3) to (4, 6, 3) the offset is (3, 4, 0) with length 5, so the forward direction
    // is (0.6, 0.8, 0).
    t.LookAt(Vector3{4, 6, 3});
    ExpectNear(t.forward(), Vector3{0.6f, 0.8f, 0}, "facing the target");
    EXPECT_NEAR(Vector3::Dot(t.right(), Vector3::up()), 0.0f, 1e-4f) << "the roll keeps right level";
}

// The cached world pose must follow every way a pose can change: an ancestor moving after the
// child was read, re-parenting, and a replaced transform under a cached child.
TEST(Transform, CachedWorldPoseFollowsAncestorsReparentingAndReplacement) {
    engine::testing::TestRuntime runtime;
    auto* a = SceneObject::Create("A");
    auto* b = SceneObject::Create("B");
    auto* c = SceneObject::Create("C");
    b->transform().SetParent(&a->transform(), false);
    c->transform().SetParent(&b->transform(), false);
    c->transform().localPosition({0, 0, 1});
    ExpectNear(c->transform().position(), {0, 0, 1}, "first read");

    // Reading the child first caches the whole chain; moving the root must still reach it.
    a->transform().localPosition({10, 0, 0});
    // This read also refreshes the cached poses, so the next change again has to mark a chain that
    // is up to date.
    ExpectNear(c->transform().position(), {10, 0, 1}, "after the root moved");
    b->transform().localEulerAngles({0, 90, 0});
    // The middle's 90 degree turn swings the leaf's (0, 0, 1) to (1, 0, 0), and the root's offset
    // of 10 is added.
    ExpectNear(c->transform().position(), {11, 0, 0}, "after the middle turned");
    a->transform().localScale({2, 2, 2});
    // The root's scale doubles the offset below it but not its own position: 10 + 2 * 1 = 12.
    ExpectNear(c->transform().position(), {12, 0, 0}, "after the root grew");
    ExpectNear(c->transform().localToWorldMatrix().GetPosition(), {12, 0, 0}, "matrix");

    // A second change while the chain is stale, then one read.
    a->transform().localPosition({0, 0, 0});
    // Nothing has been read since the line before, so the descendants are already marked stale. A
    // shortcut that skips marking them again must still let the next read see both changes.
    a->transform().localScale({1, 1, 1});
    ExpectNear(c->transform().position(), {1, 0, 0}, "after two changes in a row");

    // The local position (0, 0, 1) is kept and there is no parent left to turn it, so it becomes
    // the world position.
    c->transform().SetParent(nullptr, false);
    ExpectNear(c->transform().position(), {0, 0, 1}, "unparented, keeping the local pose");
    c->transform().SetParent(&b->transform(), false);
    ExpectNear(c->transform().position(), {1, 0, 0}, "parented again");
}

// The version lets a caller notice a move by comparing it with a remembered value. The checks ask
// only whether it is equal or different, so neither its start nor the size of its steps is fixed
// here.
TEST(Transform, WorldPoseVersionChangesOnlyWhenTheWorldPoseMayHave) {
    engine::testing::TestRuntime runtime;
    auto* parent = SceneObject::Create("Parent");
    auto* child = SceneObject::Create("Child");
    auto* other = SceneObject::Create("Other");
    child->transform().SetParent(&parent->transform(), false);

    const std::uint32_t seen = child->transform().worldPoseVersion();
    const std::uint32_t otherSeen = other->transform().worldPoseVersion();
    EXPECT_EQ(child->transform().worldPoseVersion(), seen) << "reading does not count as a move";
    parent->transform().localPosition({1, 2, 3});
    const std::uint32_t afterMove = child->transform().worldPoseVersion();
    EXPECT_NE(afterMove, seen) << "a parent's move reaches the child";
    EXPECT_EQ(other->transform().worldPoseVersion(), otherSeen) << "an unrelated object did not move";
    // The version was read after the first move, so a second move has to give yet another value.
    // Otherwise a caller that had caught up would miss it.
    parent->transform().localPosition({4, 5, 6});
    EXPECT_NE(child->transform().worldPoseVersion(), afterMove) << "each read-then-move is seen";
    const std::uint32_t beforeReparent = child->transform().worldPoseVersion();
    child->transform().SetParent(&other->transform(), false);
    EXPECT_NE(child->transform().worldPoseVersion(), beforeReparent) << "re-parenting moves the world pose";
}

// Two signals are told apart: hasChanged is set by any write of the pose, while the child's
// version changes only if the written value differs from the one held.
TEST(Transform, WritingTheSamePoseAgainKeepsTheWorldPoseButStillCountsAsAChange) {
    engine::testing::TestRuntime runtime;
    auto* parent = SceneObject::Create("Parent");
    auto* child = SceneObject::Create("Child");
    child->transform().SetParent(&parent->transform(), false);
    Transform& p = parent->transform();
    Transform& c = child->transform();
    // The first rows of the table write these same values again, so the two must be kept in step.
    p.localPosition({1, 2, 3});
    p.localRotation(Quaternion::Euler(0, 30, 0));
    p.localScale({2, 2, 2});
    c.localPosition({0, 0, 1});

    // A plain function pointer is enough because the lambdas capture nothing; each one gets the
    // parent to write to.
    struct Write {
        const char* what;
        void (*write)(Transform&);
        bool moves;  // the child's world pose version must change
    };
    // The rows run in order on one parent and each starts from what the last one left. Putting the
    // old position back therefore counts as a move, since it follows another position, and -0.0
    // counts the first time but not when it is repeated.
    const Write writes[] = {
        {"the same position", [](Transform& t) { t.localPosition({1, 2, 3}); }, false},
        {"the same rotation", [](Transform& t) { t.localRotation(Quaternion::Euler(0, 30, 0)); }, false},
        {"the same scale", [](Transform& t) { t.localScale({2, 2, 2}); }, false},
        {"the same world position, through the world setter", [](Transform& t) { t.position(t.position()); }, false},
        {"another position", [](Transform& t) { t.localPosition({1, 2, 4}); }, true},
        {"the old position back", [](Transform& t) { t.localPosition({1, 2, 3}); }, true},
        {"another rotation", [](Transform& t) { t.localRotation(Quaternion::Euler(0, 31, 0)); }, true},
        {"another scale", [](Transform& t) { t.localScale({2, 2, 3}); }, true},
        {"a scale whose zero has the other sign", [](Transform& t) { t.localScale({2, 2, -0.0f}); }, true},
        {"zero again, the same sign", [](Transform& t) { t.localScale({2, 2, -0.0f}); }, false},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        // Read before the write, so the comparison below covers this row alone.
        const std::uint32_t seen = c.worldPoseVersion();
        c.hasChanged = false;
        // The flag is cleared by hand, so a true value afterwards can only come from this row's
        // write.
        p.hasChanged = false;
        w.write(p);
        EXPECT_TRUE(p.hasChanged) << "any write of the pose counts as a change";
        EXPECT_EQ(c.worldPoseVersion() != seen, w.moves);
        // Rebuilt from the parent's matrix and the child's local values, then compared exactly. A
        // tolerance could hide a cached matrix left over from a slightly different pose, such as
        // the one degree turn.
        const Matrix4x4 expected = p.localToWorldMatrix() * Matrix4x4::TRS(c.localPosition(), c.localRotation(), c.localScale());
        EXPECT_EQ(c.localToWorldMatrix(), expected) << "the child's cached world pose is right either way";
    }
}

TEST(Transform, WorldRotationDerivedOnDemandFollowsEveryChangeAbove) {
    // The world rotation is worked out only when asked for, apart from the matrix: reading only
    // matrices in between must never leave an old rotation behind.
    engine::testing::TestRuntime runtime;
    auto* a = SceneObject::Create("A");
    auto* b = SceneObject::Create("B");
    auto* c = SceneObject::Create("C");
    auto* other = SceneObject::Create("Other");
    b->transform().SetParent(&a->transform(), false);
    c->transform().SetParent(&b->transform(), false);
    a->transform().localRotation(Quaternion::Euler(0, 30, 0));
    b->transform().localRotation(Quaternion::Euler(20, 0, 0));
    c->transform().localRotation(Quaternion::Euler(0, 0, 40));
    other->transform().localRotation(Quaternion::Euler(5, 6, 7));

    // Compares the bytes, so even a last-bit difference or a zero of the other sign fails. The
    // expected value must therefore be worked out with the same products in the same order.
    auto same = [](const Quaternion& x, const Quaternion& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    // Root first, each child's local rotation applied after its parent's world one.
    auto expected = [](const SceneObject& leaf) {
        std::vector<const SceneObject*> chain;
        // Walks up from the leaf and inserts each object at the front, so the root ends up first.
        for (const SceneObject* at = &leaf; at != nullptr; at = at->parent()) chain.insert(chain.begin(), at);
        Quaternion q = chain.front()->transform().localRotation();
        // For a chain a, b, c this gives (a * b) * c. Float products can round differently when
        // grouped another way, so the grouping matters for the byte comparison.
        for (std::size_t i = 1; i < chain.size(); ++i) q = q * chain[i]->transform().localRotation();
        return q;
    };
    struct Step {
        const char* what;
        void (*change)(SceneObject& a, SceneObject& b, SceneObject& c, SceneObject& other);
    };
    // Nothing is reset between steps or between the two passes. The first pass leaves the middle
    // object at the root, so the second starts with it detached from its old parent until a step
    // puts it under the other one.
    const Step steps[] = {
        {"nothing changed", [](SceneObject&, SceneObject&, SceneObject&, SceneObject&) {}},
        {"the root turned", [](SceneObject& a, SceneObject&, SceneObject&, SceneObject&) { a.transform().localRotation(Quaternion::Euler(0, 75, 0)); }},
        {"the middle turned", [](SceneObject&, SceneObject& b, SceneObject&, SceneObject&) { b.transform().localEulerAngles({-10, 0, 5}); }},
        {"the leaf turned", [](SceneObject&, SceneObject&, SceneObject& c, SceneObject&) { c.transform().localRotation(Quaternion::Euler(1, 2, 3)); }},
        {"the root moved only", [](SceneObject& a, SceneObject&, SceneObject&, SceneObject&) { a.transform().localPosition({1, 2, 3}); }},
        {"the middle went under another parent",
         [](SceneObject&, SceneObject& b, SceneObject&, SceneObject& other) { b.transform().SetParent(&other.transform(), false); }},
        {"the new parent turned", [](SceneObject&, SceneObject&, SceneObject&, SceneObject& other) { other.transform().Rotate({0, 0, 90}); }},
        {"the middle went to the root", [](SceneObject&, SceneObject& b, SceneObject&, SceneObject&) { b.transform().SetParent(nullptr, false); }},
        {"the leaf set its world rotation", [](SceneObject&, SceneObject&, SceneObject& c, SceneObject&) { c.transform().rotation(Quaternion::Euler(0, 10, 0)); }},
    };
    // The second pass refreshes the matrices before any rotation is read. A matrix that is up to
    // date must not make an old rotation pass as current.
    for (const bool readMatricesFirst : {false, true}) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.what) + (readMatricesFirst ? ", matrices read first" : ""));
            step.change(*a, *b, *c, *other);
            if (readMatricesFirst) {
                (void)c->transform().localToWorldMatrix();
                (void)b->transform().position();
            }
            // The leaf is read before its ancestors, so its rotation has to be derived while
            // theirs may still be stale. After the world setter, the expected value comes from the
            // local rotation that the setter stored.
            EXPECT_TRUE(same(c->transform().rotation(), expected(*c)));
            EXPECT_TRUE(same(b->transform().rotation(), expected(*b)));
            EXPECT_TRUE(same(a->transform().rotation(), expected(*a)));
            // A rotation taken back out of a matrix carries rounding, so this check uses the angle
            // tolerance and not the bytes. The scales are left alone throughout this test.
            ExpectSameTurn(c->transform().localToWorldMatrix().rotation(), c->transform().rotation(), "the matrix agrees");
        }
    }
}

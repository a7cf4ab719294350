/*
 * Checks when a stamp of an object's subtree reports a change. Update compares the tree with what
 * it recorded on the previous call, so each test alters something and then calls it to see whether
 * the change counts. One test walks through changes that must be reported once, the other through
 * changes below inactive objects or in position that must not be reported.
 */
#include "game/characters/SubtreeStamp.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/testing/TestRuntime.h"

namespace {

class SubtreeStampTest : public engine::testing::RuntimeTest {
protected:
    // Builds Root with two children, Child (which holds Grandchild) and the inactive Sleeping.
    // Taking the first look here means that the tests start from a recorded state.
    void SetUp() override {
        root = engine::SceneObject::Create("Root");
        child = engine::SceneObject::Create("Child");
        child->SetParent(root);
        grandchild = engine::SceneObject::Create("Grandchild");
        grandchild->SetParent(child);
        sleeping = engine::SceneObject::Create("Sleeping");
        sleeping->SetParent(root);
        sleeping->SetActive(false);
        ASSERT_TRUE(stamp.Update(*root)) << "the first look always counts as a change";
    }
    engine::SceneObject* root = nullptr;
    engine::SceneObject* child = nullptr;
    engine::SceneObject* grandchild = nullptr;
    engine::SceneObject* sleeping = nullptr;
    SubtreeStamp stamp;
};

TEST_F(SubtreeStampTest, ReportsEachChangeThatCouldLetASearchFindSomethingOnce) {
    struct Row {
        const char* change;
        std::function<void()> apply;
    };
    // The rows act on one tree in turn, so their order matters: the second destroys the component
    // that the first added, the reordering needs sleeping to be still alive, and the last two
    // destroy sleeping and child, which no later row may use.
    const Row rows[] = {
        {"a component added deep down", [this] { grandchild->AddComponent<engine::MeshFilter>(); }},
        {"a component destroyed", [this] { engine::DestroyImmediate(grandchild->GetComponent<engine::MeshFilter>()); }},
        {"an inactive child switched on", [this] { sleeping->SetActive(true); }},
        {"an active child switched off", [this] { child->SetActive(false); }},
        {"and on again", [this] { child->SetActive(true); }},
        {"a new child", [this] { engine::SceneObject::Create("New")->SetParent(child); }},
        {"children reordered", [this] { sleeping->siblingIndex(0); }},
        {"an object moved in from outside", [this] { engine::SceneObject::Create("Outsider")->SetParent(grandchild); }},
        {"a child moved out", [this] { grandchild->SetParent(nullptr); }},
        {"a child destroyed", [this] { engine::DestroyImmediate(sleeping); }},
        {"a child replaced by a new one", [this] {
             // Both steps fall between two updates, so root has one child before and one after; a
             // stamp that only counted children would miss this.
             engine::DestroyImmediate(child);
             engine::SceneObject::Create("Child")->SetParent(root);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        row.apply();
        EXPECT_TRUE(stamp.Update(*root));
        EXPECT_FALSE(stamp.Update(*root)) << "reported once";
    }
}

TEST_F(SubtreeStampTest, IgnoresWhatASearchOfActiveObjectsCannotSee) {
    // Below an inactive object nothing is searched; switching it on is the change.
    engine::SceneObject* hidden = engine::SceneObject::Create("Hidden");
    hidden->SetParent(sleeping);
    EXPECT_FALSE(stamp.Update(*root));
    hidden->AddComponent<engine::MeshFilter>();
    EXPECT_FALSE(stamp.Update(*root));
    root->transform().position({1.0f, 2.0f, 3.0f});
    EXPECT_FALSE(stamp.Update(*root)) << "moving is no change to the parts";

    // Same shape and components, another object: freed objects' slots are reused, ids are not.
    engine::SceneObject* leaf = engine::SceneObject::Create("Leaf");
    leaf->SetParent(grandchild);
    EXPECT_TRUE(stamp.Update(*root));
    // The stamp is not updated between this and the new leaf, so it never sees the tree without
    // one.
    engine::DestroyImmediate(leaf);
    engine::SceneObject::Create("Leaf")->SetParent(grandchild);
    EXPECT_TRUE(stamp.Update(*root));

    // Nothing in the tree has changed since the last update, so only the clearing can make the
    // next one return true.
    stamp.Clear();
    EXPECT_TRUE(stamp.Update(*root)) << "a cleared record counts as a change";
}

}  // namespace

/*
 * Checks the order in which a fixed-size pool hands out, frees and releases its objects. The
 * fixture supplies the callbacks: one names objects from a running counter, the other notes the
 * names given up. A test drives objects between active and free, then compares names, counts or
 * identity. Only a change of Size makes or releases objects after construction; Free merely
 * returns them for reuse.
 */
#include "framework/ObjectPool.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TavikEngine::ObjectPool;
using Item = std::shared_ptr<std::string>;

// A pool of named objects "o0", "o1", ... that records what it releases.
class ObjectPoolTest : public ::testing::Test {
protected:
    // The callback captures the fixture, so pools built in the same test share one counter and no
    // name occurs twice.
    ObjectPool<Item>::DInternalAlloc Maker() {
        return [this] { return std::make_shared<std::string>("o" + std::to_string(made++)); };
    }
    ObjectPool<Item>::DInternalFree Releaser() {
        return [this](Item item) { released.push_back(*item); };
    }
    // Lists the active names in the pool's own order, which runs from the oldest allocation to the
    // newest.
    static std::vector<std::string> ActiveNames(const ObjectPool<Item>& pool) {
        std::vector<std::string> names;
        for (const Item& item : pool.ActiveObjects()) names.push_back(*item);
        return names;
    }

    int made = 0;
    std::vector<std::string> released;
};

using Names = std::vector<std::string>;

TEST_F(ObjectPoolTest, HandsOutEveryObjectOnceAndNeverGrows) {
    ObjectPool<Item> pool(2, Maker(), Releaser());
    EXPECT_EQ(made, 2);
    Item a = pool.Allocate();
    Item b = pool.Allocate();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(made, 2);
    pool.Free(a);
    EXPECT_EQ(pool.Allocate(), a);
}

TEST_F(ObjectPoolTest, NeverUsedObjectsComeFirstThenFreedOnesInTheOrderFreed) {
    ObjectPool<Item> pool(3, Maker(), Releaser());
    Item o0 = pool.Allocate();
    Item o1 = pool.Allocate();
    // Freeing o1 before o0 goes against the order of creation, so the last two expectations can
    // tell order of freeing from order of making.
    pool.Free(o1);
    pool.Free(o0);
    EXPECT_EQ(*pool.Allocate(), "o2");
    EXPECT_EQ(pool.Allocate(), o1);
    EXPECT_EQ(pool.Allocate(), o0);
}

TEST_F(ObjectPoolTest, FreeingVariantsReleaseActiveObjectsOldestFirst) {
    ObjectPool<Item> pool(4, Maker(), Releaser());
    for (int i = 0; i < 4; ++i) pool.Allocate();
    pool.FreeOldest();
    EXPECT_EQ(ActiveNames(pool), (Names{"o1", "o2", "o3"}));
    // The match sits in the middle of the active objects; its neighbours o1 and o3 must stay
    // active and keep their order.
    pool.FreeSome([](const Item& item) { return *item == "o2"; });
    EXPECT_EQ(ActiveNames(pool), (Names{"o1", "o3"}));
    pool.FreeOldest(5);  // more than are active
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.FreeCount(), 4);
}

TEST_F(ObjectPoolTest, FreeSomeWithAnAlwaysTruePredicateIsFreeAll) {
    ObjectPool<Item> some(3, Maker(), Releaser());
    ObjectPool<Item> all(3, Maker(), Releaser());
    for (int i = 0; i < 3; ++i) {
        some.Allocate();
        all.Allocate();
    }
    some.FreeSome([](const Item&) { return true; });
    all.FreeAll();
    EXPECT_EQ(some.FreeCount(), 3);
    EXPECT_EQ(all.FreeCount(), 3);
    EXPECT_EQ(*some.Allocate(), "o0");  // the oldest active was freed first
    EXPECT_EQ(*all.Allocate(), "o3");  // its own objects are o3 to o5
}

TEST_F(ObjectPoolTest, ShrinkingReleasesFreeObjectsFirstThenTheNewestActiveOnes) {
    ObjectPool<Item> pool(3, Maker(), Releaser());
    pool.Allocate();
    pool.Allocate();
    // Going from three to one has to drop two objects. Only o2 is free, so it goes first, and the
    // second must come from the active ones: o1, the newer of the two.
    pool.Size(1);
    EXPECT_EQ(released, (Names{"o2", "o1"}));
    EXPECT_EQ(ActiveNames(pool), (Names{"o0"}));
    EXPECT_EQ(pool.Size(), 1);
    pool.Size(3);
    // Three objects were made at construction and two more to grow from one back to three.
    // Released objects don't come back, so the count is 5.
    EXPECT_EQ(made, 5);
    EXPECT_EQ(pool.FreeCount(), 2);
}

TEST_F(ObjectPoolTest, ActiveObjectsMayBeFreedWhileEnumerating) {
    ObjectPool<Item> pool(3, Maker(), Releaser());
    for (int i = 0; i < 3; ++i) pool.Allocate();
    Names seen;
    for (const Item& item : pool.ActiveObjects()) {
        seen.push_back(*item);
        // Frees the very object the loop stands on. The walk must still reach the other two, so
        // its next step can't depend on this object staying in the active list.
        pool.Free(item);
    }
    EXPECT_EQ(seen, (Names{"o0", "o1", "o2"}));
    EXPECT_EQ(pool.ActiveCount(), 0);
}

TEST_F(ObjectPoolTest, StrangersAndNoneAreIgnoredWhenFreeing) {
    ObjectPool<Item> pool(1, Maker(), Releaser());
    Item held = pool.Allocate();
    pool.Free(nullptr);
    pool.Free(std::make_shared<std::string>("o0"));  // equal text, another object
    EXPECT_EQ(pool.ActiveCount(), 1);
    pool.Free(held);
    // This second free changes nothing, whereas the same mistake on ObjectPoolFF stops a debug
    // build.
    pool.Free(held);  // already free
    EXPECT_EQ(pool.FreeCount(), 1);
}

TEST(ObjectPool, WithoutCallbacksTheSlotsHoldNone) {
    // With no callback to make objects, both slots exist but hold null. A null from Allocate
    // therefore doesn't prove here that the pool is used up.
    ObjectPool<Item> pool(2, nullptr, nullptr);
    EXPECT_EQ(pool.Size(), 2);
    EXPECT_EQ(pool.Allocate(), nullptr);
    // Shrinking has to cope with the absent release callback too.
    pool.Size(0);
    EXPECT_EQ(pool.Size(), 0);
}

}  // namespace

/*
 * Exercises a pool whose items carry their own list nodes, so an item can be asked which list it
 * is in. The pool makes its three numbered lines and gives them up through callbacks. Tests move
 * lines with Allocate and Free, then look at the node's list, the next line handed out or the
 * numbers released.
 */
#include "framework/ObjectPoolFF.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TavikEngine::IObjectPoolFFItem;
using TavikEngine::ObjectPoolFF;
using TavikEngine::ObjectPoolListNode;

struct Line : IObjectPoolFFItem<Line> {
    explicit Line(int n) : number(n) {}
    ObjectPoolListNode<Line*>& _pObjectPoolListNode() override { return node; }
    int number;
    ObjectPoolListNode<Line*> node{this};
};

// The pool's owner makes and deletes the lines; Size(0) releases them all.
class ObjectPoolFFTest : public ::testing::Test {
protected:
    void TearDown() override { pool.Size(0); }

    // The counter and the released list stand before the pool because its callbacks use them:
    // members are built in this order and destroyed in reverse, so both exist for the pool's whole
    // life.
    int made = 0;
    std::vector<int> released;
    ObjectPoolFF<Line> pool{3, [this] { return new Line(made++); },
                            [this](Line* line) {
                                released.push_back(line->number);
                                delete line;
                            }};
};

TEST_F(ObjectPoolFFTest, ItemsCarryTheirOwnNodesThroughAllocateAndFree) {
    Line* a = pool.Allocate();
    Line* b = pool.Allocate();
    EXPECT_EQ(a->node.List(), &pool.ActiveList());
    pool.Free(a);
    EXPECT_NE(a->node.List(), &pool.ActiveList());
    EXPECT_EQ(pool.ActiveCount(), 1);
    EXPECT_EQ(pool.ActiveList().First()->Value(), b);
    EXPECT_EQ(pool.Allocate()->number, 2);
    EXPECT_EQ(pool.Allocate(), a);
    EXPECT_EQ(pool.Allocate(), nullptr);
}

TEST_F(ObjectPoolFFTest, ShrinkingHandsItemsToTheReleaseCallback) {
    pool.Allocate();
    pool.Size(1);
    EXPECT_EQ(released, (std::vector<int>{2, 1}));
    EXPECT_EQ(pool.ActiveList().First()->Value()->number, 0);
}

TEST_F(ObjectPoolFFTest, FreeingAnItemThatIsNotActiveIsAProgrammingError) {
    Line* line = pool.Allocate();
    pool.Free(line);
    // In debug builds the statement runs in a child process, so the pool in this process keeps its
    // three free lines.
    EXPECT_DEBUG_DEATH(pool.Free(line), "not active in this pool");
    EXPECT_EQ(pool.FreeCount(), 3);  // in release builds the second free is ignored
}

}  // namespace

/*
 * Tests pools that build themselves the first time _pInstance() is called. Three small pools
 * differ in base class or in what _pPrefab() returns: two load the template "Pool/Coin" and one
 * returns null. The tests then follow a pool through creation, hand-out, return and the loss of
 * its scene object. The debug render pool depends on the end of the frame, so its test steps the
 * runtime to trigger the return.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "presentation/DebugRenderPrefabPool.h"
#include "presentation/OnDemandPrefabPool.h"
#include "tests/presentation/PoolTestSupport.h"

using engine::LogType;
using engine::SceneObject;
using pooltest::PoolProbe;
using Policy = TavikEngine::PrefabPool::EInstantiateFailedPolicy;

namespace pooltest {
class CoinPool : public TavikEngine::OnDemandPrefabPool<CoinPool, PoolProbe> {
public:
    engine::Template* _pPrefab() const override { return engine::Resources::LoadTemplate("Pool/Coin"); }
};
// Not registered: its object is named after the C++ class.
class EmptyPool : public TavikEngine::OnDemandPrefabPool<EmptyPool, PoolProbe> {
public:
    engine::Template* _pPrefab() const override { return nullptr; }
};
class DebugCoins : public TavikEngine::DebugRenderPrefabPool<DebugCoins, PoolProbe> {
public:
    engine::Template* _pPrefab() const override { return engine::Resources::LoadTemplate("Pool/Coin"); }
};
}  // namespace pooltest

ISLE_REGISTER_TYPE(pooltest::CoinPool, "Tests.CoinPool") { type.Base<TavikEngine::PrefabPool>(); }

using pooltest::CoinPool;
using pooltest::DebugCoins;
using pooltest::EmptyPool;

namespace {
class OnDemandPools : public pooltest::PoolTest {};
}  // namespace

TEST_F(OnDemandPools, MakeThemselvesOnFirstUseFromTheirTemplate) {
    CoinPool* pool = CoinPool::_pInstance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->name(), "CoinPool");
    EXPECT_TRUE(pool->sceneObject().isKeptAcrossLoads());
    EXPECT_TRUE(pool->_pIsInitialised());
    EXPECT_EQ(pool->_pPoolSize(), CoinPool::INIT_POOL_SIZE);
    EXPECT_EQ(pool->_onInstantiateFailed, Policy::GROW_DOUBLE);
    EXPECT_TRUE(pool->_isGrowOk);
    EXPECT_EQ(CoinPool::_pInstance(), pool);

    PoolProbe* coin = pool->InstantiateTyped();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "Coin (Clone)");
    EXPECT_EQ(pool->_pActiveCount(), 1);
    pool->Destroy(coin);
    EXPECT_EQ(pool->_pActiveCount(), 0);

    // The pool goes away with its object, so the pointer held in pool must not be used after this
    // line.
    engine::DestroyImmediate(&pool->sceneObject());
    CoinPool* again = CoinPool::_pInstance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->_pIsInitialised()) << "made again once its object is gone";
}

TEST_F(OnDemandPools, WithoutATemplateTheyStayUninitialisedAndHandOutNothing) {
    EmptyPool* pool = EmptyPool::_pInstance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->name(), "EmptyPool");
    EXPECT_FALSE(pool->_pIsInitialised());
    // The log is cleared in both rounds, so the second request has to report the error itself; a
    // message logged just once would fail here.
    for (int i = 0; i < 2; ++i) {
        engine::Log::ClearCaptured();
        EXPECT_EQ(pool->InstantiateTyped(), nullptr);
        EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "[PrefabPool:EmptyPool] Not initialized"));
    }
}

TEST_F(OnDemandPools, ADebugRenderPoolTakesEverythingBackAtTheEndOfTheFrame) {
    DebugCoins* pool = DebugCoins::_pInstance();
    // The first 16 requests use up the initial instances, the 17th doubles the pool to 32, and
    // requests 17 to 20 fit in the new half.
    for (int i = 0; i < 20; ++i) ASSERT_NE(pool->InstantiateTyped(), nullptr);
    EXPECT_EQ(pool->_pPoolSize(), 32) << "grown from 16 by doubling";
    runtime.StepFrames(1);
    EXPECT_EQ(pool->_pActiveCount(), 0);
    // The return frees the instances but does not shrink the pool: the size reached by growth
    // stays.
    EXPECT_EQ(pool->_pPoolSize(), 32);

    pool->enabled(false);
    // This one instance stays active through the next frame because the pool is disabled, and it
    // is the same one that goes back once the pool is enabled again.
    pool->InstantiateTyped();
    runtime.StepFrames(1);
    EXPECT_EQ(pool->_pActiveCount(), 1) << "a disabled pool keeps what it handed out";
    pool->enabled(true);
    runtime.StepFrames(1);
    EXPECT_EQ(pool->_pActiveCount(), 0) << "enabling starts the end-of-frame return again";
}

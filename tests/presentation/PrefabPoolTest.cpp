/*
 * Tests PrefabPool from initialisation to destruction: how clones are made, handed out, returned,
 * reused and grown, and what is logged when a request is refused. Most tests get a pool from
 * MakePool, drive it through allocate and return calls, then compare instance pointers, the probe
 * journal or the captured log. Settings that affect creation have to be in place before
 * Initialize, so those tests ask MakePool not to initialise. MakePool also empties the journal at
 * its end, which hides the callbacks of an initialisation it ran itself.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "presentation/PrefabPool.h"
#include "tests/presentation/PoolTestSupport.h"

using engine::LogType;
using engine::SceneObject;
using engine::Vector3;
using Policy = TavikEngine::PrefabPool::EInstantiateFailedPolicy;
using TavikEngine::EInitializeType;
using TavikEngine::PrefabPool;
using Journal = std::vector<std::string>;

namespace {
class Pools : public pooltest::PoolTest {};

// Null results stay in the list, so its length equals count and a caller can count the refusals.
std::vector<SceneObject*> AllocateMany(PrefabPool& pool, int count) {
    std::vector<SceneObject*> result;
    for (int i = 0; i < count; ++i) result.push_back(pool.AllocateFromPool());
    return result;
}
}  // namespace

TEST_F(Pools, MakesEveryCloneAtInitialisationAsleepAndParked) {
    PrefabPool* pool = MakePool({{"Pool/Coin", 3}}, Policy::FAIL, false);
    pool->Initialize();
    for (const char* step : {"CreateInstances", "FinalizeInstanceData", "CreateInstanceDataDict"}) {
        EXPECT_TRUE(Logged(LogType::Log, std::string("[PrefabPool:Pool] ") + step)) << step;
    }
    pool->Initialize();
    ASSERT_EQ(pool->_pPoolSize(), 3) << "a second Initialize does nothing";
    // The parking state is checked before anything has been allocated, so it comes from
    // initialisation alone.
    for (const auto& data : *pool->_pInstanceDatas()) {
        SceneObject* instance = data->_instance.get();
        EXPECT_EQ(instance->name(), "Coin(Clone)");
        EXPECT_FALSE(instance->activeSelf());
        EXPECT_EQ(instance->parent(), &pool->sceneObject());
        EXPECT_EQ(instance->transform().localPosition(), Vector3::zero());
        EXPECT_FALSE(instance->GetComponent<pooltest::PoolProbe>()->HasAwoken()) << "woken at its first allocation";
        EXPECT_EQ(data->_prefab.get(), engine::Resources::LoadTemplate("Pool/Coin"));
        // Coin carries two probes, hence two callbacks for each clone.
        EXPECT_EQ(data->_pCallbacks().size(), 2u);
        // The probe sets its pool pointer in OnInstantiated, so this shows that the callback
        // already ran on a clone that has not been woken.
        EXPECT_EQ(instance->GetComponent<pooltest::PoolProbe>()->pool, pool);
    }
    EXPECT_EQ(pool->_pActiveCount(), 0);
}

TEST_F(Pools, HandsOutInListOrderThenInTheOrderInstancesCameBack) {
    PrefabPool* pool = MakePool({{"Pool/Coin", 3}});
    const auto& datas = *pool->_pInstanceDatas();
    SceneObject* a = datas[0]->_instance.get();
    SceneObject* b = datas[1]->_instance.get();
    SceneObject* c = datas[2]->_instance.get();
    EXPECT_EQ(pool->AllocateFromPool(), a);
    EXPECT_EQ(pool->AllocateFromPool(), b);
    EXPECT_TRUE(a->activeSelf());
    // At this point c is still waiting, so a joins the line behind it: the next two requests give
    // c and then a.
    pool->ReturnToPool(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->AllocateFromPool(), c);
    EXPECT_EQ(pool->AllocateFromPool(), a);
    EXPECT_EQ(pool->_pActiveCount(), 3);
}

TEST_F(Pools, CallbacksRunFromTheLastComponentToTheFirst) {
    // Initialised by hand because MakePool would clear the journal after Initialize and lose the
    // "instantiated" entries.
    PrefabPool* pool = MakePool({{"Pool/Coin", 2}}, Policy::FAIL, false);
    pool->Initialize();
    EXPECT_EQ(journal, (Journal{"second:instantiated", "first:instantiated", "second:instantiated", "first:instantiated"}));
    journal.clear();

    SceneObject* a = pool->AllocateFromPool();
    // The first allocation wakes the clone, and Awake runs in component order, first then second.
    // The pool's own callbacks come after that, in reverse order.
    EXPECT_EQ(journal, (Journal{"first:awake", "second:awake", "second:allocated", "first:allocated"}));
    SceneObject* b = pool->AllocateFromPool();
    journal.clear();
    pool->ReturnToPool(a);
    EXPECT_EQ(journal, (Journal{"second:returned", "first:returned"}));

    // Taking everything back: every callback first, oldest first, then the parking.
    pool->AllocateFromPool();
    // The request above took a back out, since it was the one free instance. That makes b the
    // oldest in use and a the newest.
    journal.clear();
    pool->ReturnAllToPool();
    // Both clones use the same labels, so the journal can't tell them apart; that b came back
    // before a shows only in the allocation at the end of the test.
    EXPECT_EQ(journal, (Journal{"second:returned", "first:returned", "second:returned", "first:returned"}));
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(pool->_pActiveCount(), 0);
    EXPECT_EQ(pool->AllocateFromPool(), b) << "handed out again in the order they came back";
}

TEST_F(Pools, PlacesWhatItHandsOutAndKeepsLocalScaleUnderANewParent) {
    PrefabPool* pool = MakePool({{"Pool/Gem", 2}});
    auto* holder = SceneObject::Create("Holder");
    holder->transform().position({10, 0, 0});
    // A position away from the origin and a scale other than one make a mix-up of world and local
    // values visible.
    holder->transform().localScale({2, 2, 2});

    SceneObject* placed = pool->AllocateFromPool(Vector3(1, 2, 3), engine::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(placed->transform().position(), Vector3(1, 2, 3));
    EXPECT_TRUE(engine::Quaternion::Euler(0, 90, 0) == placed->transform().rotation());

    SceneObject* parented = pool->AllocateFromPool(Vector3(4, 0, 0), std::nullopt, &holder->transform());
    EXPECT_EQ(parented->parent(), holder);
    // The position given is a world position: under a holder at x = 10 with scale 2, world x = 4
    // means local x = (4 - 10) / 2 = -3. The local scale stays one, so the instance appears twice
    // as large in the world.
    EXPECT_EQ(parented->transform().position(), Vector3(4, 0, 0));
    EXPECT_EQ(parented->transform().localScale(), Vector3::one());

    pool->ReturnToPool(parented);
    EXPECT_EQ(parented->parent(), &pool->sceneObject()) << "parked under the container again";
    EXPECT_EQ(parented->transform().localPosition(), Vector3::zero());
}

TEST_F(Pools, ExhaustionPoliciesDecideWhatAFullPoolDoes) {
    struct Case {
        Policy policy;
        int initial;
        int requests;
        int sizeAfter;
        int growths;
        int nulls;
    };
    // FAIL gives nothing; USE_OLDEST hands out again; the growth policies add 1, the original
    // count, or the current count per growth.
    const Case cases[] = {
        {Policy::FAIL, 3, 5, 3, 0, 2},
        {Policy::USE_OLDEST, 3, 5, 3, 0, 0},
        {Policy::GROW_BY_ONE, 2, 4, 4, 2, 0},
        {Policy::GROW_BY_ORIG, 2, 5, 6, 2, 0},
        {Policy::GROW_DOUBLE, 4, 8, 8, 1, 0},
        {Policy::GROW_DOUBLE, 2, 5, 8, 2, 0},
    };
    // How the rows come out: USE_OLDEST serves requests 4 and 5 with the first and second instance
    // again. GROW_BY_ONE from 2 grows at requests 3 and 4. GROW_BY_ORIG goes 2, 4, 6, growing at
    // requests 3 and 5. GROW_DOUBLE from 4 grows once at request 5, and from 2 it goes 2, 4, 8
    // with growth at requests 3 and 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        // Without this, growth messages from the previous row would be counted in this one.
        engine::Log::ClearCaptured();
        PrefabPool* pool = MakePool({{"Pool/Gem", c.initial}}, c.policy);
        // Taken after MakePool, because initialisation writes log lines of its own.
        const std::size_t logged = engine::Log::Captured().size();
        int nulls = 0;
        for (SceneObject* instance : AllocateMany(*pool, c.requests)) nulls += instance == nullptr ? 1 : 0;
        EXPECT_EQ(nulls, c.nulls);
        EXPECT_EQ(pool->_pPoolSize(), c.sizeAfter);
        int growths = 0;
        for (const auto& entry : engine::Log::Captured()) growths += entry.message == "Pool size increased: Pool" ? 1 : 0;
        EXPECT_EQ(growths, c.growths);
        if (c.policy == Policy::FAIL) {
            EXPECT_EQ(engine::Log::Captured().size(), logged) << "a full FAIL pool logs nothing";
        }
    }
}

TEST_F(Pools, UseOldestHandsTheOldestOutAgainWithoutReturningIt) {
    PrefabPool* pool = MakePool({{"Pool/Coin", 3}}, Policy::USE_OLDEST);
    std::vector<SceneObject*> freed;
    pool->_OnSetInstanceStateFree.Add([&](SceneObject& instance) { freed.push_back(&instance); });
    std::vector<SceneObject*> first = AllocateMany(*pool, 3);
    journal.clear();
    // With all three in use, first[0] has been out the longest. Handing it out again makes it the
    // newest, so the request after that gets first[1].
    EXPECT_EQ(pool->AllocateFromPool(), first[0]);
    EXPECT_EQ(journal, (Journal{"second:allocated", "first:allocated"})) << "no OnReturnToPool";
    EXPECT_TRUE(freed.empty()) << "never passed through the free state";
    EXPECT_TRUE(first[0]->activeSelf());
    EXPECT_EQ(pool->AllocateFromPool(), first[1]);
    EXPECT_TRUE(pool->_pCanReuseInstances());
}

TEST_F(Pools, GrowthHandsOutTheFirstNewInstanceAndRepeatsTheInitialMix) {
    PrefabPool* pool = MakePool({{"Pool/Coin", 2}, {"Pool/Gem", 2}}, Policy::GROW_BY_ORIG, false);
    // Set before Initialize, since the order is shuffled when the first clones are made.
    pool->_isShuffleInstances = true;
    pool->Initialize();
    // A reference to the pool's own list, not a copy, so entries added by growth show up in it.
    const auto& datas = *pool->_pInstanceDatas();
    AllocateMany(*pool, 4);
    EXPECT_FALSE(Logged(LogType::Log, "[PrefabPool:Pool] GrowAndReallocateInstance"));
    // Four instances are in use, so this request makes the pool grow by its original count, from 4
    // to 8, and returns entry 4, the first of the new ones.
    SceneObject* fifth = pool->AllocateFromPool();
    ASSERT_EQ(datas.size(), 8u);
    EXPECT_EQ(fifth, datas[4]->_instance.get());
    EXPECT_TRUE(Logged(LogType::Log, "[PrefabPool:Pool] GrowAndReallocateInstance"));
    // The shuffled order isn't known in advance, so new entry 4 + i is compared with entry i
    // instead of with a fixed template.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(datas[static_cast<std::size_t>(4 + i)]->_prefab, datas[static_cast<std::size_t>(i)]->_prefab)
            << "the new clones follow the shuffled order of the first four";
    }
    AllocateMany(*pool, 3);
    EXPECT_EQ(datas.size(), 8u) << "the other new instances come without growing";
    EXPECT_EQ(pool->_pActiveCount(), 8);
}

TEST_F(Pools, AGrowthFromAnEntryWithoutTemplateClonesItsInstance) {
    PrefabPool* pool = MakePool({{"Pool/Coin", 1}}, Policy::GROW_BY_ONE);
    const auto& datas = *pool->_pInstanceDatas();
    // Without its template, the entry has just its live instance left to clone from.
    datas[0]->_prefab.reset();
    SceneObject* original = pool->AllocateFromPool();
    // Changed on the instance after creation, so a clone made from the template would not carry
    // the 7.
    original->GetComponent<pooltest::PoolProbe>()->_value = 7;

    SceneObject* grown = pool->AllocateFromPool();
    ASSERT_NE(grown, nullptr);
    // The new entry has no template either, so it too could be cloned only through its instance.
    EXPECT_EQ(datas[1]->_prefab.get(), nullptr);
    EXPECT_EQ(grown->GetComponent<pooltest::PoolProbe>()->_value, 7) << "a copy of the instance, fields and all";

    // An entry with neither a template nor a live instance can't be cloned.
    engine::DestroyImmediate(original);
    // The returned clone serves the next request. The one after that finds nothing free, has to
    // grow, and fails because the source is gone.
    pool->ReturnToPool(grown);
    pool->AllocateFromPool();
    EXPECT_EQ(pool->AllocateFromPool(), nullptr);
    EXPECT_TRUE(Logged(LogType::Warning, "[PrefabPool:Pool] Failed to instantiate source ''"));
}

TEST_F(Pools, ACloneThatFailsSkipsTheRestOfItsEntry) {
    PrefabPool* pool = MakePool({{"Pool/Faulty", 3}, {"Pool/Gem", 2}});
    EXPECT_TRUE(Logged(LogType::Warning, "[PrefabPool:Pool] Failed to instantiate instance from source 'Faulty'"));
    int warnings = 0;
    // The first Faulty clone fails and the other two are not tried, which gives one warning
    // instead of three. The size of 2 checked below comes from the Gem entry alone.
    for (const auto& entry : engine::Log::Captured()) warnings += entry.message.find("Failed to instantiate") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(pool->_pPoolSize(), 2) << "the next entry goes on";
}

TEST_F(Pools, RefusesWhatItCanNotServe) {
    // The pool is left uninitialised so that the first half of the test meets it with no instances
    // and no lookup dictionary.
    PrefabPool* pool = MakePool({{"Pool/Gem", 1}}, Policy::GROW_DOUBLE, false);
    EXPECT_EQ(pool->AllocateFromPool(), nullptr);
    EXPECT_TRUE(Logged(LogType::Error, "[PrefabPool:Pool] Not initialized"));
    EXPECT_EQ(engine::Log::Captured().back().message, "[PrefabPool:Pool] GrowAndReallocateInstance")
        << "the growth policy is tried and finds nothing to grow";
    auto* stranger = SceneObject::Create("Stranger");
    pool->ReturnToPool(stranger);
    EXPECT_TRUE(Logged(LogType::Error, "[PrefabPool] GetInstanceData: No instance data dict"));

    // With the dictionary in place the same call now fails for another reason: the stranger is
    // looked up and not found.
    pool->Initialize();
    pool->ReturnToPool(stranger);
    EXPECT_TRUE(Logged(LogType::Error, "[PrefabPool] ReturnToPool: Unexpected instance: Stranger (SceneObject)"));
    // Destroying null takes the same lookup path, so the error names ReturnToPool although
    // DestroyInstance was called.
    pool->DestroyInstance(nullptr);
    EXPECT_TRUE(Logged(LogType::Error, "[PrefabPool] ReturnToPool: Unexpected instance: "));
    EXPECT_EQ(pool->_pActiveCount(), 0);
}

TEST_F(Pools, ReturningTwiceRunsTheReturnAgainButFreesOnce) {
    PrefabPool* pool = MakePool({{"Pool/Coin", 2}});
    SceneObject* a = pool->AllocateFromPool();
    SceneObject* b = pool->AllocateFromPool();
    pool->ReturnToPool(a);
    pool->ReturnToPool(b);
    journal.clear();
    // Here a is already free and first in line. The callbacks run again, so a component's
    // OnReturnToPool has to cope with being called twice in a row.
    pool->ReturnToPool(a);
    EXPECT_EQ(journal, (Journal{"second:returned", "first:returned"}));
    EXPECT_EQ(pool->AllocateFromPool(), a) << "its entry did not move behind b";
    EXPECT_EQ(pool->AllocateFromPool(), b);
}

TEST_F(Pools, AnInstanceDestroyedByOtherCodeIsNeverHandedOut) {
    PrefabPool* pool = MakePool({{"Pool/Gem", 2}});
    SceneObject* a = pool->AllocateFromPool();
    // Returning a puts it behind entry 1, which was never handed out, so entry 1 is next in line
    // when it is destroyed below.
    pool->ReturnToPool(a);
    engine::DestroyImmediate(pool->_pInstanceDatas()->at(1)->_instance.get());
    EXPECT_EQ(pool->AllocateFromPool(), a) << "b, first in line, is gone and passed over";
    EXPECT_TRUE(Logged(LogType::Error, "[PrefabPool:Pool] AllocateFromPool: a pooled instance was destroyed outside the pool"));
    // With entry 1 gone and a in use, nothing is free, and the FAIL policy of MakePool gives null.
    EXPECT_EQ(pool->AllocateFromPool(), nullptr);
}

TEST_F(Pools, WithTheDefaultStateSettingOffTheOwnerDecidesWhatFreeMeans) {
    PrefabPool* pool = MakePool({{"Pool/Gem", 1}}, Policy::FAIL, false);
    // This flag, the handlers and the name have to be set before Initialize, which already creates
    // the clone and puts it into the free state.
    pool->_isEnableDefaultInstanceStateSetting = false;
    Journal events;
    pool->_OnInstanceCreated.Add([&](SceneObject& o) { events.push_back("created " + o.name()); });
    pool->_OnSetInstanceStateFree.Add([&](SceneObject& o) { events.push_back("free " + o.name()); });
    pool->_OnSetInstanceStateAllocated.Add([&](SceneObject& o) { events.push_back("allocated " + o.name()); });
    // Replaces the usual "(Clone)" name, as the events below show.
    pool->_instanceName = "Jewel";
    pool->Initialize();
    SceneObject* gem = pool->AllocateFromPool();
    EXPECT_FALSE(gem->activeSelf()) << "the pool leaves activation to the owner";
    pool->ReturnToPool(gem);
    // The first two events come from Initialize, the third from the allocation and the last from
    // the return.
    EXPECT_EQ(events, (Journal{"created Jewel", "free Jewel", "allocated Jewel", "free Jewel"}));
}

TEST_F(Pools, InitialisesAtTheMomentItsInitTypeNames) {
    struct Case {
        EInitializeType type;
        bool afterCreation;
        bool afterFirstFrame;
        bool afterSafeInitialize;
    };
    // INIT_FACADE is not acted on: only a direct Initialize serves it.
    const Case cases[] = {
        {EInitializeType::AWAKE, true, true, true},
        {EInitializeType::START, false, true, true},
        {EInitializeType::MANUAL, false, false, true},
        {EInitializeType::INIT_FACADE, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto* object = SceneObject::Create("Pool");
        // Kept inactive until the init type is set; otherwise Awake would run inside AddComponent
        // with the default setting.
        object->SetActive(false);
        auto* pool = object->AddComponent<PrefabPool>();
        pool->_prefabs.push_back({engine::Resources::LoadTemplate("Pool/Gem"), 1});
        pool->_initType = c.type;
        // Awake runs here, which is the moment an AWAKE pool initialises itself.
        object->SetActive(true);
        EXPECT_EQ(pool->_pIsInitialised(), c.afterCreation);
        // Start runs in the first frame, so a START pool is ready after this step.
        runtime.StepFrames(1);
        EXPECT_EQ(pool->_pIsInitialised(), c.afterFirstFrame);
        // SafeInitialize makes up for a MANUAL pool that nobody has initialised, but leaves an
        // INIT_FACADE pool as it is.
        pool->SafeInitialize();
        EXPECT_EQ(pool->_pIsInitialised(), c.afterSafeInitialize);
        // A direct call works for any init type and does nothing on a pool that is already
        // initialised.
        pool->Initialize();
        EXPECT_TRUE(pool->_pIsInitialised());
    }
}

TEST_F(Pools, ReportsItsUsage) {
    struct Case {
        int size;
        int requests;
        bool growOk;
        const char* report;
        bool growthWarning;
    };
    const Case cases[] = {
        {3, 1, false, "[PrefabPool:Pool] - Has NOT Used Some Allocations: 2", false},
        {2, 2, false, "[PrefabPool:Pool] - Has Used ALL Allocations, Consider Raising", false},
        {1, 2, false, "[PrefabPool:Pool] - Has grown 1 times; currSize=2, origSize=1", true},
        {1, 2, true, "[PrefabPool:Pool] - Has grown 1 times; currSize=2, origSize=1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        engine::Log::ClearCaptured();
        PrefabPool* pool = MakePool({{"Pool/Gem", c.size}}, Policy::GROW_BY_ONE, false);
        pool->_isTrackUsage = true;
        pool->_isGrowOk = c.growOk;
        pool->Initialize();
        // Size 3 with 1 request leaves 2 unused; size 2 with 2 requests uses all; size 1 with 2
        // requests grows once to 2.
        AllocateMany(*pool, c.requests);
        pool->ReportUsage();
        EXPECT_TRUE(Logged(LogType::Log, c.report));
        // Growth is reported as a plain log line in both growth rows; _isGrowOk only decides
        // whether the same text also appears as a warning.
        EXPECT_EQ(Logged(LogType::Warning, "[PrefabPool:Pool] - Has grown 1 times; currSize=2, origSize=1"), c.growthWarning);
    }
}

TEST_F(Pools, OfflineCreationIsAnAuthoringStepRefusedWhilePlaying) {
    PrefabPool* pool = MakePool({{"Pool/Gem", 2}}, Policy::FAIL, false);
    EXPECT_FALSE(pool->OfflineCreateInstances());
    EXPECT_TRUE(Logged(LogType::Error, "[PrefabPool:Pool] Offline create not allowed by settings"));
    pool->_isCreateOffline = true;
    // Allowed because no frame has been stepped yet; after the step further down, the same call is
    // refused as playing.
    ASSERT_TRUE(pool->OfflineCreateInstances());
    ASSERT_EQ(pool->_pPoolSize(), 2);
    SceneObject* made = pool->_pInstanceDatas()->at(0)->_instance.get();

    // Initialize takes over the two existing instances instead of making two more, so the size
    // stays 2 and the first one made is the first one handed out.
    pool->Initialize();
    EXPECT_TRUE(Logged(LogType::Log, "[PrefabPool:Pool] InitOfflineInstances"));
    EXPECT_EQ(pool->_pPoolSize(), 2) << "the instances made ahead of time are taken";
    EXPECT_EQ(pool->AllocateFromPool(), made);

    runtime.StepFrames(1);
    EXPECT_FALSE(pool->OfflineDestroyInstances());
    EXPECT_TRUE(Logged(LogType::Error, "[PrefabPool:Pool] Offline destroy not allowed when playing"));
    // The setting is still on, so this refusal comes from playing alone.
    EXPECT_FALSE(pool->OfflineCreateInstances());
    EXPECT_TRUE(Logged(LogType::Error, "[PrefabPool:Pool] Offline create not allowed when playing"));
}

TEST_F(Pools, OfflineDestructionRemovesTheInstancesMadeAheadOfTime) {
    PrefabPool* pool = MakePool({{"Pool/Gem", 2}}, Policy::FAIL, false);
    // The setting is checked for destruction as well as for creation, and it has to be on for both
    // calls below.
    pool->_isCreateOffline = false;
    EXPECT_FALSE(pool->OfflineDestroyInstances());
    EXPECT_TRUE(Logged(LogType::Error, "[PrefabPool:Pool] Offline destroy not allowed by settings"));
    pool->_isCreateOffline = true;
    ASSERT_TRUE(pool->OfflineCreateInstances());
    // A Ref becomes empty when its object is destroyed, which a raw pointer could not show.
    engine::Ref<SceneObject> made(pool->_pInstanceDatas()->at(0)->_instance.get());
    ASSERT_TRUE(pool->OfflineDestroyInstances());
    EXPECT_FALSE(made);
    // The list itself is gone, not just empty, so code that reads _pInstanceDatas() has to expect
    // null, while _pPoolSize() simply gives 0.
    EXPECT_EQ(pool->_pInstanceDatas(), nullptr);
    EXPECT_EQ(pool->_pPoolSize(), 0);
}

TEST_F(Pools, ACallbackComponentThatIsNoCallbackIsLeftOutWithAnError) {
    PrefabPool* pool = MakePool({{"Pool/Gem", 1}});
    auto& data = *pool->_pInstanceDatas()->at(0);
    SceneObject* gem = data._instance.get();
    // A Transform is a component but has no pool callbacks. Setting the list checks each element
    // at once and logs the one that doesn't fit.
    data._pCallbackComponents({&gem->transform()});
    EXPECT_TRUE(Logged(LogType::Error,
                       "[PrefabPool] InstanceData.CheckCacheCallbacks: Component[0]: 'Gem(Clone) (engine.Transform)' does "
                       "not inherit IPoolComponents interface"));
    // The rejected component keeps its place as a null entry, so the callback list matches the
    // component list in length, and code walking it has to allow for null.
    ASSERT_EQ(data._pCallbacks().size(), 1u);
    EXPECT_EQ(data._pCallbacks()[0], nullptr);
    EXPECT_NE(pool->AllocateFromPool(), nullptr) << "empty elements are skipped";
}

TEST_F(Pools, ACallbackComponentDestroyedSinceIsSkipped) {
    PrefabPool* pool = MakePool({{"Pool/Coin", 1}});
    SceneObject* coin = pool->_pInstanceDatas()->at(0)->_instance.get();
    // Removes the probe labelled "second" after the pool has collected its callbacks at
    // initialisation, so the allocation below meets an entry whose component no longer exists.
    engine::DestroyImmediate(coin->GetComponents<pooltest::PoolProbe>().back());
    journal.clear();
    pool->AllocateFromPool();
    EXPECT_EQ(journal, (Journal{"first:awake", "first:allocated"}));
}

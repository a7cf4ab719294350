/*
 * Checks how a manager lends components out of a prefab pool and takes them back. Creating an
 * instance takes an object from the pool, finds the instance component on it, names the manager as
 * its destroyer and puts it on the manager's list; destroying undoes this and returns the object.
 * Bubbles and managers write to one journal, so the order of their hooks can be compared as a
 * whole. Pools are mostly made uninitialised and are set up by the manager, whose own moment of
 * initialising depends on its init type.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "framework/InitialisationProxy.h"
#include "presentation/InstanceManager.h"
#include "tests/presentation/PoolTestSupport.h"

using engine::LogType;
using engine::SceneObject;
using TavikEngine::EInitializeType;
using TavikEngine::InstanceManager;
using TavikEngine::PrefabPool;
using Journal = std::vector<std::string>;

namespace pooltest {
// A pooled component that the manager can list and notify. Its list node is a member, so the link
// lives and dies with the bubble, which is what lets a destroyed bubble drop out of the manager's
// list.
class Bubble : public engine::Behaviour, public InstanceManager<Bubble>::IInstance {
public:
    // Points at the running test's journal and is null between tests; the hooks then record
    // nothing.
    static inline Journal* journal = nullptr;
    InstanceManager<Bubble>::InstanceListNode node{this};
    // Set by the manager when it hands the bubble out and null again once it is taken back or the
    // manager is gone. A bubble asks to be returned through this pointer.
    IObjectDestroyer<Bubble*>* destroyer = nullptr;

    InstanceManager<Bubble>::InstanceListNode& _pInstanceListNode() override { return node; }
    void _pInstanceDestroyer(IObjectDestroyer<Bubble*>* value) override { destroyer = value; }
    void OnInstanceCreated() override { Note("instance created"); }
    void OnDestroyInstance() override { Note("instance destroyed"); }

private:
    void Note(const std::string& what) {
        if (journal != nullptr) journal->push_back(what + " " + name());
    }
};

// Journals the manager's own hooks after the base versions.
class BubbleManager : public InstanceManager<BubbleManager, Bubble> {
public:
    static inline Journal* journal = nullptr;
    // Counts runs, not success: a repeated initialisation raises it again.
    int initialisations = 0;

protected:
    void OnInitializeManager() override { ++initialisations; }
    void OnInstanceCreated(Bubble* inst) override {
        // The journal has \"manager created\" before \"instance created\" although the base
        // version runs first here, so the bubble is told outside this hook, after it. On
        // destruction the order is reversed and the bubble hears first.
        InstanceManager<Bubble>::OnInstanceCreated(inst);
        if (journal != nullptr) journal->push_back("manager created " + inst->name());
    }
    void OnDestroyInstance(Bubble* inst) override {
        InstanceManager<Bubble>::OnDestroyInstance(inst);
        if (journal != nullptr) journal->push_back("manager destroyed " + inst->name());
    }
};
}  // namespace pooltest

// The registered name is the one that appears in brackets in the manager's log lines, as in
// \"Bubble(Clone) (Tests.Bubble)\".
ISLE_REGISTER_TYPE(pooltest::Bubble, "Tests.Bubble") { type.Base<engine::Behaviour>(); }
ISLE_REGISTER_TYPE(pooltest::BubbleManager, "Tests.BubbleManager") {
    type.Base<engine::Behaviour>();
    pooltest::BubbleManager::DescribeFields(type);
}

using pooltest::Bubble;
using pooltest::BubbleManager;

namespace {
class InstanceManagers : public pooltest::PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        Bubble::journal = &journal;
        BubbleManager::journal = &journal;
    }
    void TearDown() override {
        // Cleared before the base tear-down, so hooks that fire while objects are being removed do
        // not write to the journal.
        Bubble::journal = nullptr;
        BubbleManager::journal = nullptr;
        PoolTest::TearDown();
    }

    // A manager over a pool of `count` bubbles; the pool initialises through the manager.
    BubbleManager* MakeManager(int count, EInitializeType initType = EInitializeType::AWAKE,
                               PrefabPool::EInstantiateFailedPolicy policy = PrefabPool::EInstantiateFailedPolicy::FAIL) {
        PrefabPool* pool = MakePool({{"Pool/Bubble", count}}, policy, false);
        auto* object = SceneObject::Create("Manager");
        // The object must be inactive before the component is added: an AWAKE manager initialises
        // on activation and needs its init type and pool in place by then.
        object->SetActive(false);
        auto* manager = object->AddComponent<BubbleManager>();
        manager->_initType = initType;
        manager->_prefabPool = pool;
        object->SetActive(true);
        return manager;
    }
};
}  // namespace

TEST_F(InstanceManagers, HandsOutLiveInstancesAndTakesThemBack) {
    BubbleManager* manager = MakeManager(2);
    ASSERT_TRUE(manager->_pIsInitialised());
    ASSERT_TRUE(manager->_prefabPool->_pIsInitialised()) << "connecting the pool initialises it";
    // Throws away what was noted during set-up, so that the comparison below covers the hand-out
    // alone.
    journal.clear();

    Bubble* bubble = manager->CreateInstance();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->sceneObject().activeSelf());
    EXPECT_EQ(bubble->destroyer, manager);
    EXPECT_EQ(manager->_pInstances(), std::vector<Bubble*>{bubble});
    EXPECT_EQ(journal, (Journal{"manager created Bubble(Clone)", "instance created Bubble(Clone)"}));
    const std::string text = "Bubble(Clone) (Tests.Bubble)";
    // Only the presence of these lines is checked, not their order; the journal covers the order
    // of the hooks.
    for (const std::string& line : {std::string("CreateInstance"), "OnSetInstanceStateAllocated: " + text,
                                    "AllocateInstance: " + text, "OnInstanceCreated: " + text}) {
        EXPECT_TRUE(Logged(LogType::Log, "[InstanceManager] " + line)) << line;
    }

    journal.clear();
    bubble->destroyer->DestroyObject(bubble);  // the instance asks to go
    EXPECT_EQ(journal, (Journal{"instance destroyed Bubble(Clone)", "manager destroyed Bubble(Clone)"}));
    EXPECT_TRUE(manager->_pInstances().empty());
    EXPECT_EQ(bubble->destroyer, nullptr);
    EXPECT_FALSE(bubble->sceneObject().activeSelf());
    EXPECT_EQ(manager->_prefabPool->_pActiveCount(), 0);
    for (const std::string& line : {"DestroyInstance: " + text, "OnDestroyInstance: " + text, "FreeInstance: " + text,
                                    "OnSetInstanceStateFree: " + text}) {
        EXPECT_TRUE(Logged(LogType::Log, "[InstanceManager] " + line)) << line;
    }
}

TEST_F(InstanceManagers, DestroyAllTakesEveryInstanceBackOldestFirst) {
    BubbleManager* manager = MakeManager(3);
    std::vector<Bubble*> bubbles;
    for (const char* name : {"A", "B", "C"}) {
        bubbles.push_back(manager->CreateInstance());
        // Clones share the name \"Bubble(Clone)\". The hooks read the name when they run, so
        // renaming now makes the order of destruction visible in the journal.
        bubbles.back()->sceneObject().name(name);
    }
    journal.clear();
    manager->DestroyAllInstances();
    EXPECT_TRUE(Logged(LogType::Log, "[InstanceManager] DestroyAllInstances"));
    EXPECT_EQ(journal, (Journal{"instance destroyed A", "manager destroyed A", "instance destroyed B", "manager destroyed B",
                                "instance destroyed C", "manager destroyed C"}));
    EXPECT_EQ(manager->_pInstanceList()->Count(), 0);
}

TEST_F(InstanceManagers, InitialisesAtItsMomentAndBehindAProxyOnlyForTheStartUpQueue) {
    // The two numbers are flags, 1 for initialised. START, for example, is 0 right after
    // activation and 1 two frames later, while MANUAL stays 0 even though its initialisation state
    // ends as FINISHED.
    struct Case {
        EInitializeType type;
        int afterCreation;
        int afterProxyStart;
    };
    // Only INIT_FACADE initialises when the start-up queue starts the proxy; every type finishes.
    const Case cases[] = {
        {EInitializeType::AWAKE, 1, 1},
        {EInitializeType::START, 0, 1},
        {EInitializeType::MANUAL, 0, 0},
        {EInitializeType::INIT_FACADE, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        engine::Log::ClearCaptured();
        PrefabPool* pool = MakePool({{"Pool/Bubble", 1}}, PrefabPool::EInstantiateFailedPolicy::FAIL, false);
        auto* object = SceneObject::Create("Manager");
        object->SetActive(false);
        // Uses the plain manager rather than BubbleManager: that one is a singleton, and from the
        // second case on its object would be removed while the first still lives.
        auto* manager = object->AddComponent<InstanceManager<Bubble>>();
        manager->_initType = c.type;
        manager->_prefabPool = pool;
        // The proxy gets its target while the object is inactive, so both components wake up fully
        // wired.
        object->AddComponent<InitialisationProxy>()->_targetScript = manager;
        object->SetActive(true);
        EXPECT_EQ(manager->_pIsInitialised(), c.afterCreation == 1);
        runtime.StepFrames(2);
        EXPECT_EQ(manager->_pIsInitialised(), c.afterProxyStart == 1);
        EXPECT_EQ(manager->_pInitialisationState(), InitialisationState::FINISHED);
        EXPECT_FALSE(Logged(LogType::Warning, "[InstanceManager] _Initialize: Reinitializing")) << "never twice";
    }
}

TEST_F(InstanceManagers, ManualInitialisationIsTheOnlyDirectOne) {
    BubbleManager* manager = MakeManager(1);
    // The manager already initialised on activation, so this call is refused with an error and the
    // count stays at 1.
    manager->Initialize();
    EXPECT_TRUE(Logged(LogType::Error, "[InstanceManager] Initialize: Unexpected init type: AWAKE"));
    EXPECT_EQ(manager->initialisations, 1);

    // A second singleton manager is due for removal, but no frame runs in this test, so it stays
    // usable to the end.
    BubbleManager* manual = MakeManager(1, EInitializeType::MANUAL);
    EXPECT_FALSE(manual->_pIsInitialised());
    manual->Initialize();
    manual->Initialize();
    EXPECT_TRUE(Logged(LogType::Warning, "[InstanceManager] _Initialize: Reinitializing"));
    EXPECT_EQ(manual->initialisations, 2) << "it runs again";
}

TEST_F(InstanceManagers, AReplacedPoolIsConnectedAtOnceAfterInitialisation) {
    BubbleManager* manager = MakeManager(1);
    PrefabPool* first = manager->_prefabPool.get();
    // Setting the pool already in use is not treated as a replacement and gives no warning.
    manager->SetPrefabPool(first);
    EXPECT_FALSE(Logged(LogType::Warning, "[InstanceManager] SetPrefabPool: Reinitializing prefab pool"));

    PrefabPool* second = MakePool({{"Pool/Bubble", 2}}, PrefabPool::EInstantiateFailedPolicy::FAIL, false);
    manager->SetPrefabPool(second);
    EXPECT_TRUE(Logged(LogType::Warning, "[InstanceManager] SetPrefabPool: Reinitializing prefab pool"));
    EXPECT_TRUE(second->_pIsInitialised());
    Bubble* bubble = manager->CreateInstance();
    ASSERT_NE(bubble, nullptr);
    // Pooled objects sit under their pool's object, so the parent tells which pool served the
    // request.
    EXPECT_EQ(bubble->sceneObject().parent(), &second->sceneObject());
}

TEST_F(InstanceManagers, APoolThatYieldsNothingGivesNoInstance) {
    BubbleManager* manager = MakeManager(1);
    ASSERT_NE(manager->CreateInstance(), nullptr);
    EXPECT_EQ(manager->CreateInstance(), nullptr) << "the pool is full";
    manager->SetPrefabPool(nullptr);
    EXPECT_EQ(manager->CreateInstance(), nullptr);
    // Neither the full pool nor the absent one added an entry, and the first bubble stays listed
    // after its pool was taken away.
    EXPECT_EQ(manager->_pInstances().size(), 1u);
}

TEST_F(InstanceManagers, APooledObjectWithoutTheInstanceComponentGoesBack) {
    PrefabPool* pool = MakePool({{"Pool/Gem", 1}});
    auto* object = SceneObject::Create("Manager");
    auto* manager = object->AddComponent<InstanceManager<Bubble>>();
    manager->SetPrefabPool(pool);
    // The pool has already given out its only Gem when the component turns out to be missing. The
    // manager has to return it, or the pool would go on counting it as active.
    EXPECT_EQ(manager->CreateInstance(), nullptr);
    EXPECT_TRUE(Logged(LogType::Error, "[InstanceManager] CreateInstance: 'Gem(Clone)' has no instance component"));
    EXPECT_EQ(pool->_pActiveCount(), 0);
}

TEST_F(InstanceManagers, TheFirstSingletonManagerWinsAndALaterOneRemovesItsObject) {
    BubbleManager* first = MakeManager(1);
    EXPECT_EQ(BubbleManager::_pInstance(), first);
    BubbleManager* second = MakeManager(1);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show. The
    // removal is checked after one frame, not straight after activation.
    engine::Ref<SceneObject> secondObject(&second->sceneObject());
    runtime.StepFrames(1);
    EXPECT_FALSE(secondObject) << "the whole object goes, without a message";
    EXPECT_FALSE(Logged(LogType::Error, "[InstanceManager] Instance already exists"));
    EXPECT_EQ(BubbleManager::_pInstance(), first);
    engine::DestroyImmediate(&first->sceneObject());
    EXPECT_EQ(BubbleManager::_pInstance(), nullptr);
}

TEST_F(InstanceManagers, InstancesAndManagersMayGoFirstWithoutDanglingLinks) {
    BubbleManager* manager = MakeManager(3);
    Bubble* a = manager->CreateInstance();
    Bubble* b = manager->CreateInstance();
    Bubble* c = manager->CreateInstance();
    // Destroyed directly, past manager and pool; taking out the middle one checks that its two
    // neighbours are joined again.
    engine::DestroyImmediate(&b->sceneObject());
    EXPECT_EQ(manager->_pInstances(), (std::vector<Bubble*>{a, c})) << "a destroyed instance leaves the list";
    manager->DestroyAllInstances();
    EXPECT_TRUE(manager->_pInstances().empty());

    Bubble* d = manager->CreateInstance();
    ASSERT_EQ(d->destroyer, manager);
    // The bubble sits under the pool and not under the manager, so it survives this and must not
    // keep a pointer to a destroyed manager.
    engine::DestroyImmediate(&manager->sceneObject());
    EXPECT_EQ(d->destroyer, nullptr) << "a live instance forgets a manager that is gone";
}

TEST_F(InstanceManagers, AnInstanceHandedOutAgainByAReusingPoolIsListedOnce) {
    BubbleManager* manager = MakeManager(1, EInitializeType::AWAKE, PrefabPool::EInstantiateFailedPolicy::USE_OLDEST);
    Bubble* first = manager->CreateInstance();
    // With room for one and USE_OLDEST, the second request gets the same bubble while it is still
    // on the list. Its one node must not be linked twice.
    EXPECT_EQ(manager->CreateInstance(), first);
    EXPECT_EQ(manager->_pInstances(), std::vector<Bubble*>{first});
}

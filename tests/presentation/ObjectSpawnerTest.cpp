/*
 * Checks a spawner composed of optional parts: an owner to notify, an instantiator that supplies
 * objects, a container to put them in and spawn points that choose the place. Spawning gets an
 * object, places it, and then tells the owner, the object and the caller in that order; despawning
 * tells the object before the owner and gives it back to the instantiator. Either a plain cloner
 * or a prefab pool can supply the objects, and only the pool may hand out one that is still
 * spawned. Owner and crates write to one journal, which fixes the order of the notices.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "presentation/BasicPrefabInstantiator.h"
#include "presentation/ObjectSpawner.h"
#include "tests/presentation/PoolTestSupport.h"

using engine::LogType;
using engine::SceneObject;
using engine::Vector3;
using TavikEngine::BasicPrefabInstantiator;
using TavikEngine::ObjectSpawner;
using TavikEngine::PrefabPool;
using TavikEngine::SpawnObjectUtils;
using Journal = std::vector<std::string>;

namespace pooltest {
// Shared by crates and owners, so notices from both land in one sequence. While it is null,
// notices are dropped.
Journal* g_spawnJournal = nullptr;

void NoteSpawn(const std::string& line) {
    if (g_spawnJournal != nullptr) g_spawnJournal->push_back(line);
}

// A spawnable component that remembers its spawner. The spawner sets this pointer on spawning and
// clears it on despawning or on its own destruction; SpawnObjectUtils::Despawn does nothing once
// it is null.
class Crate : public engine::Behaviour, public ObjectSpawner::ISpawnObject {
public:
    ObjectSpawner* spawner = nullptr;
    engine::SceneObject* _pGameObject() override { return &sceneObject(); }
    ObjectSpawner* _pSpawner() const override { return spawner; }
    void _pSpawner(ObjectSpawner* value) override { spawner = value; }
    // Writes the position as it is at this moment, so the journal also proves that the crate was
    // placed before it was told.
    void OnSpawned() override { NoteSpawn("crate spawned at " + transform().position().ToString()); }
    void OnDespawn() override { NoteSpawn("crate despawn"); }
};

class SpawnOwner : public engine::Behaviour, public ObjectSpawner::IOwner {
public:
    void OnSpawned(engine::SceneObject&) override { NoteSpawn("owner spawned"); }
    void OnDespawn(engine::SceneObject&) override { NoteSpawn("owner despawn"); }
};

// Answers its positions in turn, then refuses.
class ListedPoints : public engine::Behaviour, public ObjectSpawner::ISpawnPoints {
public:
    std::vector<Vector3> points;
    bool ChooseSpawnPoint(Vector3& position) override {
        // A refusal leaves the position untouched; the spawner then gives up on the rest of the
        // request.
        if (points.empty()) return false;
        position = points.front();
        points.erase(points.begin());
        return true;
    }
};
}  // namespace pooltest

// Only Crate is registered by name. SpawnOwner and ListedPoints are added straight from code in
// these tests.
ISLE_REGISTER_TYPE(pooltest::Crate, "Tests.Crate") { type.Base<engine::Behaviour>(); }

using pooltest::Crate;
using pooltest::ListedPoints;
using pooltest::SpawnOwner;

namespace {
class Spawners : public pooltest::PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        pooltest::g_spawnJournal = &journal;
    }
    void TearDown() override {
        // Comes before the base tear-down, so crates removed there no longer write to the journal.
        pooltest::g_spawnJournal = nullptr;
        PoolTest::TearDown();
    }

    struct Parts {
        SceneObject* owner = nullptr;
        SceneObject* instantiator = nullptr;
        SceneObject* container = nullptr;
        SceneObject* points = nullptr;
    };

    // A spawner composed from `parts` (each optional), reporting failed spawns.
    static ObjectSpawner* MakeSpawner(const Parts& parts) {
        auto* object = SceneObject::Create("Spawner");
        // The spawner composes its parts on activation, so the fields have to be filled while the
        // object is inactive. A missing instantiator, for instance, is reported at that point.
        object->SetActive(false);
        auto* spawner = object->AddComponent<ObjectSpawner>();
        spawner->_owner = parts.owner;
        spawner->_objectInstantiator = parts.instantiator;
        spawner->_objectContainer = parts.container;
        spawner->_defaultSpawnPoints = parts.points;
        spawner->_isFailedSpawnError = true;
        object->SetActive(true);
        return spawner;
    }

    // Supplies a new crate for each request and, unlike a pool, destroys what is given back.
    static SceneObject* Cloner() {
        auto* object = SceneObject::Create("Cloner");
        object->AddComponent<BasicPrefabInstantiator>()->_prefab = engine::Resources::LoadTemplate("Pool/Crate");
        return object;
    }
    static SceneObject* Owner() {
        auto* object = SceneObject::Create("Owner");
        object->AddComponent<SpawnOwner>();
        return object;
    }
};
}  // namespace

TEST_F(Spawners, ComposingReportsEveryPartThatIsMissingOrWrong) {
    struct Case {
        bool badOwner;
        bool badInstantiator;
        bool noInstantiator;
        bool badPoints;
        const char* error;
    };
    const Case cases[] = {
        {true, false, false, false, "[ObjectSpawner] Bad owner"},
        {false, true, false, false, "[ObjectSpawner] Bad object instantiator"},
        {false, false, true, false, "[ObjectSpawner] No object instantiator"},
        {false, false, false, true, "[ObjectSpawner] Bad spawn points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        engine::Log::ClearCaptured();
        // An object with none of the expected components, which makes it wrong in whichever role a
        // case puts it.
        auto* plain = SceneObject::Create("Plain");
        Parts parts;
        // Sound parts fill the places a case does not spoil, so the single error can only come
        // from the one it does.
        parts.owner = c.badOwner ? plain : Owner();
        parts.instantiator = c.noInstantiator ? nullptr : c.badInstantiator ? plain : Cloner();
        parts.points = c.badPoints ? plain : nullptr;
        ObjectSpawner* spawner = MakeSpawner(parts);
        EXPECT_TRUE(Logged(LogType::Error, c.error));
        EXPECT_EQ(engine::Log::Captured().size(), 1u) << "only that part is reported";
        // Only the instantiator decides whether the spawner can work. With a bad owner or bad
        // spawn points it reports the error and stays valid.
        EXPECT_EQ(spawner->_pIsValid(), !c.badInstantiator && !c.noInstantiator);
        if (!spawner->_pIsValid()) {
            EXPECT_EQ(spawner->SpawnObject(Vector3::zero()), nullptr);
            EXPECT_TRUE(Logged(LogType::Warning, "[ObjectSpawner] Cannot spawn objects"));
        }
    }
}

TEST_F(Spawners, PlacesEachObjectAndTellsOwnerObjectAndCaller) {
    auto* container = SceneObject::Create("Crates");
    // The offset tells world from local placing: a crate at world x = 1 has local x = -99 here, so
    // the position check below would fail if the point were taken as local.
    container->transform().position({100, 0, 0});
    ObjectSpawner* spawner = MakeSpawner({Owner(), Cloner(), container, nullptr});
    EXPECT_FALSE(spawner->_isCheckRespawn) << "a plain cloner never hands out a spawned object";

    int called = 0;
    // The callback runs last for each crate, and one crate is finished before the next begins, as
    // the journal below shows.
    spawner->SpawnObjects(2, Vector3(1, 2, 3), [&](SceneObject& obj) {
        ++called;
        journal.push_back("caller " + obj.name());
    });
    ASSERT_EQ(spawner->_pObjects()->size(), 2u);
    SceneObject* first = spawner->_pObjects()->at(0)._gameObject.get();
    EXPECT_EQ(first->parent(), container);
    EXPECT_EQ(first->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(first->GetComponent<Crate>()->spawner, spawner);
    EXPECT_EQ(journal, (Journal{"owner spawned", "crate spawned at (1.0, 2.0, 3.0)", "caller Crate(Clone)", "owner spawned",
                                "crate spawned at (1.0, 2.0, 3.0)", "caller Crate(Clone)"}));
    // A count of zero is accepted and adds nothing.
    spawner->SpawnObjects(0, Vector3::zero());
    EXPECT_EQ(spawner->_pObjects()->size(), 2u);

    journal.clear();
    engine::Ref<SceneObject> gone(first);
    // Goes through the crate's own spawner pointer, with no need to name the spawner. The object
    // is still there for the checks that follow, as its destruction is only checked a frame later.
    SpawnObjectUtils::Despawn(*first->GetComponent<Crate>());
    EXPECT_EQ(journal, (Journal{"crate despawn", "owner despawn"}));
    EXPECT_EQ(first->GetComponent<Crate>()->spawner, nullptr);
    EXPECT_EQ(spawner->_pObjects()->size(), 1u);
    runtime.StepFrames(1);
    EXPECT_FALSE(gone) << "the plain cloner destroys what comes back";
}

TEST_F(Spawners, AReusingPoolRespawnsTheOldestUnderItsOneEntry) {
    PrefabPool* pool = MakePool({{"Pool/Crate", 2}}, PrefabPool::EInstantiateFailedPolicy::USE_OLDEST);
    ObjectSpawner* spawner = MakeSpawner({Owner(), &pool->sceneObject(), nullptr, nullptr});
    EXPECT_TRUE(spawner->_isCheckRespawn);
    SceneObject* oldest = spawner->SpawnObject(Vector3(1, 0, 0));
    spawner->SpawnObject(Vector3(2, 0, 0));
    journal.clear();

    // Both pool objects are in use, so the third request gets the first one back. It is despawned
    // in full before it is spawned anew, so owner and crate see a matched pair of notices and not
    // two spawns in a row.
    EXPECT_EQ(spawner->SpawnObject(Vector3(3, 0, 0)), oldest);
    EXPECT_EQ(journal, (Journal{"crate despawn", "owner despawn", "owner spawned", "crate spawned at (3.0, 0.0, 0.0)"}));
    ASSERT_EQ(spawner->_pObjects()->size(), 2u) << "still one entry per object";
    EXPECT_EQ(spawner->_pObjects()->at(0)._gameObject.get(), oldest) << "the entry stays in place";
    EXPECT_EQ(pool->_pActiveCount(), 2);
}

TEST_F(Spawners, SpawnPointsChooseThePlaceAndARefusalStopsTheRest) {
    auto* pointsObject = SceneObject::Create("Points");
    auto* points = pointsObject->AddComponent<ListedPoints>();
    points->points = {Vector3(5, 0, 0)};
    ObjectSpawner* spawner = MakeSpawner({nullptr, Cloner(), nullptr, pointsObject});
    // Set apart from the listed point, so a crate placed at the spawner by mistake would show up
    // at z = 9.
    spawner->transform().position({0, 0, 9});

    // Three are asked for with one point listed: the first lands at x = 5, the second is refused,
    // and the third is not tried. That leaves one crate and a single warning, with no fallback to
    // the spawner's position.
    spawner->SpawnObjects(3);
    ASSERT_EQ(spawner->_pObjects()->size(), 1u);
    EXPECT_EQ(spawner->_pObjects()->at(0)._gameObject->transform().position(), Vector3(5, 0, 0));
    int warnings = 0;
    // The comparison counts as 1 or 0, so the sum is the number of matching messages.
    for (const auto& entry : engine::Log::Captured()) warnings += entry.message == "[ObjectSpawner] Failed to choose spawn point";
    EXPECT_EQ(warnings, 1);

    ObjectSpawner::SimpleSpawnPoint fixed;
    fixed._pos = Vector3(7, 0, 0);
    // Points passed with the call are used instead of the default ones, which are empty by now and
    // would refuse.
    spawner->SpawnObjects(2, &fixed);
    EXPECT_EQ(spawner->_pObjects()->back()._gameObject->transform().position(), Vector3(7, 0, 0));

    ObjectSpawner* plain = MakeSpawner({nullptr, Cloner(), nullptr, nullptr});
    plain->transform().position({0, 0, 9});
    plain->SpawnObjects(1);
    EXPECT_EQ(plain->_pObjects()->at(0)._gameObject->transform().position(), Vector3(0, 0, 9))
        << "without spawn points at the spawner itself";
}

TEST_F(Spawners, LeavesAloneWhatItDoesNotHold) {
    ObjectSpawner* spawner = MakeSpawner({Owner(), Cloner(), nullptr, nullptr});
    spawner->SpawnObject(Vector3::zero());
    auto* stranger = SceneObject::Create("Stranger");
    journal.clear();
    // An object the spawner has no entry for only brings a warning: no notices go out, the object
    // lives on and the held crate keeps its entry.
    spawner->DespawnObject(stranger);
    EXPECT_TRUE(Logged(LogType::Warning, "[ObjectSpawner] Cannot despawn object"));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(spawner->_pObjects()->size(), 1u);
    EXPECT_TRUE(stranger->IsAlive());
}

TEST_F(Spawners, ForgetsObjectsDestroyedElsewhereWithoutNotices) {
    ObjectSpawner* spawner = MakeSpawner({Owner(), Cloner(), nullptr, nullptr});
    SceneObject* a = spawner->SpawnObject(Vector3::zero());
    spawner->SpawnObject(Vector3::one());
    journal.clear();
    // Destroyed without asking the spawner, which later drops the entry but tells nobody, since
    // the crate is no longer there to be despawned.
    engine::Destroy(a);
    runtime.StepFrames(2);
    EXPECT_EQ(spawner->_pObjects()->size(), 1u);
    EXPECT_TRUE(journal.empty());

    // One crate is left, so there is exactly one pair of notices; the destroyed one adds none.
    spawner->DespawnAll();
    EXPECT_EQ(journal, (Journal{"crate despawn", "owner despawn"}));
    EXPECT_TRUE(spawner->_pObjects()->empty());
}

TEST_F(Spawners, AnInstantiatorThatGivesNoSceneObjectFailsTheSpawn) {
    // A full pool gives nothing; a cloner of a component gives a component, not an object.
    for (bool componentPrefab : {false, true}) {
        SCOPED_TRACE(componentPrefab ? "component" : "full pool");
        engine::Log::ClearCaptured();
        SceneObject* instantiator = nullptr;
        if (componentPrefab) {
            instantiator = SceneObject::Create("Cloner");
            auto* original = SceneObject::Create("Original")->AddComponent<Crate>();
            // The prefab is a component here, and the copy handed back is one too, which the
            // spawner does not accept as an object.
            instantiator->AddComponent<BasicPrefabInstantiator>()->_prefab = original;
        } else {
            // With a count of 0 the pool has no object to give from the start, and its default
            // policy is left as it is.
            instantiator = &MakePool({{"Pool/Crate", 0}})->sceneObject();
        }
        ObjectSpawner* spawner = MakeSpawner({nullptr, instantiator, nullptr, nullptr});
        EXPECT_EQ(spawner->SpawnObject(Vector3::zero()), nullptr);
        EXPECT_TRUE(Logged(LogType::Warning, "[ObjectSpawner] Failed to instantiate object"));
        // A failed spawn must not leave an empty entry behind.
        EXPECT_TRUE(spawner->_pObjects()->empty());
    }
}

TEST_F(Spawners, SceneDataComposesAPoolAndASpawnerOverIt) {
    // Pool, spawner and container all come from the scene's data here, so this checks that the
    // links between them survive loading and not just wiring by code.
    ASSERT_NE(engine::SceneManager::LoadScene("Spawning"), nullptr);
    auto* pool = engine::FindObjectOfType<PrefabPool>();
    auto* spawner = engine::FindObjectOfType<ObjectSpawner>();
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(spawner, nullptr);
    EXPECT_TRUE(pool->_pIsInitialised()) << "initialised when created";
    EXPECT_EQ(pool->_pPoolSize(), 2);
    EXPECT_TRUE(spawner->_isCheckRespawn) << "the pool hands out again what is still spawned";

    SceneObject* box = spawner->SpawnObject(Vector3(0, 0, 4));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name(), "Box");
    // The container named in the scene takes the crate away from its place under the pool.
    EXPECT_EQ(box->parent(), SceneObject::Find("Spawned"));
    EXPECT_NE(box->GetComponent<Crate>(), nullptr);
}

TEST_F(Spawners, ObjectsOutlivingTheirSpawnerForgetIt) {
    ObjectSpawner* spawner = MakeSpawner({Owner(), Cloner(), nullptr, nullptr});
    SceneObject* crate = spawner->SpawnObject(Vector3::zero());
    // The crate outlives the spawner, so its back pointer has to be cleared now; the Despawn below
    // would otherwise call into a destroyed object.
    engine::DestroyImmediate(&spawner->sceneObject());
    EXPECT_EQ(crate->GetComponent<Crate>()->spawner, nullptr);
    journal.clear();
    SpawnObjectUtils::Despawn(*crate->GetComponent<Crate>());
    EXPECT_TRUE(journal.empty()) << "no spawner, nothing happens";
}

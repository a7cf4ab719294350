/*
 * Checks scene loading from end to end. The fixture points the data path at the test data; tests
 * then load scenes by name, build index or inline text, and compare the loaded scene list, the
 * objects found and their field values with what the data should give. The small component classes
 * are registered under names that scene data uses, so that a load can create them and fill their
 * fields. A static counter on one of them records Awake calls and is cleared before each test.
 * Failed loads are held to a strict rule: the scene list and the count of live objects must stay
 * as they were.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
// The gap at 1 makes the value of RUN differ from its position in the list. A reader that took the
// position would give 1, and the check for RUN would fail.
enum class Gait { WALK = 0, RUN = 2 };

// Reached through a reference in a scene. The default of 0 differs from the -9.5 that the test
// expects, so an asset whose field was not read is noticed.
class Tuning : public DataAsset {
public:
    float _gravity = 0.0f;
};

// Stands in for a physics body: a plain component that references can name.
class Body : public Component {};

// Holds a field for each kind of value that the scene tests set: numbers, a string, an enum, a
// colour, a list of vectors, and references to a component, an object, a template and a data
// asset. The number defaults are zero while Start must give 2.5 and 7, so a skipped field fails
// the test.
class Mover : public Behaviour {
public:
    // Shared by all Movers in the process, so it carries over from one test to the next unless
    // SetUp clears it.
    static inline int awakeCalls = 0;
    float _speed = 0.0f;
    int _count = 0;
    std::string _label;
    Gait _gait = Gait::WALK;
    Color _colour;
    std::vector<Vector3> _waypoints;
    Ref<Body> _target;
    Ref<SceneObject> _friend;
    std::vector<Ref<Mover>> _others;
    Ref<Template> _coin;
    Ref<Tuning> _tuning;
    // Not registered as a field, so scene data does not set it. Awake writes it, and it tells
    // whether _target was already resolved at that moment.
    bool awakeSawTarget = false;
    void Awake() override {
        ++awakeCalls;
        // Sampled here because a reference filled in after Awake would look correct by the time
        // the test reads it.
        awakeSawTarget = static_cast<bool>(_target);
    }
};

// Sits on the coin template. The scene test expects _value and _owner to come from the scene's
// overrides, while _sparkle must point inside the same instance.
class Coin : public Behaviour {
public:
    int _value = 0;
    Ref<SceneObject> _sparkle;
    Ref<SceneObject> _owner;
};

// Asks for another load from inside a load.
class LoadOnAwake : public Behaviour {
public:
    // Has to be filled from the scene data before Awake runs, since Awake passes it on as the
    // scene to load.
    std::string _scene;
    // Runs while the outer load is still at work. The result is dropped, because the nested
    // request is expected to be carried out later, at the end of the frame.
    void Awake() override { SceneManager::LoadScene(_scene, LoadSceneMode::Additive); }
};
}  // namespace

// The first string is the type's name in the engine's data and the second is the field's key.
// Renaming either one means changing the test data too.
ISLE_REGISTER_TYPE(Tuning, "Tests.Scenes.Tuning") { type.Base<DataAsset>().Field("_gravity", &Tuning::_gravity); }
// The base is Component and not Behaviour, which is why setting "enabled" on a Body is one of the
// errors expected further down.
ISLE_REGISTER_TYPE(Body, "Tests.Scenes.Body") { type.Base<Component>(); }
// These strings are what scene texts write under "type" and "fields", and they also appear in the
// expected error messages. Renaming a member is harmless as long as its string stays the same.
ISLE_REGISTER_TYPE(Mover, "Tests.Scenes.Mover") {
    // awakeCalls and awakeSawTarget are left off the list because they are the test's own records
    // and not scene data.
    type.Base<Behaviour>()
        .Field("_speed", &Mover::_speed)
        .Field("_count", &Mover::_count)
        .Field("_label", &Mover::_label)
        .Field("_gait", &Mover::_gait)
        .Field("_colour", &Mover::_colour)
        .Field("_waypoints", &Mover::_waypoints)
        .Field("_target", &Mover::_target)
        .Field("_friend", &Mover::_friend)
        .Field("_others", &Mover::_others)
        .Field("_coin", &Mover::_coin)
        .Field("_tuning", &Mover::_tuning);
}
// Override keys join this type name and a field name with a dot, as in "Tests.Scenes.Coin._valu",
// where the last letter is missing and the load must fail.
ISLE_REGISTER_TYPE(Coin, "Tests.Scenes.Coin") {
    type.Base<Behaviour>().Field("_value", &Coin::_value).Field("_sparkle", &Coin::_sparkle).Field("_owner", &Coin::_owner);
}
ISLE_REGISTER_TYPE(LoadOnAwake, "Tests.Scenes.LoadOnAwake") { type.Base<Behaviour>().Field("_scene", &LoadOnAwake::_scene); }

namespace {
// Each test gets its own runtime from the base class, and this layer adds the test data path, a
// cleared Awake counter and a helper that lists the loaded scenes.
class SceneManagerTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        // Has to come before the first load of the test, because scenes/build.json and the scene
        // files are looked up below the data path.
        Application::dataPath(ISLE_TEST_DATA_DIR);
        Mover::awakeCalls = 0;
    }
    // Sets the fixed assets directory rather than the value found in SetUp, so that tests run
    // later in the same process do not read this fixture's data.
    void TearDown() override { Application::dataPath(ISLE_ASSETS_DIR); }

    // Follows the index order of GetSceneAt, so comparing the result checks which scenes are
    // loaded and also their order. The scene that holds kept objects is not listed: the test with
    // Keeper still expects just "Level".
    static std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) names.push_back(SceneManager::GetSceneAt(i)->name());
        return names;
    }
};
}  // namespace

TEST_F(SceneManagerTest, ReadsTheBuildList) {
    // Seven entries make 0 to 6 the valid indices. The checks below use both ends, then 7 and -1
    // as the nearest values outside, which must give an empty name.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 7);
    EXPECT_EQ(SceneManager::GetBuildSceneName(0), "Start");
    // This entry has no scene file, as a later test relies on. Being in the build list does not
    // require one.
    EXPECT_EQ(SceneManager::GetBuildSceneName(6), "Missing");
    EXPECT_EQ(SceneManager::GetBuildSceneName(7), "");
    EXPECT_EQ(SceneManager::GetBuildSceneName(-1), "");
}

// Walks through what Start must build: scene settings, transform, plain fields, references and a
// template instance. ASSERT is used where the next lines would otherwise go through a null
// pointer.
TEST_F(SceneManagerTest, ASingleLoadBuildsEveryObjectWithItsSettingsAndFields) {
    Scene* scene = SceneManager::LoadScene("Start");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene(), scene);
    EXPECT_EQ(scene->buildIndex(), 0);
    EXPECT_EQ(scene->path(), "scenes/Start.scene.json");
    // The runtime begins with a scene named "Untitled", so a list with the single entry "Start"
    // shows that a single load replaced it.
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Start"}) << "the default scene made way";

    SceneObject* player = SceneObject::Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(player->layer(), 8);
    EXPECT_EQ(player->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(player->transform().localRotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(player->transform().localScale(), Vector3(2, 2, 2));

    auto* mover = player->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->_speed, 2.5f);
    EXPECT_EQ(mover->_count, 7);
    EXPECT_EQ(mover->_label, "hero");
    EXPECT_EQ(mover->_gait, Gait::RUN);
    EXPECT_EQ(mover->_colour, Color(1, 0, 0, 1)) << "a colour without alpha is opaque";
    EXPECT_EQ(mover->_waypoints, (std::vector<Vector3>{{0, 0, 1}, {0, 0, 2}}));

    SceneObject* enemy = SceneObject::Find("World/Enemy");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(mover->_target.get(), enemy->GetComponent<Body>()) << "a component field takes the object's component";
    EXPECT_EQ(mover->_friend.get(), SceneObject::Find("World"));
    // Asserted before the indexing below, which would run past the end of a shorter list.
    ASSERT_EQ(mover->_others.size(), 2u);
    EXPECT_EQ(mover->_others[0].get()->name(), "Hidden") << "references reach inactive objects";
    // A null entry keeps its place in the list instead of being dropped, which is why the size is
    // still 2.
    EXPECT_EQ(mover->_others[1], nullptr);
    ASSERT_TRUE(mover->_coin);
    EXPECT_EQ(mover->_coin->path(), "Scenes/Coin");
    ASSERT_TRUE(mover->_tuning);
    EXPECT_FLOAT_EQ(mover->_tuning->_gravity, -9.5f);

    SceneObject* coin = SceneObject::Find("World/Coin 3");
    ASSERT_NE(coin, nullptr) << "a template instance takes the name the scene gives it";
    EXPECT_EQ(coin->tag(), "Pickup");
    EXPECT_EQ(coin->transform().localPosition(), Vector3(4, 0, 2));
    auto* coinBehaviour = coin->GetComponent<Coin>();
    EXPECT_EQ(coinBehaviour->_value, 5) << "the override wins over the template's value";
    EXPECT_EQ(coinBehaviour->_owner.get(), player) << "an override's reference resolves in the scene";
    // Compares with the Sparkle found in the scene, so a reference still pointing at the
    // template's own object would fail here.
    EXPECT_EQ(coinBehaviour->_sparkle.get(), SceneObject::Find("World/Coin 3/Sparkle"));

    // Find skips inactive objects, so finding Idle at all shows that the object is active and that
    // the behaviour alone is disabled.
    auto* idle = SceneObject::Find("Idle")->GetComponent<Mover>();
    EXPECT_FALSE(idle->enabled());
    EXPECT_TRUE(idle->HasAwoken()) << "a disabled behaviour on an active object still wakes";
}

// Checks the order of a load, in which fields and references come first and Awake after them, and
// then the same for an object that wakes later on being activated.
TEST_F(SceneManagerTest, AwakeRunsAfterReferencesResolveAndInactiveObjectsStayDormant) {
    ASSERT_NE(SceneManager::LoadScene("Start"), nullptr);
    auto* player = SceneObject::Find("Player")->GetComponent<Mover>();
    EXPECT_TRUE(player->awakeSawTarget);
    // Start holds three Movers. Two wake during the load, and the third waits for the SetActive
    // call below.
    EXPECT_EQ(Mover::awakeCalls, 2) << "Player and Idle; Hidden is inactive";

    // Goes through World's transform because SceneObject::Find would return null for an inactive
    // object.
    SceneObject* hidden = &SceneObject::Find("World")->transform().Find("Hidden")->sceneObject();
    auto* dormant = hidden->GetComponent<Mover>();
    EXPECT_FALSE(dormant->HasAwoken());
    // No frame is stepped between this call and the next check, so waking has to happen inside
    // SetActive.
    hidden->SetActive(true);
    EXPECT_TRUE(dormant->HasAwoken());
    // The reference must hold by the time of this late Awake too, although the object was inactive
    // during the load.
    EXPECT_TRUE(dormant->awakeSawTarget);
}

// Hidden is the object that tells the searches apart: it raises the Mover count from 2 to 3 when
// inactive objects are asked for, while a search by name does not see it.
TEST_F(SceneManagerTest, FindsByTypeNameAndTagAfterALoad) {
    ASSERT_NE(SceneManager::LoadScene("Start"), nullptr);
    EXPECT_EQ(FindObjectsOfType<Mover>().size(), 2u) << "Player and Idle";
    EXPECT_EQ(FindObjectsOfType<Mover>(true).size(), 3u) << "with the inactive Hidden";
    EXPECT_EQ(FindObjectsOfType<Body>().size(), 2u);
    EXPECT_EQ(SceneObject::Find("Hidden"), nullptr) << "finding by name skips inactive objects";
    EXPECT_EQ(SceneObject::Find("World/Enemy")->name(), "Enemy");
    EXPECT_EQ(SceneObject::FindWithTag("Enemy"), SceneObject::Find("World/Enemy"));
    EXPECT_EQ(SceneObject::FindGameObjectsWithTag("Player").size(), 1u);
}

TEST_F(SceneManagerTest, ASingleLoadReplacesTheLoadedScenesButKeepsObjectsMarkedToSurvive) {
    ASSERT_NE(SceneManager::LoadScene("Start"), nullptr);
    // New objects go to the active scene, here Start. Without the mark on the next line, Keeper
    // would be destroyed along with it.
    SceneObject* keeper = SceneObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    ASSERT_NE(SceneManager::LoadScene("Extra", LoadSceneMode::Additive), nullptr);
    // Held as a Ref because the object is gone after the load. A Ref can then be tested, while a
    // raw pointer would dangle.
    Ref<SceneObject> player(SceneObject::Find("Player"));
    std::vector<std::string> unloaded;
    // Added after the setup loads, so the unloading of "Untitled" is not recorded. Names are
    // stored instead of pointers because the scenes no longer exist when the list is compared.
    SceneManager::sceneUnloaded().Add([&](Scene* scene) { unloaded.push_back(scene->name()); });

    // Index 1 is Level. No mode is given, so this is a single load, which has to replace both
    // Start and Extra.
    Scene* level = SceneManager::LoadScene(1);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), "Level");
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Level"});
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Start", "Extra"}));
    EXPECT_FALSE(player) << "objects of the old scenes are destroyed";
    // Comparing the pointer shows that the very same object survived and not a copy of it.
    EXPECT_EQ(SceneObject::Find("Keeper"), keeper);
    EXPECT_TRUE(keeper->isKeptAcrossLoads());
    EXPECT_NE(SceneObject::Find("Level Root"), nullptr);
}

TEST_F(SceneManagerTest, AnAdditiveLoadAddsASceneAndLeavesTheActiveOne) {
    Scene* start = SceneManager::LoadScene("Start");
    std::vector<std::pair<std::string, LoadSceneMode>> loads;
    // Both handlers are added after Start is loaded, so the additive load of Level is the one load
    // they can see.
    SceneManager::sceneLoaded().Add([&](Scene* scene, LoadSceneMode mode) { loads.emplace_back(scene->name(), mode); });
    int activeChanges = 0;
    SceneManager::activeSceneChanged().Add([&](Scene*, Scene*) { ++activeChanges; });

    Scene* level = SceneManager::LoadScene("Level", LoadSceneMode::Additive);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Start", "Level"}));
    EXPECT_EQ(SceneManager::GetActiveScene(), start);
    EXPECT_EQ(activeChanges, 0);
    EXPECT_EQ(SceneManager::GetSceneByName("Level"), level);
    EXPECT_NE(SceneObject::Find("Player"), nullptr);
    EXPECT_EQ(SceneObject::Find("Level Root")->scene(), level);
    EXPECT_EQ(loads, (std::vector<std::pair<std::string, LoadSceneMode>>{{"Level", LoadSceneMode::Additive}}));
}

// An additive load alone must not raise the event, so three scenes and three changes of state
// still give just two entries.
TEST_F(SceneManagerTest, RaisesActiveSceneChangedWithThePreviousAndNewScene) {
    std::vector<std::pair<std::string, std::string>> changes;
    SceneManager::activeSceneChanged().Add([&](Scene* previous, Scene* next) {
        // Copies the names at once, since a single load destroys the previous scene. The null case
        // is covered for a change that has no previous scene.
        changes.emplace_back(previous != nullptr ? previous->name() : "none", next->name());
    });
    ASSERT_NE(SceneManager::LoadScene("Start"), nullptr);
    Scene* extra = SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    EXPECT_TRUE(SceneManager::SetActiveScene(extra));
    // The call still returns true, so the result means that the scene is active and not that it
    // has just been switched to.
    EXPECT_TRUE(SceneManager::SetActiveScene(extra)) << "already active: no second event";
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"Untitled", "Start"}, {"Start", "Extra"}}));
    EXPECT_EQ(SceneObject::Create("Fresh")->scene(), extra) << "new objects go to the active scene";
}

TEST_F(SceneManagerTest, AnAsyncLoadProgressesOverFramesAndWaitsForActivation) {
    ASSERT_NE(SceneManager::LoadScene("Start"), nullptr);
    auto operation = SceneManager::LoadSceneAsync("Level");
    // Set before any frame runs. Otherwise the operation could go on to activate the scene, and
    // the progress would not stay at 0.9.
    operation->allowSceneActivation(false);
    // The value before the first frame is the first entry, so four frames give five samples.
    std::vector<float> progress{operation->progress()};
    for (int frame = 0; frame < 4; ++frame) {
        runtime.StepFrames(1);
        progress.push_back(operation->progress());
    }
    // The floats are compared exactly, so the load has to report precisely 0.9f. Adding 0.3f three
    // times gives about 0.90000004, which is a different float, and would fail here.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.3f, 0.6f, 0.9f, 0.9f}));
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Start") << "nothing changes before activation";
    EXPECT_EQ(SceneObject::Find("Level Root"), nullptr);

    bool completed = false;
    // Added while the operation is still held back, so the flag can be set only once activation is
    // allowed.
    operation->OnCompleted([&](AsyncOperation&) { completed = true; });
    operation->allowSceneActivation(true);
    // One frame has to be enough to finish, because the reading is already done and activation is
    // all that was waiting.
    runtime.StepFrames(1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FALSE(operation->failed());
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Level"});
    EXPECT_NE(SceneObject::Find("Level Root"), nullptr);
}

namespace {
// Loads a scene asynchronously from a routine and notes when the wait ends.
class AsyncLoader : public Behaviour {
public:
    // Stays at -1 if the wait never ends, which the test tells apart from a real frame number by
    // asking for more than 0.
    int resumedOnFrame = -1;
    bool sceneWasThere = false;
    // Suspends at co_await until the load is finished. The findings go into members, so the test
    // can read them after the routine has ended.
    Routine Load() {
        co_await Await(SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive));
        resumedOnFrame = Time::frameCount();
        // Looked up straight after resuming, so it would be false if the routine were woken before
        // the scene was in place.
        sceneWasThere = SceneManager::GetSceneByName("Extra") != nullptr;
    }
};
}  // namespace

TEST_F(SceneManagerTest, ARoutineAwaitingAnAsyncLoadResumesAfterTheSceneIsThere) {
    ASSERT_NE(SceneManager::LoadScene("Start"), nullptr);
    // Made after Start is loaded, so it belongs to Start. The additive load leaves that scene
    // alone, and the routine's owner stays alive.
    auto* loader = SceneObject::Create("Loader")->AddComponent<AsyncLoader>();
    loader->StartCoroutine(loader->Load());
    // In the test above, a load reaches 0.9 in three frames and needs one more to activate. Five
    // frames leave some room, so the exact frame is not fixed here.
    runtime.StepFrames(5);
    EXPECT_TRUE(loader->sceneWasThere);
    EXPECT_GT(loader->resumedOnFrame, 0);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Start", "Extra"}));
}

TEST_F(SceneManagerTest, UnloadsASceneAsynchronouslyButNeverTheLastOne) {
    Scene* start = SceneManager::LoadScene("Start");
    ASSERT_NE(SceneManager::LoadScene("Extra", LoadSceneMode::Additive), nullptr);
    // Makes the scene about to be unloaded the active one, so that unloading must also choose a
    // new active scene.
    SceneManager::SetActiveScene(SceneManager::GetSceneByName("Extra"));
    auto unload = SceneManager::UnloadSceneAsync("Extra");
    // An accepted unload is put off to the next frame, whereas the refused one below is done at
    // once.
    EXPECT_FALSE(unload->isDone());
    runtime.StepFrames(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(unload->failed());
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Start"});
    EXPECT_EQ(SceneManager::GetActiveScene(), start) << "the active scene moves to one still loaded";

    // Start is now the last scene. The refusal comes back as an operation that is both done and
    // failed, so a caller waiting on it does not hang.
    auto refused = SceneManager::UnloadSceneAsync(start);
    EXPECT_TRUE(refused->isDone());
    EXPECT_TRUE(refused->failed());
    EXPECT_TRUE(Log::HasCaptured(LogType::Error,
                                 "[SceneManager] UnloadSceneAsync: scene 'Start' is the last loaded scene and can't be unloaded"));
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Start"});
}

// The Waker scene asks for Extra from inside its own Awake. The request must be kept, but carried
// out after the outer load has finished.
TEST_F(SceneManagerTest, ALoadAskedForDuringALoadRunsAtTheEndOfTheFrame) {
    ASSERT_NE(SceneManager::LoadScene("Waker"), nullptr);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Waker"}) << "the inner load must not run inside the outer one";
    runtime.StepFrames(1);
    // The inner load is additive, so Waker stays and Extra is added after it.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Waker", "Extra"}));
}

TEST_F(SceneManagerTest, ScenesOutsideTheBuildListOrWithoutAFileAreNotLoaded) {
    struct Case {
        // Gives true when the load succeeded. That lets loads that return a scene and loads that
        // return an operation share one check.
        std::function<bool()> load;
        const char* message;
    };
    // Covers an unlisted name, an index past the end, a listed scene without a file, and the
    // asynchronous call, which must return a failed operation that can still be asked for its
    // state.
    const Case cases[] = {
        {[] { return SceneManager::LoadScene("Nowhere") != nullptr; },
         "[SceneManager] LoadScene: scene 'Nowhere' is not in the build list (scenes/build.json)"},
        {[] { return SceneManager::LoadScene(9) != nullptr; },
         "[SceneManager] LoadScene: build index 9 is out of range (the build list has 7 scenes)"},
        {[] { return SceneManager::LoadScene("Missing") != nullptr; },
         "[SceneManager] LoadScene: scene 'Missing' has no file scenes/Missing.scene.json"},
        {[] { return !SceneManager::LoadSceneAsync("Nowhere")->failed(); },
         "[SceneManager] LoadSceneAsync: scene 'Nowhere' is not in the build list (scenes/build.json)"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message left by an earlier one cannot satisfy the check
        // below.
        Log::ClearCaptured();
        EXPECT_FALSE(c.load()) << c.message;
        EXPECT_TRUE(Log::HasCaptured(LogType::Error, c.message)) << c.message;
    }
    // These were single loads, which normally replace everything. The first scene must still be
    // there, so a load may not unload anything before it knows that it can go ahead.
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Untitled"});
}

TEST_F(SceneManagerTest, BrokenSceneFilesNameTheFileAndPlaceAndLoadNothing) {
    struct Case {
        const char* scene;
        // A list because a broken file gives two errors: one for the place in the file and one for
        // the load that was given up.
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        // A syntax error gives line and column.
        {"Broken",
         {"scenes/Broken.scene.json: line 4, column 3: invalid JSON (syntax error while parsing object key - "
          "unexpected ']'; expected string literal)",
          "[SceneManager] LoadScene: scene 'Broken' was not loaded (errors in scenes/Broken.scene.json)"}},
        // The good objects before the bad component must not survive either.
        {"UnknownType",
         {"scenes/UnknownType.scene.json: objects[1].components[1].type: unknown component type 'Tests.Scenes.Nope'"}},
    };
    // Puts a scene with live objects in place first, so that a failed single load has something it
    // could wrongly destroy.
    ASSERT_NE(SceneManager::LoadScene("Level"), nullptr);
    // Taken after Level is loaded. A higher count later would mean leftovers of a failed load, and
    // a lower one the loss of objects from Level.
    const std::size_t objects = Object::LiveCount();
    for (const Case& c : cases) {
        Log::ClearCaptured();
        EXPECT_EQ(SceneManager::LoadScene(c.scene), nullptr);
        for (const std::string& message : c.messages) EXPECT_TRUE(Log::HasCaptured(LogType::Error, message)) << message;
        EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Level"}) << c.scene;
        EXPECT_EQ(Object::LiveCount(), objects) << c.scene;
        EXPECT_EQ(SceneObject::Find("A"), nullptr);
    }
    // The counter started at 0 in SetUp, so a second call could only come from a scene that failed
    // to load.
    EXPECT_EQ(Mover::awakeCalls, 1) << "only Level Root woke";
}

TEST_F(SceneManagerTest, BadContentIsReportedAtItsPlaceAndTheLoadLeavesNothingBehind) {
    struct Case {
        const char* text;
        const char* message;  // after "Bad (scene text): "
    };
    // Each text is wrong in one place, and the message gives the path to it with indices from
    // zero. For example, "_waypoints": [[1, 2]] is reported at _waypoints[0], because the first
    // vector has two numbers instead of three.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Tests.Scenes.Mover", "fields": {"_speed": "fast"}}]}]})",
         "objects[0].components[0].fields._speed: expected a number, got a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Tests.Scenes.Mover", "fields": {"_sped": 1}}]}]})",
         "objects[0].components[0].fields._sped: 'Tests.Scenes.Mover' has no field '_sped'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Tests.Scenes.Mover", "fields": {"_count": 2.5}}]}]})",
         "objects[0].components[0].fields._count: expected a whole number, got 2.5"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Tests.Scenes.Mover", "fields": {"_gait": "RUN"}}]}]})",
         "objects[0].components[0].fields._gait: expected the enumerator's integer value, got a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Tests.Scenes.Mover", "fields": {"_waypoints": [[1, 2]]}}]}]})",
         "objects[0].components[0].fields._waypoints[0]: expected an array of 3 numbers, got an array"},
        // References: a missing path, a missing component, and an object of the wrong type.
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Tests.Scenes.Mover", "fields": {"_target": {"ref": "A/C"}}}]}]}]})",
         "objects[0].children[0].components[0].fields._target: no object at 'A/C'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Tests.Scenes.Mover", "fields": {"_target": {"ref": "A"}}}]}]})",
         "objects[0].components[0].fields._target: 'A' has no component 'Body'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Tests.Scenes.Mover", "fields": {"_others": [{"ref": "A", "component": "Tests.Scenes.Body"}]}}, {"type": "Tests.Scenes.Body"}]}]})",
         "objects[0].components[0].fields._others: [0]: 'A' is of type Body, not Mover"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Tests.Scenes.Mover", "fields": {"_tuning": {"asset": "Scenes/Coin"}}}]}]})",
         "objects[0].components[0].fields._tuning: no data asset 'Scenes/Coin' in resources"},
        {R"({"objects": [{"name": "A", "compnents": []}]})", "objects[0]: unknown key 'compnents'"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "objects[0].layer: expected a layer number 0..31, got 40"},
        {R"({"objects": [{"template": "Scenes/Nope"}]})", "objects[0].template: no template 'Scenes/Nope' in resources"},
        {R"({"objects": [{"template": "Scenes/Coin", "overrides": {"Tests.Scenes.Coin._valu": 1}}]})",
         "objects[0].overrides[\"Tests.Scenes.Coin._valu\"]: 'Tests.Scenes.Coin' has no field '_valu'"},
        {R"({"objects": [{"template": "Scenes/Coin", "overrides": {"Shine/Tests.Scenes.Coin._value": 1}}]})",
         "objects[0].overrides[\"Shine/Tests.Scenes.Coin._value\"]: the template has no object 'Shine'"},
        {R"({"objects": [{"template": "Scenes/Coin", "overrides": {"Sparkle/Tests.Scenes.Coin._value": 1}}]})",
         "objects[0].overrides[\"Sparkle/Tests.Scenes.Coin._value\"]: 'Sparkle' has no component 'Tests.Scenes.Coin'"},
        {R"({"objects": [{"components": [{"type": "Tests.Scenes.Body", "enabled": false}]}]})",
         "objects[0].components[0].enabled: only behaviours can be disabled, and 'Tests.Scenes.Body' is not one"},
        {R"([1, 2])", "expected an object with \"objects\", got an array"},
    };
    ASSERT_NE(SceneManager::LoadScene("Level"), nullptr);
    // A template stays in memory once it is loaded. If a case below were the first to use it, the
    // live count would rise and look like a leak.
    ASSERT_NE(Resources::LoadTemplate("Scenes/Coin"), nullptr) << "cached before counting objects";
    const std::size_t objects = Object::LiveCount();
    for (const Case& c : cases) {
        Log::ClearCaptured();
        EXPECT_EQ(SceneManager::LoadSceneFromText("Bad", c.text), nullptr) << c.message;
        // Text has no file path, so the scene's name followed by "(scene text)" stands where a
        // file's path would be.
        const std::string message = std::string("Bad (scene text): ") + c.message;
        EXPECT_TRUE(Log::HasCaptured(LogType::Error, message)) << message;
        // A second error names the call that failed, in addition to the one that gives the place.
        EXPECT_TRUE(Log::HasCaptured(LogType::Error,
                                     "[SceneManager] LoadSceneFromText: scene 'Bad' was not loaded (errors in Bad (scene text))"));
        EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Level"}) << c.message;
        EXPECT_EQ(Object::LiveCount(), objects) << c.message;
    }
    EXPECT_EQ(Mover::awakeCalls, 1) << "no object of a broken scene woke";
}

// An empty list of objects is valid content. It gives a real scene that becomes active, unlike the
// broken texts above.
TEST_F(SceneManagerTest, LoadsAnEmptySceneFromText) {
    Scene* scene = SceneManager::LoadSceneFromText("Blank", R"({"objects": []})");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->rootCount(), 0u);
    // The scene came from text and not from the build list, so it has no index there.
    EXPECT_EQ(scene->buildIndex(), -1);
    EXPECT_EQ(SceneManager::GetActiveScene(), scene);
}

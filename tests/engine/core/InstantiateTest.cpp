/*
 * Builds objects with Instantiate from the two sources it accepts: templates loaded from test
 * data, and live objects or components to clone. The behaviours below are registered by name so
 * that data can fill their fields and the tests can follow references into the result. A reference
 * to something inside the source must land on the new instance's own object, and it must be set
 * before Awake runs. The fixture points the data path at the test folder, and Load fetches a
 * template from there.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
class Glint : public Behaviour {
public:
    float _speed = 0.0f;
};

// Records in Awake what it could see at that moment. Checking the references after Instantiate
// returns wouldn't show whether they were set before or after waking.
class Coin : public Behaviour {
public:
    int _value = 0;
    Ref<SceneObject> _sparkle;
    Ref<Glint> _glint;
    bool awakeSawSparkle = false;
    int awakeCalls = 0;
    void Awake() override {
        ++awakeCalls;
        awakeSawSparkle = static_cast<bool>(_sparkle) && static_cast<bool>(_glint);
    }
};

// Its reference names a component inside a nested template instance, so it can be set only once
// that instance has its objects.
class Stack : public Behaviour {
public:
    Ref<Coin> _top;
};

// Instantiates only when _spawn is set as well, so a Spawner can hold a template, even its own,
// without building it.
class Spawner : public Behaviour {
public:
    Ref<Template> _coin;
    bool _spawn = false;
    void Start() override {
        if (_spawn && _coin) Instantiate(*_coin, Vector3(0, 0, 5), Quaternion::identity());
    }
};

// Holds references inside and outside its own hierarchy, for cloning.
class Holder : public Behaviour {
public:
    int _number = 0;
    Ref<SceneObject> _inside;
    Ref<Glint> _insideGlint;
    Ref<SceneObject> _outside;
    // Mixes inside, outside and null entries in the clone test, because each element has to be
    // remapped on its own.
    std::vector<Ref<SceneObject>> _list;
    Ref<Holder> _self;
};
}  // namespace

// Data refers to these strings: the registered name is the "type" of a component and the field
// names are the keys under "fields". Renaming one breaks the data that uses it.
ISLE_REGISTER_TYPE(Glint, "Tests.Inst.Glint") { type.Base<Behaviour>().Field("_speed", &Glint::_speed); }
// awakeCalls and awakeSawSparkle are left out: they are what the test observes, not something data
// should set.
ISLE_REGISTER_TYPE(Coin, "Tests.Inst.Coin") {
    type.Base<Behaviour>().Field("_value", &Coin::_value).Field("_sparkle", &Coin::_sparkle).Field("_glint", &Coin::_glint);
}
ISLE_REGISTER_TYPE(Stack, "Tests.Inst.Stack") { type.Base<Behaviour>().Field("_top", &Stack::_top); }
ISLE_REGISTER_TYPE(Spawner, "Tests.Inst.Spawner") {
    type.Base<Behaviour>().Field("_coin", &Spawner::_coin).Field("_spawn", &Spawner::_spawn);
}
// Every member is registered, since the clone test checks each of them on the copy.
ISLE_REGISTER_TYPE(Holder, "Tests.Inst.Holder") {
    type.Base<Behaviour>()
        .Field("_number", &Holder::_number)
        .Field("_inside", &Holder::_inside)
        .Field("_insideGlint", &Holder::_insideGlint)
        .Field("_outside", &Holder::_outside)
        .Field("_list", &Holder::_list)
        .Field("_self", &Holder::_self);
}

namespace {
class InstantiateTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { Application::dataPath(ISLE_TEST_DATA_DIR); }
    // The data path is global to the process, so it's put back for tests that expect the regular
    // assets.
    void TearDown() override { Application::dataPath(ISLE_ASSETS_DIR); }

    // For templates that are expected to load. A gtest ASSERT can't be used in a function that
    // returns a value, hence EXPECT with the path as the message; tests of failing loads call
    // Resources::LoadTemplate themselves.
    static Template& Load(const char* path) {
        Template* found = Resources::LoadTemplate(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
};
}  // namespace

TEST_F(InstantiateTest, ATemplateInstanceIsNamedCloneAndWakesWithItsReferencesSet) {
    SceneObject* coin = Instantiate(Load("Templates/Coin"));
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "Coin(Clone)");
    EXPECT_EQ(coin->tag(), "Pickup");
    EXPECT_EQ(coin->layer(), 3);
    EXPECT_EQ(coin->transform().position(), Vector3(0, 1, 0));
    EXPECT_EQ(coin->scene(), SceneManager::GetActiveScene());
    // Fatal, because the next line takes child 0.
    ASSERT_EQ(coin->childCount(), 1u);
    SceneObject* sparkle = coin->child(0);
    EXPECT_EQ(sparkle->name(), "Sparkle") << "only the root gets the suffix";

    auto* behaviour = coin->GetComponent<Coin>();
    EXPECT_EQ(behaviour->_value, 1);
    EXPECT_EQ(behaviour->_sparkle.get(), sparkle) << "references point into this instance";
    EXPECT_EQ(behaviour->_glint.get(), sparkle->GetComponent<Glint>());
    // No frame has been stepped: waking happens inside Instantiate, and only once.
    EXPECT_EQ(behaviour->awakeCalls, 1);
    EXPECT_TRUE(behaviour->awakeSawSparkle);

    // A second instance catches references that were resolved into the shared template or the
    // first instance.
    SceneObject* second = Instantiate(Load("Templates/Coin"));
    EXPECT_EQ(second->GetComponent<Coin>()->_sparkle.get(), second->child(0)) << "each instance has its own objects";
}

TEST_F(InstantiateTest, PlacesAnInstanceUnderAParentOrAtAWorldPose) {
    SceneObject* parent = SceneObject::Create("Parent");
    // Moved off the origin so that local and world positions differ and the checks below can tell
    // them apart.
    parent->transform().position(Vector3(10, 0, 0));

    SceneObject* child = Instantiate(Load("Templates/Coin"), &parent->transform());
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(child->transform().localPosition(), Vector3(0, 1, 0)) << "the template's pose stays local";

    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    // Here the pose is in world space even with a parent: to stand at (1, 2, 3) under a parent at
    // (10, 0, 0), the local position has to come out as (-9, 2, 3).
    SceneObject* placed = Instantiate(Load("Templates/Coin"), Vector3(1, 2, 3), turn, &parent->transform());
    EXPECT_EQ(placed->parent(), parent);
    EXPECT_EQ(placed->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(placed->transform().rotation(), turn);

    parent->SetActive(false);
    SceneObject* dormant = Instantiate(Load("Templates/Coin"), &parent->transform());
    EXPECT_FALSE(dormant->GetComponent<Coin>()->HasAwoken()) << "under an inactive parent nothing wakes";
}

TEST_F(InstantiateTest, NestedTemplateInstancesTakeTheirOverrides) {
    SceneObject* stack = Instantiate(Load("Templates/CoinStack"));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->name(), "CoinStack(Clone)");
    SceneObject* bottom = &stack->transform().Find("Bottom")->sceneObject();
    SceneObject* top = &stack->transform().Find("Top")->sceneObject();
    // Bottom keeps the values of the Coin template while Top overrides them. Checking both shows
    // that an override stays with its own instance.
    EXPECT_EQ(bottom->GetComponent<Coin>()->_value, 1);
    EXPECT_EQ(top->GetComponent<Coin>()->_value, 10);
    EXPECT_FLOAT_EQ(top->child(0)->GetComponent<Glint>()->_speed, 3.0f) << "an override reaches a child of the instance";
    EXPECT_FLOAT_EQ(bottom->child(0)->GetComponent<Glint>()->_speed, 1.0f);
    EXPECT_EQ(top->transform().localPosition(), Vector3(0, 2, 0));
    // Both nested coins have a sparkle, so the reference must resolve within Top and not to the
    // first match in the stack.
    EXPECT_EQ(top->GetComponent<Coin>()->_sparkle.get(), top->child(0));
    EXPECT_EQ(stack->GetComponent<Stack>()->_top.get(), top->GetComponent<Coin>());
}

TEST_F(InstantiateTest, ATemplateFieldInSceneDataCanBeInstantiated) {
    ASSERT_NE(SceneManager::LoadSceneFromText("Spawn", R"({"objects": [{"name": "Spawner", "components": [
        {"type": "Tests.Inst.Spawner", "fields": {"_coin": {"template": "Templates/Coin"}, "_spawn": true}}]}]})"),
              nullptr);
    auto* spawner = SceneObject::Find("Spawner")->GetComponent<Spawner>();
    ASSERT_TRUE(spawner->_coin);
    // The same pointer, not an equal copy: the field and a later LoadTemplate share one loaded
    // template.
    EXPECT_EQ(spawner->_coin.get(), Resources::LoadTemplate("Templates/Coin"));
    // Spawner instantiates in Start, which the load alone hasn't run; the coin appears with this
    // frame.
    runtime.StepFrames(1);
    SceneObject* coin = SceneObject::Find("Coin(Clone)");
    ASSERT_NE(coin, nullptr);
    // The position passed to Instantiate replaces the template's own (0, 1, 0).
    EXPECT_EQ(coin->transform().position(), Vector3(0, 0, 5));

    // Naming itself in a field is only a reference. Containing itself as a child would never end,
    // and the next test expects that to be refused.
    Template& self = Load("Templates/SelfSpawner");
    SceneObject* instance = Instantiate(self);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetComponent<Spawner>()->_coin.get(), &self) << "a template may name itself in a field";
}

TEST_F(InstantiateTest, BrokenTemplatesAreReportedAndBuildNothing) {
    // Two stages of failure: a template that nests itself is refused at load, while a reference to
    // an absent object shows up only when an instance is built.
    EXPECT_EQ(Resources::LoadTemplate("Templates/Loop"), nullptr);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "resources/Templates/Loop.template.json: children[0].children[0].template: "
                                                 "template 'Templates/Loop' contains an instance of itself"));

    Template& broken = Load("Templates/BadRef");
    // Counted after the load and right before Instantiate, so only leftovers of the failed build
    // can change it.
    const std::size_t objects = Object::LiveCount();
    EXPECT_EQ(Instantiate(broken), nullptr);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error,
                                 "resources/Templates/BadRef.template.json: components[0].fields._sparkle: no object at 'Nope'"));
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "Instantiate: template 'Templates/BadRef' could not be built"));
    EXPECT_EQ(Object::LiveCount(), objects) << "nothing of the broken instance is left";
}

TEST_F(InstantiateTest, ACloneCopiesFieldsAndPointsInternalReferencesAtTheCopies) {
    SceneObject* outside = SceneObject::Create("Outside");
    SceneObject* original = SceneObject::Create("Crate");
    original->tag("Pickup");
    original->layer(5);
    original->transform().position(Vector3(3, 0, 0));
    SceneObject* lid = SceneObject::Create("Lid");
    lid->SetParent(original);
    auto* glint = lid->AddComponent<Glint>();
    glint->_speed = 4.0f;
    // Disabled on purpose, to show that the component's enabled flag is copied along with its
    // registered fields.
    glint->enabled(false);
    SceneObject* hidden = SceneObject::Create("Hidden");
    hidden->SetParent(original);
    hidden->SetActive(false);
    // Hidden is already inactive, so this Coin doesn't wake; its copy must not wake either.
    hidden->AddComponent<Coin>();
    auto* holder = original->AddComponent<Holder>();
    holder->_number = 42;
    holder->_inside = lid;
    holder->_insideGlint = glint;
    holder->_outside = outside;
    // One entry of each kind: the copy should turn lid into its own Lid, keep outside and keep the
    // null in its place.
    holder->_list = {lid, outside, nullptr};
    holder->_self = holder;

    SceneObject* copy = Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Crate(Clone)");
    EXPECT_EQ(copy->tag(), "Pickup");
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_EQ(copy->transform().position(), Vector3(3, 0, 0));
    ASSERT_EQ(copy->childCount(), 2u);
    SceneObject* copiedLid = copy->child(0);
    EXPECT_EQ(copiedLid->name(), "Lid");
    EXPECT_FLOAT_EQ(copiedLid->GetComponent<Glint>()->_speed, 4.0f);
    EXPECT_FALSE(copiedLid->GetComponent<Glint>()->enabled());
    EXPECT_FALSE(copy->child(1)->activeSelf());
    EXPECT_FALSE(copy->child(1)->GetComponent<Coin>()->HasAwoken()) << "an inactive copy stays dormant";

    auto* copiedHolder = copy->GetComponent<Holder>();
    EXPECT_EQ(copiedHolder->_number, 42);
    EXPECT_EQ(copiedHolder->_inside.get(), copiedLid);
    EXPECT_EQ(copiedHolder->_insideGlint.get(), copiedLid->GetComponent<Glint>());
    EXPECT_EQ(copiedHolder->_outside.get(), outside) << "references outside the hierarchy stay";
    // Compares order and length too, so a dropped null or a swapped entry fails.
    EXPECT_EQ(copiedHolder->_list, (std::vector<Ref<SceneObject>>{copiedLid, outside, nullptr}));
    EXPECT_EQ(copiedHolder->_self.get(), copiedHolder);
    EXPECT_TRUE(copiedHolder->HasAwoken());
    // Remapping must write to the copy alone; a clone that edited the source's references would
    // pass the checks above and fail here.
    EXPECT_EQ(holder->_inside.get(), lid) << "the original is untouched";
}

TEST_F(InstantiateTest, CloningAComponentReturnsTheCopysComponentAndPlacesIt) {
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform().position(Vector3(0, 5, 0));
    SceneObject* original = SceneObject::Create("Gem");
    original->SetParent(parent);
    original->transform().localPosition(Vector3(1, 0, 0));
    auto* glint = original->AddComponent<Glint>();
    glint->_speed = 2.0f;

    // Passing a component clones its whole object and returns the component that matches the one
    // passed in, already typed.
    Glint* copy = Instantiate(*glint);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, glint);
    EXPECT_EQ(copy->sceneObject().name(), "Gem(Clone)");
    EXPECT_FLOAT_EQ(copy->_speed, 2.0f);
    EXPECT_EQ(copy->sceneObject().parent(), nullptr);
    // The original sits at local (1, 0, 0) under a parent at (0, 5, 0), so its world position is
    // (1, 5, 0) and the unparented copy takes that over.
    EXPECT_EQ(copy->transform().position(), Vector3(1, 5, 0)) << "without a parent the copy keeps the world pose";

    Glint* underParent = Instantiate(*glint, &parent->transform());
    EXPECT_EQ(underParent->sceneObject().parent(), parent);
    // Given a parent, the copy keeps the local pose instead, as template instances do.
    EXPECT_EQ(underParent->transform().localPosition(), Vector3(1, 0, 0));

    // A Transform is a component as well, so it goes the same way and the returned one belongs to
    // the copy.
    Transform* placed = Instantiate(original->transform(), Vector3(7, 7, 7), Quaternion::identity());
    EXPECT_EQ(placed->position(), Vector3(7, 7, 7));
    EXPECT_EQ(placed->sceneObject().name(), "Gem(Clone)");
}

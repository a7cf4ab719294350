/*
 * Registers small behaviour classes under dotted names, then reads, writes and calls their members
 * by name on live components. Most registrations are blocks at namespace scope that describe a
 * class through a builder, while the last test registers its classes as it runs, to look at the
 * state before and after. An object reports the nearest registered type in its ancestry, and
 * member lookups go on from there through the base links. A subclass without a registration
 * therefore behaves as its registered base.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
// The gap matters: storing 3 has to give HAPPY by its value, as there is no fourth enumerator to
// match by position.
enum class Mood { CALM = 0, HAPPY = 3 };

class Animal : public Behaviour {
public:
    int _legs = 4;
    std::string _name = "animal";
};

class Dog : public Animal {
public:
    float _speed = 1.5f;
    Mood _mood = Mood::CALM;
    std::vector<int> _tricks{1, 2};
    Ref<Transform> _home;
    // Depends on _legs, so the result shows that an earlier write by name reached the real object.
    int Bark() { return _legs * 10; }
};
// An interface as a second base (and one as the first): casts to it move the pointer, so
// every call by name must go through the registered type's own cast.
struct IClickable {
    virtual ~IClickable() = default;
    int clicks = 0;
    void Click() { ++clicks; }
};
class Button : public Behaviour, public IClickable {
public:
    int _size = 3;
};
// With IClickable first, the Behaviour part is not at the start of the object, so a pointer to it
// must be shifted before members are reached.
class FlippedButton : public IClickable, public Behaviour {
public:
    int _size = 5;
};
// None of the registrations names this class, so lookups on it have to fall back to Button.
class UnregisteredButton : public Button {};
// Registered by the test itself, the derived type before its base.
class LateBase : public Behaviour {
public:
    int pings = 0;
    void Ping() { ++pings; }
};
class LateDerived : public LateBase {};
}  // namespace

ISLE_REGISTER_TYPE(Button, "Tests.Button") {
    // Click is declared in IClickable, so &Button::Click is a pointer to a member of that
    // interface. A call that starts from a Behaviour has to pass through Button to reach it.
    type.Base<Behaviour>().Interface("IClickable").Field("_size", &Button::_size).Method("Click", &Button::Click);
}
ISLE_REGISTER_TYPE(FlippedButton, "Tests.FlippedButton") {
    type.Base<Behaviour>().Field("_size", &FlippedButton::_size).Method("Click", &FlippedButton::Click);
}

ISLE_REGISTER_TYPE(Animal, "Tests.Animal") {
    type.Base<Behaviour>().Field("_legs", &Animal::_legs).Field("_name", &Animal::_name);
}
ISLE_REGISTER_TYPE(Dog, "Tests.Zoo.Dog") {
    // Lists only Dog's own members; _legs and _name come through the link to Animal.
    type.Base<Animal>()
        .Field("_speed", &Dog::_speed)
        .Field("_mood", &Dog::_mood)
        .Field("_tricks", &Dog::_tricks)
        .Field("_home", &Dog::_home)
        .Method("Bark", &Dog::Bark);
}

TEST(Reflection, FindsTypesBySimpleAndFullNameWithTheirAncestry) {
    const TypeInfo* dog = TypeRegistry::Find("Tests.Zoo.Dog");
    ASSERT_NE(dog, nullptr);
    // The simple name is the part after the last dot, and it leads to the same TypeInfo as the
    // full name.
    EXPECT_EQ(TypeRegistry::Find("Dog"), dog);
    EXPECT_EQ(dog->name(), "Dog");
    EXPECT_TRUE(dog->Is(TypeRegistry::Of<Behaviour>()));
    EXPECT_FALSE(TypeRegistry::Of<Animal>()->Is(dog));

    std::vector<std::string> names;
    for (const FieldInfo* field : dog->AllFields()) names.push_back(field->name);
    EXPECT_EQ(names, (std::vector<std::string>{"_legs", "_name", "_speed", "_mood", "_tricks", "_home"}))
        << "base fields come first";
}

TEST(Reflection, ReadsWritesAndCallsByNameOnALiveObject) {
    engine::testing::TestRuntime runtime;
    auto* object = SceneObject::Create("Rex");
    auto* dog = object->AddComponent<Dog>();

    EXPECT_TRUE(TypeRegistry::SetField(*dog, "_legs", Variant(3)));
    EXPECT_TRUE(TypeRegistry::SetField(*dog, "_mood", Variant(3)));
    // The handle is passed as a plain Object pointer and has to end up in a Ref<Transform>.
    EXPECT_TRUE(TypeRegistry::SetField(*dog, "_home", Variant(static_cast<const Object*>(&object->transform()))));
    EXPECT_EQ(dog->_legs, 3);
    EXPECT_EQ(dog->_mood, Mood::HAPPY);
    EXPECT_EQ(dog->_home.get(), &object->transform());
    EXPECT_FLOAT_EQ(TypeRegistry::GetField(*dog, "_speed").AsFloat(), 1.5f);
    // An unknown field name is reported by the return value, not by an exception.
    EXPECT_FALSE(TypeRegistry::SetField(*dog, "_wings", Variant(2)));

    Variant result;
    EXPECT_TRUE(TypeRegistry::CallMethod(*dog, "Bark", {}, &result));
    // _legs was set to 3 above, so Bark gives 3 * 10 = 30; the default of 4 would give 40.
    EXPECT_EQ(result.AsInt(), 30);
}

TEST(Reflection, AssigningAListToItselfKeepsItsItems) {
    engine::testing::TestRuntime runtime;
    auto* dog = SceneObject::Create("Rex")->AddComponent<Dog>();
    // If the value read shared the field's storage, a setter that cleared the list before copying
    // would leave it empty.
    TypeRegistry::SetField(*dog, "_tricks", TypeRegistry::GetField(*dog, "_tricks"));
    EXPECT_EQ(dog->_tricks, (std::vector<int>{1, 2}));
}

TEST(Reflection, AddsComponentsByRegisteredType) {
    engine::testing::TestRuntime runtime;
    auto* object = SceneObject::Create("Kennel");
    Component* added = object->AddComponent(*TypeRegistry::Find("Dog"));
    ASSERT_NE(dynamic_cast<Dog*>(added), nullptr);
    // The component was added as a Dog, and asking by the base's TypeInfo still finds it.
    EXPECT_EQ(object->GetComponent(*TypeRegistry::Of<Animal>()), added);
}

TEST(Reflection, ReachesMembersOfTypesWithAnInterfaceBaseInEitherPlace) {
    engine::testing::TestRuntime runtime;
    auto* object = SceneObject::Create("Panel");
    auto* button = object->AddComponent<Button>();
    auto* flipped = object->AddComponent<FlippedButton>();
    auto* derived = object->AddComponent<UnregisteredButton>();
    EXPECT_EQ(derived->GetTypeInfo(), TypeRegistry::Of<Button>()) << "an unregistered subclass reports its base";
    EXPECT_TRUE(derived->GetTypeInfo()->Implements("IClickable"));

    struct Case {
        Behaviour* target;
        // Filled by the compiler's own conversion, which gives a reference that does not depend on
        // the registry's casts.
        IClickable* clickable;
        int size;
    };
    const Case cases[] = {{button, button, 3}, {flipped, flipped, 5}, {derived, derived, 3}};
    // Twice round, so every cast is asked again after another class went through it.
    for (int round = 1; round <= 2; ++round) {
        for (const Case& c : cases) {
            EXPECT_TRUE(TypeRegistry::CallMethod(*c.target, "Click"));
            // Each object has its own counter and is clicked once a round, so the count equals the
            // round number. A click sent to a wrong address would leave it behind.
            EXPECT_EQ(c.clickable->clicks, round);
            EXPECT_EQ(TypeRegistry::GetField(*c.target, "_size").AsInt(), c.size);
            EXPECT_EQ(Ref<Behaviour>(c.target).get(), c.target);
        }
        // The two classes share both bases, but neither derives from the other, so each must
        // refuse the other's objects.
        EXPECT_EQ(TypeRegistry::Of<FlippedButton>()->Cast(button), nullptr) << "round " << round;
        EXPECT_EQ(TypeRegistry::Of<Button>()->Cast(flipped), nullptr) << "round " << round;
        // Cast returns an untyped pointer, so it has to be the start of the whole FlippedButton
        // and not its Behaviour part.
        EXPECT_EQ(TypeRegistry::Of<FlippedButton>()->Cast(flipped), static_cast<void*>(flipped));
    }
}

TEST(Reflection, LookUpsMadeBeforeATypeRegistersSeeItOnceItHas) {
    engine::testing::TestRuntime runtime;
    auto* late = SceneObject::Create("Late")->AddComponent<LateDerived>();
    EXPECT_EQ(late->GetTypeInfo(), TypeRegistry::Of<Behaviour>()) << "nothing of its own registered yet";
    // This failed lookup is made on purpose before the registration: a remembered failure must not
    // hide Ping later.
    EXPECT_FALSE(TypeRegistry::CallMethod(*late, "Ping"));

    RegisterType<LateDerived>("Tests.LateDerived", [](TypeBuilder<LateDerived>& type) { type.Base<LateBase>(); });
    EXPECT_EQ(late->GetTypeInfo(), TypeRegistry::Of<LateDerived>());
    EXPECT_EQ(late->GetTypeInfo()->base(), nullptr) << "its base is not registered yet";
    // LateDerived is registered now, but Ping belongs to LateBase and the link to it is still
    // empty.
    EXPECT_FALSE(TypeRegistry::CallMethod(*late, "Ping"));

    RegisterType<LateBase>("Tests.LateBase", [](TypeBuilder<LateBase>& type) {
        type.Base<Behaviour>().Method("Ping", &LateBase::Ping);
    });
    // The base link fills in once LateBase is registered, without registering LateDerived again.
    EXPECT_EQ(late->GetTypeInfo()->base(), TypeRegistry::Of<LateBase>());
    EXPECT_TRUE(TypeRegistry::CallMethod(*late, "Ping"));
    EXPECT_EQ(late->pings, 1);
}

/*
 * Checks ObjectCast, RefCast and the component lookups over classes with single, multiple,
 * repeated and private bases, using dynamic_cast or already known pointers as the reference.
 * Checks are often repeated, since a first question about a class and a wanted type takes another
 * path than later ones and both must give the same pointer. Some casts are compiled in a second
 * translation unit, to show that the units agree. Each test declares its TestRuntime before it
 * creates objects, so the runtime outlives every use of them.
 */
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ObjectCast.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "tests/engine/core/ObjectCastTypes.h"

using namespace engine;
using namespace cast_test;

namespace {

// ObjectCast<W> must give what dynamic_cast<W*> gives, from every pointer type it is used with,
// both the first time (asked of dynamic_cast) and later (answered from the table).
template <typename W>
void ExpectSameAsDynamicCast(Component* component, const std::string& label) {
    // Names the component and the wanted type in a failure, which the shared template lines below
    // could not do.
    SCOPED_TRACE(label + " as " + typeid(W).name());
    const Component* constant = component;
    Object* object = component;
    for (int pass = 0; pass < 2; ++pass) {
        // Compares addresses and not just null against non-null, so a cast that accepts the right
        // class but lands on the wrong base part fails too.
        EXPECT_EQ(ObjectCast<W>(component), dynamic_cast<W*>(component)) << "pass " << pass;
        EXPECT_EQ(ObjectCast<const W>(constant), dynamic_cast<const W*>(constant)) << "pass " << pass;
        EXPECT_EQ(ObjectCast<W>(object), dynamic_cast<W*>(object)) << "pass " << pass;
    }
}

// The wanted types are given by the caller and the fold runs them in list order, finishing both
// passes for one type before the next begins.
template <typename... Wanted>
void ExpectSameAsDynamicCastForAll(Component* component, const std::string& label) {
    (ExpectSameAsDynamicCast<Wanted>(component, label), ...);
}

// Every N makes a separate class with its own type identity, so one line supplies as many classes
// as a test asks for.
template <int N>
struct Numbered : Walker {};

template <int... N>
std::vector<Component*> AddNumbered(std::integer_sequence<int, N...>) {
    // A braced list is evaluated left to right, so element N holds the Numbered<N>. Each gets a
    // scene object of its own, which keeps lookups on one from meeting another.
    return {SceneObject::Create("Numbered " + std::to_string(N))->AddComponent<Numbered<N>>()...};
}

template <int... N>
void ExpectEachNumberedFoundOnlyAsItself(const std::vector<Component*>& added, std::integer_sequence<int, N...>) {
    constexpr int count = sizeof...(N);
    // The index arrives as a std::integral_constant because its value must serve as a template
    // argument, which an ordinary int parameter cannot do.
    auto check = [&](auto index, Component* component) {
        constexpr int n = decltype(index)::value;
        SceneObject& object = component->sceneObject();
        EXPECT_EQ(object.GetComponent<Numbered<n>>(), component) << n;
        EXPECT_EQ(object.GetComponent<Walker>(), component) << n;
        // Asks for the next class in the ring, which must be refused. With 40 classes, n = 39
        // wraps to (39 + 1) % 40 = 0.
        EXPECT_EQ(object.GetComponent<Numbered<(n + 1) % count>>(), nullptr) << n;
        EXPECT_EQ(object.GetComponent<IGreeter>(), nullptr) << n;
    };
    (check(std::integral_constant<int, N>{}, added[N]), ...);
}

}  // namespace

TEST(ObjectCast, GivesWhatDynamicCastGivesForEveryClassAndWantedType) {
    engine::testing::TestRuntime runtime;
    SceneObject* object = SceneObject::Create("Zoo");
    const std::pair<Component*, std::string> components[] = {
        {&object->transform(), "Transform"},
        {object->AddComponent<Walker>(), "Walker"},
        {object->AddComponent<Runner>(), "Runner (a base class's subclass)"},
        {object->AddComponent<Sprinter>(), "Sprinter (final, two levels down)"},
        {object->AddComponent<Host>(), "Host (an interface after the engine base)"},
        {object->AddComponent<FrontHost>(), "FrontHost (interfaces before the engine base)"},
        {object->AddComponent<TwoFaced>(), "TwoFaced (one interface twice)"},
        {object->AddComponent<Shy>(), "Shy (a private interface)"},
        {object->AddComponent<Plain>(), "Plain (a component that is no behaviour)"},
        {AddFarRunner(*object), "FarRunner (defined in another unit)"},
    };
    for (const auto& [component, label] : components) {
        // Ten components against 15 wanted types give 150 pairs, mostly refusals. GreeterA and
        // GreeterB are asked for as well, since each can be reached in TwoFaced although their
        // common base cannot.
        ExpectSameAsDynamicCastForAll<Component, Behaviour, Transform, Walker, Runner, Sprinter, Host, FrontHost, TwoFaced,
                                      Shy, Plain, IGreeter, IWaver, GreeterA, GreeterB>(component, label);
    }
    // A SceneObject is an Object but not a Component, so the same source pointer must succeed here
    // and fail on the next line.
    EXPECT_EQ(ObjectCast<SceneObject>(static_cast<Object*>(object)), object);
    EXPECT_EQ(ObjectCast<Component>(static_cast<Object*>(object)), nullptr);
}

TEST(ObjectCast, FindsTheRightPartOfObjectsWithSeveralBases) {
    engine::testing::TestRuntime runtime;
    SceneObject* object = SceneObject::Create("Hall");
    auto* host = object->AddComponent<Host>();
    auto* front = object->AddComponent<FrontHost>();
    Component* far = AddFarRunner(*object);

    struct Case {
        Component* component;
        int greet;  // what the IGreeter part says, 0 for none
        int wave;   // what the IWaver part says, 0 for none
    };
    // FrontHost does not override Wave, so its 7 is IWaver's default. TwoFaced could say 3 or 4
    // and Shy 5, but their IGreeter is ambiguous or private, so the expected answer is 0.
    const Case cases[] = {{host, 1, 0}, {front, 2, 7}, {far, 0, 9}, {object->AddComponent<TwoFaced>(), 0, 0},
                          {object->AddComponent<Shy>(), 0, 0}};
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            SCOPED_TRACE(typeid(*c.component).name());
            IGreeter* greeter = ObjectCast<IGreeter>(c.component);
            IWaver* waver = ObjectCast<IWaver>(c.component);
            // Calling a virtual method through the result proves that it points at the right part;
            // a wrong offset would go through another base's table.
            EXPECT_EQ(greeter != nullptr ? greeter->Greet() : 0, c.greet);
            EXPECT_EQ(waver != nullptr ? waver->Wave() : 0, c.wave);
        }
    }
    // In a FrontHost the IGreeter part and the Component part have different addresses, so this
    // cast has to move the pointer.
    EXPECT_EQ(ObjectCast<Component>(static_cast<IGreeter*>(front)), front) << "from an interface back to the engine part";
    EXPECT_EQ(ObjectCast<FrontHost>(static_cast<IWaver*>(front)), front);
    // Sharing an interface is not enough: front has an IGreeter part but is no Host.
    EXPECT_EQ(ObjectCast<Host>(static_cast<IGreeter*>(front)), nullptr);
    EXPECT_EQ(ObjectCast<Walker>(static_cast<Component*>(nullptr)), nullptr);
    EXPECT_EQ(RefCast<Host>(Ref<Component>(host)).get(), host);
    EXPECT_EQ(RefCast<Walker>(Ref<Component>(host)).get(), nullptr);
}

TEST(ObjectCast, AgreesAcrossTranslationUnitsWhicheverUnitAsksFirst) {
    engine::testing::TestRuntime runtime;
    SceneObject* object = SceneObject::Create("Track");
    // Attached first, which the last check of this test relies on.
    Component* far = AddFarRunner(*object);
    auto* walker = object->AddComponent<Walker>();
    auto* front = object->AddComponent<FrontHost>();

    // The other unit asks first for the far runner, this one first for the others.
    IWaver* farWaver = WaverSeenFromOtherUnit(far);
    // An ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(farWaver, nullptr);
    EXPECT_EQ(farWaver->Wave(), 9);
    EXPECT_EQ(ObjectCast<IWaver>(far), farWaver);
    // FarRunner cannot be named in this unit, so dynamic_cast serves as the reference.
    EXPECT_EQ(ObjectCast<Walker>(far), dynamic_cast<Walker*>(far));
    EXPECT_EQ(WalkerSeenFromOtherUnit(far), dynamic_cast<Walker*>(far));

    // A refusal must agree between the units just as a found part does.
    EXPECT_EQ(ObjectCast<IWaver>(walker), nullptr);
    EXPECT_EQ(WaverSeenFromOtherUnit(walker), nullptr);
    EXPECT_EQ(ObjectCast<IWaver>(front), static_cast<IWaver*>(front));
    EXPECT_EQ(WaverSeenFromOtherUnit(front), static_cast<IWaver*>(front));
    EXPECT_EQ(WalkerSeenFromOtherUnit(front), nullptr);
    EXPECT_EQ(object->GetComponent<IWaver>(), farWaver) << "the first waver in attachment order";
}

TEST(ObjectCast, KeepsEveryAnswerWhenManyClassesAreSeen) {
    engine::testing::TestRuntime runtime;
    // More classes than the table's first size, so it grows while answers are stored.
    using Numbers = std::make_integer_sequence<int, 40>;
    const std::vector<Component*> added = AddNumbered(Numbers{});
    ExpectEachNumberedFoundOnlyAsItself(added, Numbers{});
    // By now all 40 classes have been seen, so this round shows that answers stored before the
    // table grew are still right.
    ExpectEachNumberedFoundOnlyAsItself(added, Numbers{});
    // Every Numbered derives from Walker, so a search by the base finds all 40.
    EXPECT_EQ(FindObjectsOfType<Walker>().size(), added.size());
}

TEST(ObjectCast, ComponentLookupsFollowAttachmentOrderByBaseAndInterface) {
    engine::testing::TestRuntime runtime;
    SceneObject* object = SceneObject::Create("Crowd");
    auto* walker = object->AddComponent<Walker>();
    auto* host = object->AddComponent<Host>();
    auto* runner = object->AddComponent<Runner>();
    auto* front = object->AddComponent<FrontHost>();
    object->AddComponent<TwoFaced>();

    EXPECT_EQ(object->GetComponent<Walker>(), walker);
    // A lookup by a base class also returns its subclasses, so the Runner is listed, after the
    // Walker attached before it.
    EXPECT_EQ(object->GetComponents<Walker>(), (std::vector<Walker*>{walker, runner}));
    EXPECT_EQ(object->GetComponent<Runner>(), runner);
    EXPECT_EQ(object->GetComponent<Sprinter>(), nullptr);
    EXPECT_EQ(object->GetComponent<IGreeter>(), static_cast<IGreeter*>(host));
    EXPECT_EQ(object->GetComponents<IGreeter>(), (std::vector<IGreeter*>{host, front}))
        << "the one with the interface twice is not an IGreeter";
    EXPECT_EQ(object->GetComponent<Transform>(), &object->transform());
    // Walker, Host, Runner, FrontHost and TwoFaced make five. The Transform found just above is
    // not among them, so it does not count as a Behaviour.
    EXPECT_EQ(object->GetComponents<Behaviour>().size(), 5u);
    // Asked of a component, the lookup covers its whole object, not just the component itself.
    EXPECT_EQ(walker->GetComponent<IWaver>(), static_cast<IWaver*>(front));
}

TEST(ObjectCast, AComponentDestroyedInTheFrameIsFoundUntilTheFrameEndsAndNeverAsAnotherClass) {
    engine::testing::TestRuntime runtime;
    SceneObject* object = SceneObject::Create("Stage");
    auto* walker = object->AddComponent<Walker>();
    auto* host = object->AddComponent<Host>();

    Destroy(walker);
    EXPECT_EQ(object->GetComponent<Walker>(), walker) << "Destroy takes effect at the end of the frame";
    EXPECT_TRUE(FindObjectsOfType<Walker>().empty()) << "the searches over scenes pass over what is going";
    runtime.StepFrames(1);
    EXPECT_EQ(object->GetComponent<Walker>(), nullptr);

    // New components may take the freed memory; their class decides, not their address.
    auto* front = object->AddComponent<FrontHost>();
    auto* runner = object->AddComponent<Runner>();
    // The Walker is gone, so the Runner, being a Walker too, is now the first match.
    EXPECT_EQ(object->GetComponent<Walker>(), runner);
    EXPECT_EQ(object->GetComponents<IGreeter>(), (std::vector<IGreeter*>{host, front}));

    // Takes effect within the call, so the checks below need no frame step, unlike those after
    // Destroy above.
    DestroyImmediate(host);
    EXPECT_EQ(object->GetComponent<IGreeter>(), static_cast<IGreeter*>(front));
    EXPECT_EQ(object->GetComponent<Host>(), nullptr);
    EXPECT_EQ(FindObjectOfType<IGreeter>(), static_cast<IGreeter*>(front));
}

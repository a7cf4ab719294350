/*
 * Checks access to members by name, through reflection, and calls that are delayed by time or by
 * frames. The types at the top form a three-level inheritance chain plus one plain struct, and
 * their registrations decide which names can be found. The fixture wraps a live component in a
 * Variant; tests read or write through that Variant and then look at the component itself to see
 * where the value went. The timing tests move the clock by stepping the runtime, so the order of
 * scheduling and stepping matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestRuntime.h"
#include "framework/Extensions.h"

using engine::LogType;
using engine::Variant;
using engine::VariantList;

namespace {

// The initial values differ from those in the derived class, so a result shows which declaration a
// lookup reached.
class ReflectedBase : public engine::Behaviour {
public:
    int shared = 1;
    int baseOnly = 10;
};

class ReflectedDerived : public ReflectedBase {
public:
    int shared = 2;  // hides the base's field of the same name
    std::vector<int> scores = {1, 2, 3};
    std::string label = "x";
    float speed = 0;
    int pings = 0;
    // Counts its calls, so the timing tests can see how often a scheduled name fired.
    void Ping() { ++pings; }
};

// Adds no members, so whatever is found on it must have come through the chain of bases.
class ReflectedFurther : public ReflectedDerived {};

// A plain value reached by pointer.
struct PlainPoint {
    int x = 4;
    int y = 5;
};

}  // namespace

ISLE_REGISTER_TYPE(ReflectedBase, "Tests.ReflectedBase") {
    type.Base<engine::Behaviour>().Field("shared", &ReflectedBase::shared).Field("baseOnly", &ReflectedBase::baseOnly);
}

// Registers the second shared under the same name as the base's, which creates the ambiguity the
// lookup tests resolve. Unlike its neighbours, speed goes through a getter and a setter and so
// counts as a property, not a field.
ISLE_REGISTER_TYPE(ReflectedDerived, "Tests.ReflectedDerived") {
    type.Base<ReflectedBase>()
        .Field("shared", &ReflectedDerived::shared)
        .Field("scores", &ReflectedDerived::scores)
        .Field("label", &ReflectedDerived::label)
        .Property<float>("speed", [](const ReflectedDerived& d) { return d.speed; },
                         [](ReflectedDerived& d, const float& v) { d.speed = v; })
        .Method("Ping", &ReflectedDerived::Ping);
}

ISLE_REGISTER_TYPE(ReflectedFurther, "Tests.ReflectedFurther") { type.Base<ReflectedDerived>(); }

ISLE_REGISTER_TYPE(PlainPoint, "Tests.PlainPoint") { type.Field("x", &PlainPoint::x).Field("y", &PlainPoint::y); }

class ExtensionsReflection : public engine::testing::RuntimeTest {
protected:
    // The base class is constructed before this initialiser runs, so the runtime already exists
    // when the object is created.
    ReflectedDerived* thing = engine::SceneObject::Create("Thing")->AddComponent<ReflectedDerived>();
    // Has to stay below thing, because members are initialised in the order of their declaration.
    Variant target{thing};
};

TEST_F(ExtensionsReflection, FindsMembersFromTheMostBasicAncestorDown) {
    EXPECT_EQ(1, Extensions::GetFieldOrProperty(target, "shared").AsInt());  // the base's, not 2
    EXPECT_EQ(10, Extensions::GetFieldOrProperty(target, "baseOnly").AsInt());
    const engine::FieldInfo* field = Extensions::GetFieldInfo(engine::TypeRegistry::Of<ReflectedDerived>(), "shared");
    ASSERT_NE(nullptr, field);
    // The owner confirms that the field found is the base's declaration, although the search
    // started from the derived type.
    EXPECT_EQ(engine::TypeRegistry::Of<ReflectedBase>(), field->owner);
    // Fields and properties are looked up separately: speed is invisible here and found by the
    // next call.
    EXPECT_EQ(nullptr, Extensions::GetFieldInfo(engine::TypeRegistry::Of<ReflectedDerived>(), "speed"));
    EXPECT_NE(nullptr, Extensions::GetPropertyInfo(engine::TypeRegistry::Of<ReflectedDerived>(), "speed"));
    Extensions::SetFieldOrProperty(target, "shared", 7);
    // The cast selects the hidden field. Writing follows the same rule as reading, so the base's
    // value becomes 7 and the derived 2 stays.
    EXPECT_EQ(7, static_cast<ReflectedBase*>(thing)->shared);
    EXPECT_EQ(2, thing->shared);
    Extensions::SetFieldOrProperty(target, "speed", 2.5f);
    EXPECT_FLOAT_EQ(2.5f, thing->speed);
    EXPECT_FLOAT_EQ(2.5f, Extensions::GetFieldOrProperty(target, "speed").AsFloat());
}

TEST_F(ExtensionsReflection, HasFieldOrPropertyChecksTheDeclaredType) {
    EXPECT_TRUE(Extensions::HasFieldOrProperty(target, "label"));
    EXPECT_TRUE(Extensions::HasFieldOrProperty(target, "label", std::type_index(typeid(std::string))));
    // Finding the name is not enough; when a type is given, it has to match the declared one.
    EXPECT_FALSE(Extensions::HasFieldOrProperty(target, "label", std::type_index(typeid(int))));
    EXPECT_TRUE(Extensions::HasFieldOrProperty(target, "speed", std::type_index(typeid(float))));
    EXPECT_FALSE(Extensions::HasFieldOrProperty(target, "missing"));
    EXPECT_TRUE(Extensions::HasFieldOrProperty(engine::TypeRegistry::Of<ReflectedFurther>(), "scores"));
    // Accepts only members without an address. label is an ordinary field and has one, so passing
    // this filter for both kinds rejects it, while null filters accept everything.
    auto onlyProperties = [](const engine::FieldInfo& member) { return !member.address; };
    EXPECT_FALSE(Extensions::HasFieldOrProperty(target, "label", onlyProperties, onlyProperties));
    EXPECT_TRUE(Extensions::HasFieldOrProperty(target, "label", nullptr, nullptr));
    const engine::VariantType* type = Extensions::GetFieldOrPropertyType(target, "scores");
    ASSERT_NE(nullptr, type);
    EXPECT_TRUE(Extensions::IsArrayOrList(*type));
    ASSERT_NE(nullptr, Extensions::GetArrayOrListElementType(*type));
    // The element type is available from the list's type alone, without a list value at hand.
    EXPECT_EQ(std::type_index(typeid(int)), Extensions::GetArrayOrListElementType(*type)->cppType);
}

TEST_F(ExtensionsReflection, MissingMembersLogOnlyWhenAsked) {
    engine::Log::ClearCaptured();
    EXPECT_TRUE(Extensions::GetFieldOrProperty(target, "missing").IsNone());
    EXPECT_EQ(nullptr, Extensions::GetFieldOrPropertyType(target, "missing"));
    Extensions::SetFieldOrProperty(target, "missing", 1);
    // A failed read, type query and write all pass silently by default, returning none or null
    // where there is something to return.
    EXPECT_TRUE(engine::Log::Captured().empty());
    Extensions::GetFieldOrProperty(target, "missing", true);
    // The lookup through an instance names both the object and its type; the one through a bare
    // type, below, can name only the type.
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "Property \"missing\" not found on Thing (Tests.ReflectedDerived)!"));
    Extensions::GetFieldOrPropertyType(engine::TypeRegistry::Of<ReflectedDerived>(), "missing", true);
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "Property \"missing\" not found on type Tests.ReflectedDerived!"));
    Extensions::SetFieldOrProperty(target, "missing", 1, true);
    // One entry for each of the three calls that asked for logging.
    EXPECT_EQ(3u, engine::Log::Captured().size());
}

TEST_F(ExtensionsReflection, ListMembersTakeListsAndOnlyLists) {
    // The generic list is converted item by item into the field's std::vector<int>, replacing the
    // old contents and length.
    Extensions::SetFieldOrProperty(target, "scores", VariantList{Variant(9), Variant(8)});
    EXPECT_EQ((std::vector<int>{9, 8}), thing->scores);
    // A list value into a plain member reports the mismatch, only when logging is asked for.
    engine::Log::ClearCaptured();
    Extensions::SetFieldOrProperty(target, "label", VariantList{Variant(1)});
    EXPECT_TRUE(engine::Log::Captured().empty());
    Extensions::SetFieldOrProperty(target, "label", VariantList{Variant(1)}, true);
    EXPECT_TRUE(engine::Log::HasCaptured(
        LogType::Error, "Member is not array/list!, Field=label, Target=Thing (Tests.ReflectedDerived)"));
    // Neither attempt touched the text, whether or not it was logged.
    EXPECT_EQ("x", thing->label);
}

TEST_F(ExtensionsReflection, AssigningAListMemberToItselfKeepsItsItems) {
    Variant own = Extensions::GetFieldOrProperty(target, "scores");
    // Source and destination are the same list here, so emptying the destination before reading
    // the source would lose all three items.
    Extensions::SetFieldOrProperty(target, "scores", own);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), thing->scores);
    // The same through SetMember with the member's own list as both current and new value.
    Variant current = Extensions::GetFieldOrProperty(target, "scores");
    Variant stored;
    // The same Variant is both the current and the new value, and the lambda stands in for the
    // member's setter. The count of 3 shows that the items were still there when the new list was
    // stored.
    Extensions::SetMember(*Extensions::GetFieldOrPropertyType(target, "scores"), current,
                          [&](const Variant& v) { stored = v; }, current);
    EXPECT_EQ(3u, stored.AsList().size());
}

TEST_F(ExtensionsReflection, ListItemsByIndex) {
    Variant scores = Extensions::GetFieldOrProperty(target, "scores");
    EXPECT_EQ(3, Extensions::GetArrayOrListSize(scores));
    EXPECT_EQ(2, Extensions::GetArrayOrListElement(scores, 1).AsInt());
    Extensions::SetArrayOrListElement(scores, 1, 20);
    EXPECT_EQ(20, Extensions::GetArrayOrListElement(scores, 1).AsInt());
    EXPECT_EQ(2, thing->scores[1]);  // a list value is a copy until written back
    // Index 3 is one past the last of three items, and on a real list that throws.
    EXPECT_THROW(Extensions::GetArrayOrListElement(scores, 3), std::out_of_range);
    // A value that is not a list is treated mildly instead: size 0 and a none element, with no
    // exception.
    EXPECT_EQ(0, Extensions::GetArrayOrListSize(Variant(5)));
    EXPECT_TRUE(Extensions::GetArrayOrListElement(Variant(5), 0).IsNone());
}

TEST_F(ExtensionsReflection, PlainValuesAreReachedByPointer) {
    PlainPoint point;
    // Holds a type and an address and no copy of the struct, so writes land in point, which must
    // outlive it.
    Variant pointer(engine::VariantPointer{engine::TypeRegistry::Of<PlainPoint>(), &point});
    EXPECT_EQ(5, Extensions::GetFieldOrProperty(pointer, "y").AsInt());
    Extensions::SetFieldOrProperty(pointer, "x", 40);
    EXPECT_EQ(40, point.x);
}

TEST_F(ExtensionsReflection, IsMeansAProperAncestor) {
    const engine::TypeInfo* further = engine::TypeRegistry::Of<ReflectedFurther>();
    EXPECT_FALSE(Extensions::Is(further, further));
    EXPECT_TRUE(Extensions::Is(further, engine::TypeRegistry::Of<ReflectedDerived>()));
    EXPECT_TRUE(Extensions::Is(further, engine::TypeRegistry::Of<ReflectedBase>()));  // base's base
    // A null ancestor counts as matching, so callers can pass null to mean no restriction.
    EXPECT_TRUE(Extensions::Is(further, nullptr));
    EXPECT_FALSE(Extensions::Is(engine::TypeRegistry::Of<ReflectedBase>(), further));
}

TEST_F(ExtensionsReflection, TimedCallsByName) {
    Extensions::Invoke(*thing, "Ping", 0.5f);
    // The steps stop well before and well after the due time of 0.5, at 0.4 and 0.6, so small
    // timing errors cannot change the result.
    runtime.StepSeconds(0.4);
    EXPECT_EQ(0, thing->pings);
    runtime.StepSeconds(0.2);
    EXPECT_EQ(1, thing->pings);
    Extensions::InvokeRepeating(*thing, "Ping", 0.25f);
    // With an interval of 0.25, calls fall due at 0.25 and 0.5 within these 0.6 seconds; two more
    // on top of the earlier one make 3.
    runtime.StepSeconds(0.6);
    EXPECT_EQ(3, thing->pings);
    // Without the cancellation, the following second would add about four more calls.
    Extensions::CancelInvoke(*thing, "Ping");
    runtime.StepSeconds(1);
    EXPECT_EQ(3, thing->pings);
}

TEST_F(ExtensionsReflection, RealTimeCallsIgnoreTheTimeScale) {
    int calls = 0;
    // Freezes game time, while the stepped seconds still count as real time. The first call below
    // waits on game time, the second on real time.
    engine::Time::timeScale(0);
    Extensions::Invoke(*thing, "Ping", 0.1f);
    Extensions::Invoke_TimeScaleIndependent(*thing, [&] { ++calls; }, 0.5f);
    runtime.StepSeconds(0.4);
    EXPECT_EQ(0, calls);
    runtime.StepSeconds(0.2);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(0, thing->pings);  // game time stood still
    // A zero delay runs the callback inside the call itself, with no step needed.
    Extensions::Invoke_TimeScaleIndependent(*thing, [&] { ++calls; }, 0);
    EXPECT_EQ(2, calls);  // at once
}

TEST_F(ExtensionsReflection, FrameCountedCalls) {
    int calls = 0;
    // A delay of two survives the first stepped frame and fires on the second.
    Extensions::Invoke_AfterFrames(*thing, [&] { ++calls; }, 2);
    runtime.StepFrames(1);
    EXPECT_EQ(0, calls);
    runtime.StepFrames(1);
    EXPECT_EQ(1, calls);
    // Zero frames means right now, so the count rises before any further step.
    Extensions::Invoke_AfterFrames(*thing, [&] { ++calls; }, 0);
    EXPECT_EQ(2, calls);
    Extensions::Invoke_AfterFrames(*thing, [&] { ++calls; }, 1);
    runtime.StepFrames(1);
    EXPECT_EQ(3, calls);
}

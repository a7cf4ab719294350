/*
 * Checks a tree node that is null, simple text, an array or an object behind one class. The Try
 * getters answer a wrong kind or a missing item with false and reset their output, while the
 * collection members throw. Nodes are shared pointers, and searches compare the pointers, never
 * the text.
 */
#include "framework/AnyValue.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TavikEngine::AnyValue;
using TavikEngine::AnyValueExtensions;
using TavikEngine::EAnyValueType;
using TavikEngine::NotImplementedError;
using Ptr = AnyValue::Ptr;

TEST(AnyValue, AnArrayCountsAndHandsOutItsElements) {
    Ptr array = AnyValue::NewArray();
    Ptr first = AnyValue::NewSimple("1");
    array->Add(first);
    array->Add(AnyValue::NewSimple("2"));
    EXPECT_EQ(array->Count(), 2);
    int length = -1;
    EXPECT_TRUE(array->TryGetArrayLength(length));
    EXPECT_EQ(length, 2);
    Ptr element;
    EXPECT_TRUE(array->TryGetArrayElement(0, element));
    // The array hands back the very node that was added, not a copy.
    EXPECT_EQ(element, first);
    // An index past the end is an ordinary miss: it returns false and clears the output, which
    // still held the first element. A negative index throws instead.
    EXPECT_FALSE(array->TryGetArrayElement(2, element));
    EXPECT_EQ(element, nullptr);
    EXPECT_THROW(array->TryGetArrayElement(-1, element), std::out_of_range);
}

TEST(AnyValue, ListSearchesCompareNodesNotTheirText) {
    Ptr array = AnyValue::NewArray();
    Ptr a = AnyValue::NewSimple("x");
    Ptr b = AnyValue::NewSimple("x");
    array->Add(a);
    // Inserting at 0 moves a from index 0 to 1.
    array->Insert(0, b);
    EXPECT_EQ(array->IndexOf(a), 1);
    // The new node has the same text but is another node, so it isn't found.
    EXPECT_FALSE(array->Contains(AnyValue::NewSimple("x")));
    EXPECT_TRUE(array->Remove(b));
    // The target must already have room, since copying starts at offset 1 and fills existing
    // slots. After b is removed one element is left, so it lands in slot 1.
    std::vector<Ptr> copied(2);
    array->CopyTo(copied, 1);
    EXPECT_EQ(copied[1], a);
    std::vector<std::string> texts;
    for (const Ptr& e : *array) texts.push_back(e->_pSimpleValue());
    EXPECT_EQ(texts, (std::vector<std::string>{"x"}));
    array->Clear();
    EXPECT_EQ(array->Count(), 0);
}

TEST(AnyValue, AnObjectFindsItsFieldsByName) {
    Ptr object = AnyValue::NewObject();
    Ptr value = AnyValue::NewSimple("v");
    object->Add("a", value);
    Ptr found;
    EXPECT_TRUE(object->TryGetObjectField("a", found));
    EXPECT_EQ(found, value);
    EXPECT_FALSE(object->TryGetObjectField("b", found));
    EXPECT_EQ(found, nullptr);
    std::string text = "unchanged";
    // An object has no simple value, so the read fails. The old text is overwritten with an empty
    // string, so a caller can't mistake it for a result.
    EXPECT_FALSE(object->TryGetSimpleValue(text));
    EXPECT_EQ(text, "");
    // Add refuses a name that is already present. The index operator below creates the field when
    // it is missing.
    EXPECT_THROW(object->Add("a", value), std::invalid_argument);
    (*object)["b"] = AnyValue::NewArray();
    EXPECT_EQ(object->Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(object->Contains(AnyValue::Pair("a", value)));
    // A pair matches only when the name and the node itself are the same; equal text in another
    // node is not enough.
    EXPECT_FALSE(object->Contains(AnyValue::Pair("a", AnyValue::NewSimple("v"))));
    EXPECT_TRUE(object->Remove("b"));
    EXPECT_EQ(object->Count(), 1);
}

TEST(AnyValue, ASimpleNodeHoldsTextAndNoCollection) {
    Ptr simple = AnyValue::NewSimple("x");
    std::string text;
    EXPECT_TRUE(simple->TryGetSimpleValue(text));
    EXPECT_EQ(text, "x");
    simple->_pSimpleValue("y");
    EXPECT_EQ(simple->_pType(), EAnyValueType::SIMPLE);
    // A simple node has no collection behind it, so counting and enumerating throw.
    EXPECT_THROW((void)simple->Count(), NotImplementedError);
    EXPECT_THROW(simple->ForEachEntry([](const std::string*, const Ptr&) {}), NotImplementedError);
    // The start value of 7 makes it visible that a failed call writes 0.
    int length = 7;
    EXPECT_FALSE(simple->TryGetArrayLength(length));
    EXPECT_EQ(length, 0);
}

TEST(AnyValue, CollectionMembersOfTheWrongKindAreProgrammingErrors) {
    Ptr object = AnyValue::NewObject();
    Ptr array = AnyValue::NewArray();
    // A default-constructed node has the null type, and counting it throws as it does for a simple
    // node.
    AnyValue empty;
    EXPECT_EQ(empty._pType(), EAnyValueType::NULL_);
    // An object and an array do hold a collection, so a member meant for the other kind throws
    // logic_error. Clear belongs to the array side, so it fails on an object even though Count
    // works there.
    EXPECT_THROW(object->Add(AnyValue::NewSimple("x")), std::logic_error);
    EXPECT_THROW(object->Clear(), std::logic_error);
    EXPECT_THROW(array->Add("k", AnyValue::NewSimple("x")), std::logic_error);
    EXPECT_THROW((void)array->ContainsKey("k"), std::logic_error);
    EXPECT_THROW((void)empty.Count(), NotImplementedError);
}

TEST(AnyValue, UntypedEnumerationYieldsPairsOrElements) {
    Ptr object = AnyValue::NewObject();
    object->Add("k", AnyValue::NewSimple("1"));
    Ptr array = AnyValue::NewArray();
    array->Add(AnyValue::NewSimple("2"));
    std::vector<std::string> seen;
    // Array elements arrive with a null key, so the pointer must be tested before it is read. The
    // "#" marks those elements in the record.
    auto record = [&](const std::string* key, const Ptr& value) {
        seen.push_back((key ? *key + "=" : std::string("#")) + value->_pSimpleValue());
    };
    object->ForEachEntry(record);
    array->ForEachEntry(record);
    EXPECT_EQ(seen, (std::vector<std::string>{"k=1", "#2"}));
}

TEST(AnyValueExtensions, NameTheThreeCollectionKinds) {
    EXPECT_TRUE(AnyValueExtensions::IsSimple(EAnyValueType::SIMPLE));
    EXPECT_TRUE(AnyValueExtensions::IsArray(EAnyValueType::ARRAY));
    EXPECT_TRUE(AnyValueExtensions::IsObject(EAnyValueType::OBJECT));
    EXPECT_FALSE(AnyValueExtensions::IsSimple(EAnyValueType::NULL_));
}

}  // namespace

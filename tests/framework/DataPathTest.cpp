/*
 * Tests paths such as "a.b[2].c", first as plain values and then as a way to reach into registered
 * objects. The early tests parse, edit and cut paths without any object. The later ones use a
 * fixture with a small object graph and follow a path from its root to read a value, write one or
 * find the type at the end. The lookup goes by the field names registered below, so those names
 * and the path texts must agree.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "framework/DataPath.h"

using engine::Variant;
using TavikEngine::DataPath;
using TavikEngine::DataPathExtensions;

namespace {

class PathLeaf : public engine::Behaviour {
public:
    int c = 0;
};

class PathInner : public engine::Behaviour {
public:
    std::vector<engine::Ref<PathLeaf>> b;
    std::vector<int> numbers = {10, 20, 30};
};

class PathRoot : public engine::Behaviour {
public:
    engine::Ref<PathInner> a;
    std::vector<std::vector<int>> grid = {{1, 2}, {3, 4}};
};

}  // namespace

// The registered string, not the C++ member name, is what a path element is matched against; Base
// adds the link to the parent type.
ISLE_REGISTER_TYPE(PathLeaf, "Tests.PathLeaf") { type.Base<engine::Behaviour>().Field("c", &PathLeaf::c); }
ISLE_REGISTER_TYPE(PathInner, "Tests.PathInner") {
    type.Base<engine::Behaviour>().Field("b", &PathInner::b).Field("numbers", &PathInner::numbers);
}
ISLE_REGISTER_TYPE(PathRoot, "Tests.PathRoot") {
    type.Base<engine::Behaviour>().Field("a", &PathRoot::a).Field("grid", &PathRoot::grid);
}

TEST(DataPath, ParsesToCanonicalText) {
    struct Case { const char* text; const char* canonical; std::size_t count; };
    const Case cases[] = {
        {"a.b[2].c", "a.b[2].c", 4},
        {"list.3", "list[3]", 2},
        {"a[b]", "a.b", 2},
        {"a . b", "a.b", 2},
        {"", "", 1},        // one empty element: not an empty path
        {"[1].x", "[1].x", 3},  // an empty first element
    };
    for (const Case& c : cases) {
        DataPath path(c.text);
        EXPECT_EQ(c.canonical, path._pFullPath()) << c.text;
        EXPECT_EQ(c.count, path._pElements().size()) << c.text;
        // The two lists run in parallel, with an empty optional for an element that is a name and
        // not a number.
        EXPECT_EQ(path._pElements().size(), path._pIndices().size());
    }
    DataPath parsed("a.b[2].c");
    EXPECT_EQ(2, parsed._pIndices()[2]);
    EXPECT_FALSE(parsed._pIndices()[1].has_value());
    // A default path has no elements, while parsing "" gives one empty element, so the two are not
    // interchangeable.
    EXPECT_TRUE(DataPath()._pIsEmpty());
    EXPECT_FALSE(DataPath("")._pIsEmpty());
}

TEST(DataPath, EditsAndOperatorsLeaveTheOperandAlone) {
    DataPath path("a.b[2].c");
    // Unlike the built-in postfix operator, this returns the shortened path and leaves path as it
    // was.
    DataPath shorter = path--;
    EXPECT_EQ("a.b[2]", shorter._pFullPath());
    EXPECT_EQ("a.b[2].c", path._pFullPath());
    EXPECT_EQ("a.b", (shorter--)._pFullPath());
    DataPath a("a");
    EXPECT_EQ("a[4]", (a + 4)._pFullPath());
    // Text that is a number becomes an index, just like the integer 4 above.
    EXPECT_EQ("a[4]", (a + "4")._pFullPath());
    EXPECT_EQ("a.x", (a + "x")._pFullPath());
    EXPECT_EQ("a", a._pFullPath());
    a.RemoveLast();
    EXPECT_EQ("", a._pFullPath());
    EXPECT_TRUE(a._pIsEmpty());
    a.RemoveLast();  // nothing left: no harm
    EXPECT_EQ("b[2].c", path.Subpath(1)._pFullPath());
    EXPECT_EQ("b", path.Subpath(1, 1)._pFullPath());
    // Start 3 leaves one of the four elements, so a count of 10 is cut down to 1. A negative start
    // is not adjusted but throws.
    EXPECT_EQ("c", path.Subpath(3, 10)._pFullPath());
    EXPECT_THROW((void)path.Subpath(-1), std::out_of_range);
    DataPath copy(path);
    copy.Add("d");
    EXPECT_EQ("a.b[2].c", path._pFullPath());
}

// Builds the graph root.a -> inner, inner.b -> three leaves with c of 0, 100 and 200, so a wrong
// index shows in the value read. The raw pointers let a test check an object directly, even after
// it has changed the references that led there.
class DataPathValues : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        root = engine::SceneObject::Create("Root")->AddComponent<PathRoot>();
        inner = engine::SceneObject::Create("Inner")->AddComponent<PathInner>();
        root->a = inner;
        for (int i = 0; i < 3; ++i) {
            PathLeaf* leaf = engine::SceneObject::Create("Leaf")->AddComponent<PathLeaf>();
            leaf->c = i * 100;
            inner->b.push_back(leaf);
            leaves.push_back(leaf);
        }
    }
    PathRoot* root = nullptr;
    PathInner* inner = nullptr;
    std::vector<PathLeaf*> leaves;
};

TEST_F(DataPathValues, ReadsNestedMembers) {
    EXPECT_EQ(200, DataPathExtensions::GetValue(DataPath("a.b[2].c"), Variant(root)).AsInt());
    EXPECT_EQ(20, DataPathExtensions::GetValue(DataPath("a.numbers[1]"), Variant(root)).AsInt());
    EXPECT_EQ(4, DataPathExtensions::GetValue(DataPath("grid[1][1]"), Variant(root)).AsInt());
    EXPECT_EQ(leaves[0], DataPathExtensions::GetValue(DataPath("a.b.0"), Variant(root)).AsObject());
    EXPECT_EQ(root, DataPathExtensions::GetValue(DataPath(), Variant(root)).AsObject());
    // An unknown member, or an index on something that is not a list, gives none. An index beyond
    // a real list, such as 5 among three leaves, throws instead.
    EXPECT_TRUE(DataPathExtensions::GetValue(DataPath("missing.x"), Variant(root)).IsNone());
    EXPECT_TRUE(DataPathExtensions::GetValue(DataPath("a.c[0]"), Variant(root)).IsNone());
    EXPECT_TRUE(DataPathExtensions::GetValue(DataPath("a[0]"), Variant(root)).IsNone());  // not a list
    EXPECT_THROW(DataPathExtensions::GetValue(DataPath("a.b[5]"), Variant(root)), std::out_of_range);
}

TEST_F(DataPathValues, WritesNestedMembersAndListItems) {
    DataPathExtensions::SetValue(DataPath("a.b[2].c"), Variant(root), 7);
    EXPECT_EQ(7, leaves[2]->c);
    DataPathExtensions::SetValue(DataPath("a.numbers[1]"), Variant(root), 99);
    EXPECT_EQ((std::vector<int>{10, 99, 30}), inner->numbers);  // the list is written back
    // Two lists are nested here, so the changed inner list must go back into grid and grid into
    // root: {{1,2},{3,4}} becomes {{1,42},{3,4}}.
    DataPathExtensions::SetValue(DataPath("grid[0][1]"), Variant(root), 42);
    EXPECT_EQ(42, root->grid[0][1]);
    EXPECT_EQ(3, root->grid[1][0]);
    // Replaces the reference in the list; the leaf that was there is not written to.
    DataPathExtensions::SetValue(DataPath("a.b[0]"), Variant(root), Variant(leaves[1]));
    EXPECT_EQ(leaves[1], inner->b[0].get());
    DataPathExtensions::SetValue(DataPath("a.numbers"), Variant(root), engine::VariantList{Variant(1)});
    EXPECT_EQ((std::vector<int>{1}), inner->numbers);
}

TEST_F(DataPathValues, PathsThatCannotBeFollowedChangeNothing) {
    // Cuts the link from root only; the fixture's own pointer still reaches inner for the check.
    root->a = nullptr;
    DataPathExtensions::SetValue(DataPath("a.numbers[0]"), Variant(root), 5);  // a is none
    EXPECT_EQ(10, inner->numbers[0]);
    DataPathExtensions::SetValue(DataPath("missing.c"), Variant(root), 5);
    DataPathExtensions::SetValue(DataPath("grid.x"), Variant(root), 5);
    EXPECT_EQ(1, root->grid[0][0]);
    // An empty path names no member to assign, so writing throws, although reading through it
    // returns the root itself.
    EXPECT_THROW(DataPathExtensions::SetValue(DataPath(), Variant(root), 5), std::out_of_range);
}

TEST_F(DataPathValues, ResolvesTheTypeAtTheEnd) {
    const engine::TypeInfo* rootType = engine::TypeRegistry::Of<PathRoot>();
    EXPECT_EQ(std::type_index(typeid(int)), DataPathExtensions::GetType(DataPath("a.b[2].c"), rootType));
    // A reference field resolves to the type it refers to, PathLeaf, not to the Ref wrapper.
    EXPECT_EQ(std::type_index(typeid(PathLeaf)), DataPathExtensions::GetType(DataPath("a.b[2]"), rootType));
    EXPECT_EQ(std::type_index(typeid(std::vector<int>)), DataPathExtensions::GetType(DataPath("grid[0]"), rootType));
    EXPECT_EQ(std::type_index(typeid(PathRoot)), DataPathExtensions::GetType(DataPath(), rootType));
    // An unknown field and an index on a type that is not a list both give an empty optional, with
    // no exception.
    EXPECT_FALSE(DataPathExtensions::GetType(DataPath("a.nothing"), rootType).has_value());
    EXPECT_FALSE(DataPathExtensions::GetType(DataPath("a[1]"), rootType).has_value());
}

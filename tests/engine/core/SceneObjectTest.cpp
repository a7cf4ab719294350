/*
 * Builds a small hierarchy with repeated names and runs a table of queries against it, to fix how
 * SceneObject::Find treats plain names, paths, rooted paths and inactive objects.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

TEST(SceneObject, FindResolvesNamesAndPathsAmongActiveObjects) {
    engine::testing::TestRuntime runtime;
    // Root/Arm/Hand, Other/Arm (inactive)/Hand, and a root named after a child elsewhere.
    auto make = [](const char* name, SceneObject* parent) {
        SceneObject* object = SceneObject::Create(name);
        if (parent != nullptr) object->transform().SetParent(&parent->transform());
        return object;
    };
    SceneObject* root = make("Root", nullptr);
    SceneObject* arm = make("Arm", root);
    SceneObject* hand = make("Hand", arm);
    SceneObject* other = make("Other", nullptr);
    // The inner call makes Arm under Other, the outer one a Hand under that Arm. Then parent()
    // steps back up, so it is Arm that is switched off, and Hand becomes inactive through it.
    make("Hand", make("Arm", other))->parent()->SetActive(false);
    // Comes after Root in the order of roots, so a plain "Hand" meets Root's nested one first.
    SceneObject* rootHand = make("Hand", nullptr);

    struct Case {
        const char* query;
        SceneObject* expected;
        const char* why;
    };
    const Case cases[] = {
        {"Root", root, "a plain name"},
        {"/Root", root, "a rooted path of one name (this threw)"},
        {"/Arm", nullptr, "a rooted path names a root only"},
        {"Root/Arm/Hand", hand, "a full path"},
        {"/Root/Arm", arm, "a rooted path below a root"},
        {"Arm/Hand", hand, "a path may start below the roots"},
        {"Other/Arm/Hand", nullptr, "a path through an inactive object finds nothing"},
        {"Hand", hand, "the first active object of that name, depth first"},
        {"/Hand", rootHand, "the rooted form skips the child of the same name"},
        {"Root/Leg", nullptr, "a missing step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.query) + ": " + c.why);
        // Reset for each case, so if Find throws, the next check does not see the previous result.
        SceneObject* found = nullptr;
        EXPECT_NO_THROW(found = SceneObject::Find(c.query));
        EXPECT_EQ(found, c.expected);
    }
}

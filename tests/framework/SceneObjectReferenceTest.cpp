/*
 * Checks how references register scene objects under a name and how objects and components are
 * found again by that name. A reference enters a shared dictionary when its object becomes active,
 * under its override if it has one and otherwise under the object's name, and it leaves when
 * destroyed or unregistered. The first holder of a name keeps it. Component lookup tries the
 * component the reference points to, then the reference's own object. Problems are reported in the
 * log, which the tests read.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "framework/SceneObjectReference.h"

using engine::LogType;
using engine::SceneObject;

namespace {

// RefDerived is also a RefBase, which separates a match by base type from an exact match. RefOther
// is related to neither.
class RefBase : public engine::Behaviour {};
class RefDerived : public RefBase {};
class RefOther : public engine::Behaviour {};

// Sets the reference up before it wakes, as scene data would.
SceneObjectReference* AddReference(const char* objectName, const std::string& nameOverride = "",
                                   engine::Component* component = nullptr) {
    SceneObject* object = SceneObject::Create(objectName);
    // On an active object the component could wake before its fields are filled, and would then
    // register under the object's name instead of the override.
    object->SetActive(false);
    auto* ref = object->AddComponent<SceneObjectReference>();
    ref->_nameOverride = nameOverride;
    ref->_component = component;
    object->SetActive(true);
    return ref;
}

}  // namespace

// Type matching goes by these registrations: RefDerived counts as a RefBase because its base is
// declared here.
ISLE_REGISTER_TYPE(RefBase, "Tests.RefBase") { type.Base<engine::Behaviour>(); }
ISLE_REGISTER_TYPE(RefDerived, "Tests.RefDerived") { type.Base<RefBase>(); }

class SceneObjectReferenceTest : public engine::testing::RuntimeTest {};

TEST_F(SceneObjectReferenceTest, RegistersUnderTheOverrideOrTheObjectName) {
    EXPECT_TRUE(SceneObjectReference::_sReferencesDict().empty());  // each runtime starts clean
    SceneObjectReference* plain = AddReference("Door");
    SceneObjectReference* named = AddReference("Obj", "Exit");
    EXPECT_EQ(&plain->sceneObject(), SceneObjectReference::FindGameObject("Door"));
    EXPECT_EQ(&named->sceneObject(), SceneObjectReference::FindGameObject("Exit"));
    // The override replaces the object's name instead of adding a second entry, so "Obj" finds
    // nothing.
    EXPECT_EQ(nullptr, SceneObjectReference::FindGameObject("Obj"));
    EXPECT_EQ(nullptr, SceneObjectReference::FindGameObject(""));
    EXPECT_EQ(nullptr, SceneObjectReference::FindGameObject("Nothing"));
}

TEST_F(SceneObjectReferenceTest, ADuplicateIsRejectedAndItsDestructionLeavesTheFirst) {
    SceneObjectReference* first = AddReference("Door");
    SceneObjectReference* second = AddReference("Door");
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "[SceneObjectReference] Already registered reference named 'Door'"));
    EXPECT_EQ(&first->sceneObject(), SceneObjectReference::FindGameObject("Door"));
    // The second reference never got the entry, though it has the same name. Its removal must
    // therefore depend on who is registered, not on the name alone, or the first would be lost.
    engine::DestroyImmediate(&second->sceneObject());
    EXPECT_EQ(&first->sceneObject(), SceneObjectReference::FindGameObject("Door"));
    // Drops the duplicate error logged above, so that the empty log further down shows that the
    // registered owner leaves without any message.
    engine::Log::ClearCaptured();
    engine::DestroyImmediate(&first->sceneObject());
    EXPECT_EQ(nullptr, SceneObjectReference::FindGameObject("Door"));
    EXPECT_TRUE(engine::Log::Captured().empty());
    EXPECT_TRUE(SceneObjectReference::_sReferencesDict().empty());
}

TEST_F(SceneObjectReferenceTest, UnregisteringAnUnknownNameWarns) {
    SceneObjectReference* ref = AddReference("Door");
    SceneObjectReference::UnregisterReference(*ref);
    // The first call already took "Door" out, so this one finds no entry and logs the warning.
    SceneObjectReference::UnregisterReference(*ref);
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Warning, "[SceneObjectReference] Reference named 'Door' not registered"));
}

TEST_F(SceneObjectReferenceTest, FindComponentPrefersTheReferencedComponent) {
    SceneObject* holder = SceneObject::Create("Holder");
    // A RefOther on an unrelated object, there to show that the lookup doesn't search the whole
    // scene.
    auto* other = holder->AddComponent<RefOther>();
    auto* target = SceneObject::Create("Target")->AddComponent<RefDerived>();
    SceneObjectReference* ref = AddReference("Ref", "Thing", target);
    // AddReference doesn't set _type, so the reference itself must have taken it from the
    // component it was given.
    EXPECT_EQ(engine::TypeRegistry::Of<RefDerived>(), ref->_type);
    EXPECT_TRUE(SceneObjectReference::DoesReferenceMatchType(*ref, engine::TypeRegistry::Of<RefBase>()));
    EXPECT_FALSE(SceneObjectReference::DoesReferenceExactlyMatchType(*ref, engine::TypeRegistry::Of<RefBase>()));
    EXPECT_TRUE(SceneObjectReference::DoesReferenceExactlyMatchType(*ref, engine::TypeRegistry::Of<RefDerived>()));
    // The result sits on "Target", not on the reference's own object, and is returned for RefBase
    // because RefDerived derives from it.
    EXPECT_EQ(target, SceneObjectReference::FindComponent<RefBase>("Thing"));
    // An unrelated type comes from the reference's own object.
    EXPECT_EQ(nullptr, SceneObjectReference::FindComponent<RefOther>("Thing"));
    // Until now the reference's object had no RefOther, which is why the lookup above gave null.
    ref->sceneObject().AddComponent<RefOther>();
    EXPECT_EQ(ref->sceneObject().GetComponent<RefOther>(), SceneObjectReference::FindComponent<RefOther>("Thing"));
    EXPECT_NE(other, SceneObjectReference::FindComponent<RefOther>("Thing"));
    EXPECT_EQ(nullptr, SceneObjectReference::FindComponent<RefBase>("Missing"));
}

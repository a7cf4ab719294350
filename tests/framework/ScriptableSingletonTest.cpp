/*
 * Checks where a singleton asset comes from: a list held by a reference object in the scene or,
 * failing that, a new empty instance made with a warning. The first lookup moves the list into a
 * cache, and later lookups by type are answered from there. Each test starts its own runtime
 * before it touches these lookups.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "framework/TavikScriptableObjectReference.h"
#include "framework/TavikScriptableSingleton.h"

namespace {
class Tuning : public TavikScriptableSingleton<Tuning> {
public:
    // Counts the calls to Initialise, so that a second read of the instance can be shown not to
    // run it again.
    int initialisations = 0;

protected:
    void Initialise() override { ++initialisations; }
};

// Placed ahead of the Tuning asset in the list, so a lookup must choose by type and can't just
// take the first entry.
class Other : public engine::DataAsset {};
}  // namespace

// The name given here is the one that appears in brackets in the warning.
ISLE_REGISTER_TYPE(Tuning, "Tests.Tuning") { type.Base<engine::DataAsset>(); }

TEST(ScriptableSingleton, AnAssetFoundNowhereIsCreatedEmptyWithAWarningAndInitialisedOnce) {
    engine::testing::TestRuntime runtime;
    Tuning* tuning = Tuning::_pInstance();
    ASSERT_NE(tuning, nullptr);
    EXPECT_TRUE(engine::Log::HasCaptured(
        engine::LogType::Warning,
        "TavikScriptableSingleton instance of type [Tests.Tuning] couldn't be found. Does it exist? Is it in a "
        "Resources folder, or has it been added to the TavikScriptableObjectReference?"));
    EXPECT_EQ(Tuning::_pInstance(), tuning);
    EXPECT_EQ(tuning->initialisations, 1) << "Initialise runs only when the asset is found anew";
}

TEST(ScriptableSingleton, TheReferenceObjectHandsItsListOverOnceButLookupsKeepFindingTheAsset) {
    engine::testing::TestRuntime runtime;
    auto* other = engine::DataAsset::CreateInstance<Other>();
    auto* listed = engine::DataAsset::CreateInstance<Tuning>();
    auto* holder = engine::SceneObject::Create("References");
    // Kept inactive until the list is filled, so the component doesn't wake with an empty one.
    holder->SetActive(false);
    auto* reference = holder->AddComponent<TavikScriptableObjectReference>();
    reference->_scriptableObjects = {other, listed};
    holder->SetActive(true);

    EXPECT_EQ(TavikScriptableObjectReference::GetScriptableObject<Tuning>(), listed);
    // The second request can't come from the reference object, whose list is empty by now.
    EXPECT_EQ(TavikScriptableObjectReference::GetScriptableObject<Tuning>(), listed);
    EXPECT_TRUE(TavikScriptableObjectReference::GetAllScriptableObjects().empty())
        << "the list moved into the cache on first use";
    // The singleton gets the listed asset, so no empty one is created.
    EXPECT_EQ(Tuning::_pInstance(), listed);
}

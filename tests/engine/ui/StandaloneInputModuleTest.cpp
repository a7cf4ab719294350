// The input module makes its input source when it wakes; reading input() never changes the scene.

#include "engine/ui/StandaloneInputModule.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/BaseInputSource.h"
#include "engine/ui/EventSystem.h"

namespace {

using engine::BaseInputSource;
using engine::SceneObject;
using engine::StandaloneInputModule;
using StandaloneInputModuleTest = engine::testing::RuntimeTest;

TEST_F(StandaloneInputModuleTest, WakingAddsOneSourceAndInputReadsItWithoutAddingMore) {
    SceneObject* object = SceneObject::Create("EventSystem");
    object->AddComponent<engine::EventSystem>();
    auto* module = object->AddComponent<StandaloneInputModule>();
    // The source is counted before input() is called, so the one found here can only have come
    // from adding the module. The second count shows that the getter returned it without creating
    // another.
    ASSERT_EQ(object->GetComponents<BaseInputSource>().size(), 1u);
    EXPECT_EQ(module->input(), object->GetComponent<BaseInputSource>());
    EXPECT_EQ(object->GetComponents<BaseInputSource>().size(), 1u);
}

TEST_F(StandaloneInputModuleTest, ASourceAlreadyOnTheObjectIsUsedAndAMissingOneIsNotMadeByTheGetter) {
    SceneObject* object = SceneObject::Create("EventSystem");
    auto* own = object->AddComponent<BaseInputSource>();
    auto* module = object->AddComponent<StandaloneInputModule>();
    // The source was added before the module, so the module finds it while waking and takes it
    // instead of making its own.
    EXPECT_EQ(module->input(), own);
    EXPECT_EQ(object->GetComponents<BaseInputSource>().size(), 1u);

    // DestroyImmediate takes the component off the object at once, so input() is asked with no
    // source left. It gives null, and the empty list afterwards shows that asking created no
    // replacement.
    engine::DestroyImmediate(own);
    EXPECT_EQ(module->input(), nullptr);
    EXPECT_TRUE(object->GetComponents<BaseInputSource>().empty());
}

}  // namespace

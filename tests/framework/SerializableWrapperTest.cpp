/*
 * Checks that a wrapper asset starts empty and hands out the value written into its field by
 * reflection.
 */
#include "framework/SerializableWrapper.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/testing/TestRuntime.h"

namespace {

class NamesAsset : public TavikEngine::SerializableWrapper<std::vector<std::string>> {};

}  // namespace

ISLE_REGISTER_TYPE(NamesAsset, "NamesAsset") {
    // NamesAsset inherits _data, so the plain member pointer belongs to the base class; the cast
    // makes it a member pointer of NamesAsset.
    type.Base<engine::DataAsset>().Field(
            "_data", static_cast<std::vector<std::string> NamesAsset::*>(&NamesAsset::_data));
}

namespace {

TEST(SerializableWrapper, HandsOutTheValueSetOnTheAsset) {
    engine::testing::TestRuntime runtime;
    auto* asset = engine::DataAsset::CreateInstance<NamesAsset>();
    EXPECT_TRUE(asset->_pData().empty());
    const engine::TypeInfo* type = engine::TypeRegistry::Of<NamesAsset>();
    ASSERT_NE(type, nullptr);
    // Sets the field by its registered name; the variant list becomes a vector of strings on the
    // way.
    type->FindField("_data")->set(asset, engine::Variant(engine::VariantList{"a", "b"}));
    EXPECT_EQ(asset->_pData(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace

/*
 * Checks three independent helpers: solid colour textures, readable labels from field names, and
 * memory sizes as text. The two text helpers are driven by tables of inputs and expected strings,
 * while the texture test needs a runtime.
 */
#include "framework/Utils.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/testing/TestRuntime.h"

namespace {

TEST(Utils, SolidTexturesHaveOneColourEverywhere) {
    engine::testing::TestRuntime runtime;
    const engine::Color teal(0.0f, 0.5f, 0.5f, 1.0f);
    auto texture = Utils::GetSolidTexture(teal, 3, 2);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(3, texture->width());
    EXPECT_EQ(2, texture->height());
    ASSERT_EQ(6u, texture->GetPixels32().size());
    for (const auto& pixel : texture->GetPixels32()) EXPECT_EQ(engine::Color32(teal), pixel);
    // A newly created texture serves as the baseline; a higher version shows that filling the
    // pixels was recorded as a change.
    EXPECT_GT(texture->version(), engine::Texture2D::Create(3, 2)->version());  // marked for upload

    auto dot = Utils::GetSolidTexture(engine::Color::white());
    EXPECT_EQ(1, dot->width());
    EXPECT_EQ(1u, dot->GetPixels32().size());
    auto degenerate = Utils::GetSolidTexture(teal, 0, -4);  // sizes below 1 become 1
    ASSERT_EQ(1u, degenerate->GetPixels32().size());
    EXPECT_EQ(engine::Color32(teal), degenerate->GetPixels32()[0]);
}

TEST(Utils, TurnsFieldNamesIntoLabels) {
    struct Case {
        const char* field;
        const char* label;
    };
    // Leading underscores are dropped and the first letter is raised. A space goes before a
    // capital that follows a lower-case letter or digit, or that starts a word after an acronym:
    // in GUIScale the S is followed by a lower-case c, so the split comes before it. Digits stay
    // attached to what precedes them.
    const Case cases[] = {
        {"_maxSpeedX", "Max Speed X"},
        {"GUIScale", "GUI Scale"},    // an acronym ends before the capital of the next word
        {"isUIOk", "Is UI Ok"},
        {"maxHPValue", "Max HP Value"},
        {"level2Boss", "Level2 Boss"},
        {"maxHP2", "Max HP2"},
        {"m_speed", "M_speed"},       // underscores keep their neighbours together
        {"__", ""},
        {"", ""},
        {"x", "X"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::FormatLikeInspectorVariable(c.field), c.label) << c.field;
}

TEST(Utils, WritesMemorySizesInTheLargestFittingUnit) {
    struct Case {
        std::int64_t bytes;
        const char* format;
        int minSuffixLength;
        const char* text;
    };
    // Units step by 1024 and are chosen by magnitude, so negative sizes scale like positive ones.
    // The smallest 64-bit value is -2^63, which divided by 2^40 gives -8388608 TB; its magnitude
    // does not fit the signed type, so a plain negation would overflow. The tie 1.5625 rounds away
    // from zero to 1.563.
    const Case cases[] = {
        {0, "0.0", 0, "0.0 B"},
        {1023, "0.0", 0, "1023.0 B"},
        {1024, "0.0", 0, "1.0 KB"},
        {1536, "0.0", 0, "1.5 KB"},
        {-2048, "0.0", 0, "-2.0 KB"},
        {std::int64_t{1} << 50, "0.0", 0, "1024.0 TB"},  // no unit above TB
        {512, "0.0", 2, "512.0 B "},                     // suffix padded
        {1024 * 1024 * 3 / 2, "0.00", 0, "1.50 MB"},
        {1600, "0", 0, "2 KB"},   // 1.5625 rounded to a whole number
        {1600, "#,##0.000", 0, "1.563 KB"},
        {std::numeric_limits<std::int64_t>::min(), "0.0", 0, "-8388608.0 TB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::MemSizeToString(c.bytes, c.format, c.minSuffixLength), c.text) << c.bytes;
    }
}

}  // namespace

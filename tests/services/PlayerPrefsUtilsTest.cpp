#include "services/PlayerPrefsUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Statics.h"
#include "engine/prefs/Prefs.h"
#include "services/PlayerPrefsValue.h"
#include "engine/testing/TestRuntime.h"

using engine::DateTime;
using engine::Prefs;
using TavikEngine::PlayerPrefsUtils;
using TavikEngine::PlayerPrefsValue;

namespace {

class PlayerPrefsUtilsTest : public engine::testing::RuntimeTest {
protected:
};

// The stored form of every value type the store lacks: what lands in the store, and that it
// reads back. Invariant texts, so a language change on the device cannot corrupt them.
TEST_F(PlayerPrefsUtilsTest, StoresEachTypeInItsInvariantForm) {
    PlayerPrefsUtils::SetBool("bool-true", true);
    PlayerPrefsUtils::SetBool("bool-false", false);
    EXPECT_EQ(Prefs::GetInt("bool-true", -1), 1);
    EXPECT_EQ(Prefs::GetInt("bool-false", -1), 0);

    const struct {
        std::int64_t value;
        const char* stored;
    } longs[] = {{0, "0"}, {-42, "-42"}, {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
                 {9007199254740993, "9007199254740993"}};  // beyond a double's exact range
    for (const auto& row : longs) {
        PlayerPrefsUtils::SetLong("long", row.value);
        EXPECT_EQ(Prefs::GetString("long"), row.stored);
        EXPECT_EQ(PlayerPrefsUtils::GetLong("long", 1), row.value);
    }

    PlayerPrefsUtils::SetULong("ulong", std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(Prefs::GetString("ulong"), "18446744073709551615");
    EXPECT_EQ(PlayerPrefsUtils::GetULong("ulong", 1), std::numeric_limits<std::uint64_t>::max());

    const struct {
        double value;
        const char* stored;
        double readBack;
    } doubles[] = {
        {1.5, "1.5", 1.5},
        {0.1 + 0.2, "0.3", 0.3},  // 15 significant digits
        {-1234567.25, "-1234567.25", -1234567.25},
        {1e20, "1E+20", 1e20},
        {1.0 / 3.0, "0.333333333333333", 0.333333333333333},
        {std::numeric_limits<double>::infinity(), "Infinity", std::numeric_limits<double>::infinity()},
    };
    for (const auto& row : doubles) {
        PlayerPrefsUtils::SetDouble("double", row.value);
        EXPECT_EQ(Prefs::GetString("double"), row.stored);
        EXPECT_EQ(PlayerPrefsUtils::GetDouble("double", 7.0), row.readBack);
    }

    PlayerPrefsUtils::SetDateTime("when", DateTime(2024, 3, 7, 21, 5, 3, 450));
    EXPECT_EQ(Prefs::GetString("when"), "03/07/2024 21:05:03");  // no zone, no fraction
    EXPECT_EQ(PlayerPrefsUtils::GetDateTime("when", DateTime()), DateTime(2024, 3, 7, 21, 5, 3));
    PlayerPrefsUtils::SetDate("day", DateTime(2024, 3, 7, 21, 5, 3));
    EXPECT_EQ(Prefs::GetString("day"), "03/07/2024");
    EXPECT_EQ(PlayerPrefsUtils::GetDateTime("day", DateTime()), DateTime(2024, 3, 7));
}

TEST_F(PlayerPrefsUtilsTest, UnreadableOrAbsentValuesGiveTheDefault) {
    EXPECT_TRUE(PlayerPrefsUtils::GetBool("none", true));
    Prefs::SetInt("two", 2);
    EXPECT_TRUE(PlayerPrefsUtils::GetBool("two", false));  // any int but 0 is true
    Prefs::SetString("abc", "abc");
    EXPECT_EQ(PlayerPrefsUtils::GetLong("abc", 5), 5);
    EXPECT_EQ(PlayerPrefsUtils::GetULong("abc", 5u), 5u);
    EXPECT_EQ(PlayerPrefsUtils::GetDouble("abc", 2.5), 2.5);
    EXPECT_EQ(PlayerPrefsUtils::GetDateTime("abc", DateTime(2000, 1, 1)), DateTime(2000, 1, 1));
    Prefs::SetString("blanks", " 12 ");
    EXPECT_EQ(PlayerPrefsUtils::GetLong("blanks", 0), 12);
    Prefs::SetString("negative", "-1");
    EXPECT_EQ(PlayerPrefsUtils::GetULong("negative", 9u), 9u);
    Prefs::SetFloat("float", 1.0f);  // not a string: read as the empty text
    EXPECT_EQ(PlayerPrefsUtils::GetLong("float", 3), 3);
    // A comma is a group separator in the invariant culture, as the runtime's parser reads it.
    Prefs::SetString("comma", "1,5");
    EXPECT_EQ(PlayerPrefsUtils::GetDouble("comma", 0.0), 15.0);
}

TEST_F(PlayerPrefsUtilsTest, PlayerPrefsValueReadsOnceAndWritesOnlyChanges) {
    int reads = 0, writes = 0, defaults = 0;
    PlayerPrefsValue<bool> flag(
        "flag",
        [&](const std::string& k, bool d) {
            ++reads;
            return PlayerPrefsUtils::GetBool(k, d);
        },
        [&](const std::string& k, bool v) {
            ++writes;
            PlayerPrefsUtils::SetBool(k, v);
        },
        true, true);
    EXPECT_TRUE(flag._pValue());
    EXPECT_EQ(reads, 0);  // an absent key never calls the reader
    flag._pValue(true);
    EXPECT_EQ(writes, 0);
    flag._pValue(false);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Prefs::GetInt("flag", -1), 0);
    flag.Delete();
    EXPECT_FALSE(Prefs::HasKey("flag"));
    EXPECT_TRUE(flag._pValue());

    Prefs::SetFloat("len", 4.0f);
    PlayerPrefsValue<float> length(
        "len", [](const std::string& k, float d) { return Prefs::GetFloat(k, d); },
        [](const std::string& k, float v) { Prefs::SetFloat(k, v); },
        std::function<float()>([&] {
            ++defaults;
            return 9.0f;
        }));
    EXPECT_EQ(length._pValue(), 4.0f);
    Prefs::SetFloat("len", 5.0f);
    EXPECT_EQ(length._pValue(), 4.0f);  // the cache is not refreshed by writes made elsewhere
    EXPECT_EQ(defaults, 1);
    length.Delete();
    EXPECT_EQ(length._pValue(), 9.0f);
    EXPECT_EQ(length._pValue(), 9.0f);
    EXPECT_EQ(defaults, 2);  // once per uncached read: the default is cached with the value
}

}  // namespace

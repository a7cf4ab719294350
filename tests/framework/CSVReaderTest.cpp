/*
 * Checks how CSV text becomes a list of rows, each a map from header name to a cell that holds an
 * int, a float or a string. The parsing tests hand literal text to ReadText, so no packaged
 * resource is involved. The last two tests go through Read with a resource name and construct a
 * TestRuntime before the call. Rows are compared as whole maps where a missing or surplus key
 * matters.
 */
#include "framework/CSVReader.h"

#include <locale>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/TestRuntime.h"

namespace {

using Row = CSVReader::Row;
using Value = CSVReader::Value;

TEST(CSVReader, ATableWithoutDataLinesIsEmpty) {
    for (const char* text : {"", "a,b", "a,b\n", "a,b\r\n\r\n"}) {
        EXPECT_TRUE(CSVReader::ReadText(text).empty()) << text;
    }
}

TEST(CSVReader, ReadsCellsAsIntegersThenFloatsThenText) {
    struct Case {
        const char* cell;
        Value value;
    };
    const Case cases[] = {
        {"3", 3},
        {"  3 ", 3},                          // blanks around a number are allowed
        {"-3", -3},
        {"2.5", 2.5f},
        {"3000000000", 3e9f},                 // too large for a 32-bit integer
        {"abc", std::string("abc")},
        {"\"a,b\"", std::string("a,b")},      // the comma inside quotes stays in the cell
        {"\"\"x\"\"", std::string("x")},      // every leading and trailing quote goes
        {"a\\b", std::string("ab")},          // backslashes are dropped
        {" a ", std::string(" a ")},          // text keeps its blanks
        {"", std::string("")},
    };
    for (const Case& c : cases) {
        // The tested cell stands second, behind a 1, because a line that begins with a comma is
        // skipped. With the empty cell the line is "1,", which still gives a row whose "v" is
        // present but empty.
        const auto rows = CSVReader::ReadText(std::string("id,v\n1,") + c.cell + "\n");
        ASSERT_EQ(rows.size(), 1u) << c.cell;
        // Variants are equal only if they hold the same type, so an int 3 does not match 3.0f and
        // the order of the conversions is tested too.
        EXPECT_EQ(rows[0].at("v"), c.value) << c.cell;
    }
}

TEST(CSVReader, SkipsBlankLinesAndLinesThatBeginWithAComma) {
    const auto rows = CSVReader::ReadText("k,v\n1,a\n\n,2\n3,b");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("k"), Value(1));
    EXPECT_EQ(rows[1].at("v"), Value(std::string("b")));
}

TEST(CSVReader, KeepsOnlyTheHeaderWidthAndLeavesMissingCellsOut) {
    const auto rows = CSVReader::ReadText("a,b,a\n1,2,3,4\n5");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Row{{"a", 3}, {"b", 2}}));  // the later "a" column wins
    // The lone 5 fills the first "a"; the absent third cell does not overwrite it, and "b" gets no
    // key at all.
    EXPECT_EQ(rows[1], (Row{{"a", 5}}));
}

TEST(CSVReader, TakesHeaderCellsExactlyAsWritten) {
    const auto rows = CSVReader::ReadText("\"q\", s\n1,2");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Row{{"\"q\"", 1}, {" s", 2}}));
}

TEST(CSVReader, EveryLineBreakReadsAlike) {
    struct Case {
        const char* text;
        std::size_t rows;
    };
    const Case cases[] = {
        {"k\n1\n2\n", 2},
        {"k\r\n1\r\n2\r\n", 2},
        {"k\r1\r2\r", 2},
        {"k\n\r1\n\r2", 2},   // LF CR is one break
        {"k\r\n\r1", 1},      // CR LF then CR: an empty line between, skipped
    };
    for (const Case& c : cases) EXPECT_EQ(CSVReader::ReadText(c.text).size(), c.rows);
}

// A C++ locale whose decimal separator is a comma, as on many phones.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
};

TEST(CSVReader, ReadsNumbersTheSameUnderACommaDecimalLocale) {
    // The new locale owns the facet and deletes it with the last locale that refers to it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const auto rows = CSVReader::ReadText("v\n2.5");
    // Restored before the assertions, since a failing ASSERT returns at once and would leave the
    // comma locale to later tests.
    std::locale::global(previous);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("v"), Value(2.5f));
}

TEST(CSVReader, GivesEachCellItsPlainText) {
    EXPECT_EQ(CSVReader::ToText(12), "12");
    EXPECT_EQ(CSVReader::ToText(2.5f), "2.5");
    EXPECT_EQ(CSVReader::ToText(std::string("x")), "x");
}

TEST(CSVReader, ThePackagedLevelTableHasRisingWholeNumbers) {
    engine::testing::TestRuntime runtime;
    const auto rows = CSVReader::Read("CSV/xpLevels");
    ASSERT_GE(rows.size(), 20u);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        for (const char* column : {"Lvl", "XP required", "Mobling crowd size", "Money reward"}) {
            ASSERT_TRUE(rows[k].count(column)) << column;
            // Stops the test before std::get below, which throws if the cell was read as a float
            // or text.
            ASSERT_TRUE(std::holds_alternative<int>(rows[k].at(column))) << column << " of row " << k;
        }
        EXPECT_EQ(std::get<int>(rows[k].at("Lvl")), static_cast<int>(k) + 1);
        // Skips all three comparisons for rows 0 and 1, so the first one sets row 2 against row 1.
        if (k < 2) continue;  // the first requirement is never used
        EXPECT_GT(std::get<int>(rows[k].at("XP required")), std::get<int>(rows[k - 1].at("XP required")));
        EXPECT_GE(std::get<int>(rows[k].at("Mobling crowd size")), std::get<int>(rows[k - 1].at("Mobling crowd size")));
        EXPECT_GT(std::get<int>(rows[k].at("Money reward")), std::get<int>(rows[k - 1].at("Money reward")));
    }
}

TEST(CSVReader, AMissingTableIsASetUpError) {
    engine::testing::TestRuntime runtime;
    // Drops earlier messages, so the one found below must come from this call.
    engine::Log::ClearCaptured();
    EXPECT_THROW(CSVReader::Read("CSV/noSuchTable"), std::runtime_error);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error,
                                         "[CSVReader] Read: Missing text resource CSV/noSuchTable"));
}

}  // namespace

/*
 * Checks the JSON writer's compact and indented text, and its refusal of calls made in the wrong
 * order. Calls follow the document from left to right, with a property name before each member's
 * value, and ToString returns the text.
 */
#include "framework/JsonWriter.h"

#include <cstdint>
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

using TavikEngine::JsonWriter;

TEST(JsonWriter, WritesCompactTextWithEscapedStrings) {
    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WritePropertyName("s");
    writer.Write("a\"b\n");
    writer.WritePropertyName("n");
    writer.WriteArrayStart();
    writer.Write(1);
    writer.Write(std::int64_t{3000000000});
    writer.Write(std::uint64_t{18446744073709551615u});
    // A whole double keeps its ".0", so the text still differs from the integer 5.
    writer.Write(5.0);
    writer.Write(false);
    writer.WriteNull();
    writer.WriteArrayEnd();
    writer.WriteObjectEnd();
    EXPECT_EQ(writer.ToString(), R"({"s":"a\"b\n","n":[1,3000000000,18446744073709551615,5.0,false,null]})");
}

TEST(JsonWriter, PrettyPrintsWithFourSpaceIndents) {
    // The first argument switches validation, the second the indented layout.
    JsonWriter writer(true, true);
    writer.WriteObjectStart();
    writer.WritePropertyName("a");
    writer.WriteArrayStart();
    writer.Write(1);
    writer.WriteArrayEnd();
    writer.WritePropertyName("e");
    writer.WriteObjectStart();
    writer.WriteObjectEnd();
    writer.WriteObjectEnd();
    EXPECT_EQ(writer.ToString(), "{\n    \"a\": [\n        1\n    ],\n    \"e\": {}\n}");
}

TEST(JsonWriter, ValidationRefusesOutOfOrderWrites) {
    // Each entry makes its mistake in its last call, so the calls before it must be accepted.
    const std::function<void(JsonWriter&)> mistakes[] = {
        [](JsonWriter& w) { w.WritePropertyName("top"); },
        [](JsonWriter& w) { w.WriteObjectStart(); w.Write(1); },
        [](JsonWriter& w) { w.WriteArrayStart(); w.WritePropertyName("x"); },
        [](JsonWriter& w) { w.WriteArrayStart(); w.WriteObjectEnd(); },
        [](JsonWriter& w) { w.WriteObjectStart(); w.WritePropertyName("x"); w.WriteObjectEnd(); },
        [](JsonWriter& w) { w.Write(1); w.Write(2); },
    };
    for (const auto& mistake : mistakes) {
        JsonWriter validating;
        EXPECT_THROW(mistake(validating), std::logic_error);
        // Without validation the same calls must pass quietly, so the caller alone answers for the
        // order.
        JsonWriter lax(false);
        EXPECT_NO_THROW(mistake(lax));
    }
}

}  // namespace

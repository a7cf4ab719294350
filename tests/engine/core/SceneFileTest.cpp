/*
 * Feeds faulty texts to the scene and template parser and checks that each is refused with one
 * logged error naming the file and the place. Errors go through a ContentErrors object that
 * carries the file name and counts them, so tests can check the count as well as the message. The
 * last test takes the same kind of fault through the scene manager.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ContentErrors.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
class SceneFileTest : public engine::testing::RuntimeTest {};

// `depth` objects, each the only child of the one before.
std::string NestedObjects(int depth) {
    // Writes all the openings first and then all the closings. A depth of 2 gives an object whose
    // children list holds one object with an empty list.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "o", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}
}  // namespace

// Texts the parser itself would let through or die on: each is refused with the file and place.
TEST_F(SceneFileTest, FaultyJsonTextsAreErrorsNamingTheFileAndPlace) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The texts with a NUL byte carry an explicit length, since building a string from a plain
    // literal would stop at that byte. In the first of them the valid object fills 15 characters,
    // so the NUL is at column 16. In the last case the error falls on bracket 257, the first
    // beyond the limit, and the other brackets are not needed to decide.
    const Case cases[] = {
        {"{\"objects\": [\n  {\"name\": \"a\", \"transform\": {\"position\": [1e400, 0, 0]}}]}",
         "scenes/T.scene.json: line 2, column 44: invalid JSON (number too large for a double: 1e400)"},
        {"{\"objects\": [{\"name\": \"a\", \"layer\": -1234567890123456789012345678901234567890e300}]}",
         "scenes/T.scene.json: line 1, column 37: invalid JSON (number too large for a double: "
         "-123456789012345678901234567890123456789)"},
        {std::string("{\"objects\": []}\0{\"objects\": [", 29),
         "scenes/T.scene.json: line 1, column 16: invalid JSON (a NUL byte inside the text)"},
        {std::string("{\"objects\": [{\"name\": \"a\0b\"}]}", 30),
         "scenes/T.scene.json: line 1, column 25: invalid JSON (a NUL byte inside the text)"},
        {std::string(100000, '['), "scenes/T.scene.json: line 1, column 257: invalid JSON (nested deeper than 256 levels)"},
    };
    for (const Case& c : cases) {
        Log::ClearCaptured();
        ContentErrors errors("scenes/T.scene.json");
        EXPECT_FALSE(SceneFile::ParseScene(c.text, errors).has_value()) << c.message;
        EXPECT_TRUE(Log::HasCaptured(LogType::Error, c.message)) << c.message;
        // Exactly one error: the parser gives up at the first fault and does not report what
        // follows from it.
        EXPECT_EQ(errors.count(), 1) << c.message;
    }
    // Tiny magnitudes read as zero, as before.
    ContentErrors errors("scenes/T.scene.json");
    // Only overflow is refused. A number too small for a double is accepted.
    EXPECT_TRUE(SceneFile::ParseJson("[1e-400, 0.0000001e-400, -2.5e3]", errors).has_value());
    EXPECT_FALSE(errors.any());
}

TEST_F(SceneFileTest, ObjectsNestedBeyondTheLimitAreAnErrorNotAStackOverflow) {
    ContentErrors fits("templates/Deep.template.json");
    // The limit itself is still allowed; one more object is refused below.
    EXPECT_TRUE(SceneFile::ParseTemplate(NestedObjects(SceneFile::kMaxObjectDepth), fits).has_value());
    EXPECT_FALSE(fits.any());

    ContentErrors deep("templates/Deep.template.json");
    EXPECT_FALSE(SceneFile::ParseTemplate(NestedObjects(SceneFile::kMaxObjectDepth + 1), deep).has_value());
    std::string place;
    // The root adds no step to the path, so the 65th object sits behind 64 steps. Each object
    // opens a brace and a bracket, so 65 of them nest 130 deep, still under the 256 levels at
    // which the JSON check would step in first.
    for (int i = 0; i < SceneFile::kMaxObjectDepth; ++i) place += (i == 0 ? "" : ".") + std::string("children[0]");
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "templates/Deep.template.json: " + place +
                                                     ": objects nested deeper than 64 levels (children inside children)"));
    EXPECT_EQ(deep.count(), 1);
}

TEST_F(SceneFileTest, ASceneWithAHugeNumberLoadsNothingAndTheProcessGoesOn) {
    EXPECT_EQ(SceneManager::LoadSceneFromText("Huge", R"({"objects": [{"name": "a", "layer": 1e400}]})"), nullptr);
    bool named = false;
    for (const LogEntry& entry : Log::Captured()) {
        // One matching entry is enough to set the flag. Only part of the message is compared, so
        // the file name and column are left open here.
        named |= entry.type == LogType::Error && entry.message.find("number too large for a double: 1e400") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

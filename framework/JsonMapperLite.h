#pragma once
// Turns the token stream of a JSON reader into a JSON value tree, without reflection or type
// mapping. Object members holding null become the text "Null"; null array elements are
// dropped. The reader bounds the nesting depth, so the walk here never runs deep.

#include <optional>
#include <string>

#include "framework/JsonData.h"
#include "framework/JsonReader.h"

class JsonMapperLite {
public:
    /// When set, every token read is traced as information.
    static bool DO_DEBUG;

    /// The root object or array, or none: when the first token is neither an object nor an
    /// array start ("Unexpected Token when reading JSONData"), when the reader refused the
    /// text (its error is logged), or when no object member was read at all.
    static std::optional<TavikEngine::JsonData> ToObject(TavikEngine::JsonReader& reader);

private:
    static TavikEngine::JsonData ParseObject(TavikEngine::JsonReader& reader, bool isRoot = false);
    static void parseArray(TavikEngine::JsonReader& reader, std::optional<TavikEngine::JsonData>& arrayRoot);
    static std::optional<TavikEngine::JsonData> ValueNode(const TavikEngine::JsonReader& reader,
                                                         const char* traceLabel);
    static void Trace(const std::string& message);

    static bool _loadedAnything;  // an object member was read during this ToObject
};

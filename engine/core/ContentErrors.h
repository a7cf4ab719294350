#pragma once
// Reading content files other engine modules define (materials, sprites, models): JSON with
// the file's key order kept, and the error count of one file, each error logged with the
// file and the place in it.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// JSON with the file's key order kept, so errors and field assignments follow the file.
using ContentJson = nlohmann::ordered_json;

/// Counts the errors found in one content file and logs each as "<file>: <place>: <problem>".
class ContentErrors {
public:
    /// `file` names the file in messages, relative to the assets folder ("scenes/Game.scene.json").
    explicit ContentErrors(std::string file) : _file(std::move(file)) {}

    /// Logs one error. `place` is a path into the file ("objects[2].components[0].type"); an
    /// empty place leaves it out.
    void Add(std::string_view place, std::string_view problem);
    [[nodiscard]] int count() const { return _count; }
    [[nodiscard]] bool any() const { return _count > 0; }
    [[nodiscard]] const std::string& file() const { return _file; }

    /// Parses JSON text; a syntax error is added at "line L, column C" and gives nullopt.
    [[nodiscard]] std::optional<ContentJson> Parse(std::string_view text);
    /// The whole content of a file; nullopt when it doesn't exist or can't be read.
    [[nodiscard]] static std::optional<std::string> ReadFile(const std::string& path);
    /// A short name of a JSON value's kind for messages ("a string", "an array").
    [[nodiscard]] static std::string KindOf(const ContentJson& json);

private:
    std::string _file;
    int _count = 0;
};

/// The faults the JSON parser lets through in a text from outside (a NUL byte, nesting too deep,
/// a number beyond the double range), as "line L, column C: problem" of the first one, or nothing.
/// Every reader of outside JSON calls this before parsing.
[[nodiscard]] std::optional<std::string> CheckJsonText(std::string_view text);

}  // namespace engine

#pragma once
// Reads a comma-separated table from a packaged text resource into rows keyed by the header
// cells. The first line is the header; each later line is one row, its cells split at commas
// outside double quotes and read as a 32-bit integer, else a float, else text, always in the
// invariant culture.

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class CSVReader {
public:
    static constexpr const char* LOG_TAG = "[CSVReader] ";

    /// One cell: a 32-bit integer, a float or text.
    using Value = std::variant<int, float, std::string>;
    /// One row, by header text.
    using Row = std::map<std::string, Value>;

    /// The rows of the text resource `file` ("CSV/xpLevels"), loaded anew on every call. A
    /// missing resource is a set-up error: logged as "[CSVReader] Read: Missing text resource "
    /// + the path, and thrown as std::runtime_error.
    static std::vector<Row> Read(std::string_view file);
    /// The rows of the table text `text`; empty when it has no data line.
    static std::vector<Row> ReadText(std::string_view text);

    /// The plain text of a cell: digits, the shortest float text ("2.5"), or the text itself.
    static std::string ToText(const Value& value);

private:
    static std::vector<std::string_view> SplitLines(std::string_view text);
    static std::vector<std::string_view> SplitCells(std::string_view line);
    static std::string Clean(std::string_view cell);
    static Value Convert(const std::string& cell);
};

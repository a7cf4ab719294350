#include "framework/CSVReader.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

std::vector<CSVReader::Row> CSVReader::Read(std::string_view file) {
    const std::optional<std::string> text = engine::Resources::LoadText(file);
    if (!text) {
        const std::string message = std::string(LOG_TAG) + "Read: Missing text resource " + std::string(file);
        engine::Log::Error(message);
        throw std::runtime_error(message);
    }
    return ReadText(*text);
}

std::vector<CSVReader::Row> CSVReader::ReadText(std::string_view text) {
    std::vector<Row> rows;
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() < 2) return rows;
    std::vector<std::string> header;
    for (std::string_view cell : SplitCells(lines[0])) header.emplace_back(cell);  // keys as they stand
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> cells = SplitCells(lines[i]);
        if (cells.empty() || cells[0].empty()) continue;  // blank lines, lines that begin with a comma
        Row row;
        const std::size_t width = std::min(header.size(), cells.size());
        for (std::size_t j = 0; j < width; ++j) row[header[j]] = Convert(Clean(cells[j]));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string CSVReader::ToText(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return engine::Format::ToString(*i);
    if (const float* f = std::get_if<float>(&value)) return engine::Format::ToString(*f);
    return std::get<std::string>(value);
}

// A break is CR LF, else LF CR, else a lone LF or CR; two breaks in a row leave an empty line.
std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        const char pair = c == '\r' ? '\n' : '\r';
        if (i + 1 < text.size() && text[i + 1] == pair) ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// A comma separates cells only when an even number of double quotes follows it on the line,
// so commas inside a quoted stretch stay in their cell.
std::vector<std::string_view> CSVReader::SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t quotesAfter = static_cast<std::size_t>(std::count(line.begin(), line.end(), '"'));
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.push_back(line.substr(start));
    return cells;
}

// Drops every leading and trailing double quote and every backslash; blanks stay.
std::string CSVReader::Clean(std::string_view cell) {
    while (!cell.empty() && cell.front() == '"') cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == '"') cell.remove_suffix(1);
    std::string clean;
    clean.reserve(cell.size());
    for (char c : cell) {
        if (c != '\\') clean += c;
    }
    return clean;
}

CSVReader::Value CSVReader::Convert(const std::string& cell) {
    if (auto i = engine::Format::ParseInt(cell, engine::NumberParse::Lenient)) return *i;
    if (auto f = engine::Format::ParseFloat(cell, engine::NumberParse::Lenient)) return *f;
    return cell;
}

/*
 * Builds solid textures, inspector-style labels and memory size texts. The functions share no
 * state; the label and size helpers work through the small tests and the suffix table below.
 */
#include "framework/Utils.h"

#include <array>
#include <cctype>
#include <vector>

#include "engine/core/Format.h"
#include "engine/render/Texture.h"

namespace {

const std::array<const char*, 5> kFileSizeSuffixes = {"B", "KB", "MB", "GB", "TB"};

bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
bool IsLower(char c) { return std::islower(static_cast<unsigned char>(c)) != 0; }

// Whether a new word begins at `i`: a capital, after a lower-case letter or before one, with
// no underscore among the three characters.
bool StartsWord(std::string_view name, std::size_t i) {
    // Needs i >= 1, as it reads the character before. In "GUIScale" the S at 3 starts a word
    // because c follows it, while the U at 1 has capitals on both sides and does not.
    const char prev = name[i - 1];
    const char cur = name[i];
    const bool hasNext = i + 1 < name.size();
    const char next = hasNext ? name[i + 1] : ' ';
    if (prev == '_' || cur == '_' || next == '_') return false;
    return IsUpper(cur) && (IsLower(prev) || (hasNext && IsLower(next)));
}

}  // namespace

std::shared_ptr<engine::Texture2D> Utils::GetSolidTexture(const engine::Color& colour, int width, int height) {
    auto texture = engine::Texture2D::Create(width, height);
    // The texture's own size: it has already turned sizes below 1 into 1.
    const auto count = static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height());
    texture->SetPixels32(std::vector<engine::Color32>(count, engine::Color32(colour)));
    texture->Apply();
    return texture;
}

std::string Utils::FormatLikeInspectorVariable(std::string_view fieldName) {
    while (!fieldName.empty() && fieldName.front() == '_') fieldName.remove_prefix(1);
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t i = 1; i < fieldName.size(); ++i) {
        if (!StartsWord(fieldName, i)) continue;
        words.emplace_back(fieldName.substr(start, i - start));
        start = i;
    }
    // The last word has no following start to close it. A name of underscores alone is empty by
    // now and gives an empty label.
    if (start < fieldName.size()) words.emplace_back(fieldName.substr(start));
    std::string label;
    for (std::string& word : words) {
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        if (!label.empty()) label += ' ';
        label += word;
    }
    return label;
}

std::string Utils::MemSizeToString(std::int64_t bytes, std::string_view numberFormat, int minSuffixLength) {
    const double sign = bytes < 0 ? -1.0 : 1.0;
    // The magnitude through an unsigned value: the most negative size has no signed opposite.
    const std::uint64_t magnitude = bytes < 0 ? 0 - static_cast<std::uint64_t>(bytes) : static_cast<std::uint64_t>(bytes);
    // The float step keeps about seven significant digits, so 16777217 counts as 16777216.
    double size = static_cast<double>(static_cast<float>(magnitude));
    std::size_t unit = 0;
    // 1536 is divided once, giving 1.5 and "KB". The bound on `unit` stops at the last suffix, so
    // 2048 TB stays 2048 TB.
    while (size >= 1024.0 && unit + 1 < kFileSizeSuffixes.size()) {
        size /= 1024.0;
        ++unit;
    }
    std::string suffix = kFileSizeSuffixes[unit];
    // A minimum of 2 turns "B" into "B " and leaves "KB" alone; zero or a negative minimum pads
    // nothing.
    if (minSuffixLength >= 1 && suffix.size() < static_cast<std::size_t>(minSuffixLength)) {
        suffix.append(static_cast<std::size_t>(minSuffixLength) - suffix.size(), ' ');
    }
    return engine::Format::ToString(sign * size, numberFormat) + " " + suffix;
}

/*
 * Turns UTF-8 markup into styled runs and plain text. Parse decodes the input, hands what stands
 * between angle brackets to ReadTag, and lets Parser apply the tag to its open styles or add a
 * sprite. A tag that fails at either step stays in the output as typed. Every run takes a snapshot
 * of the styles open at that moment, so tags left open need no cleanup at the end.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace engine {

namespace {

// The tags open at the moment, innermost last. Bold and italic carry no value, so a depth is
// enough; the others are stacks, so closing one brings back the enclosing value. Each kind is
// tracked on its own, which lets tags of different kinds overlap.
struct Style {
    std::vector<Color> colors;
    int bold = 0;
    int italic = 0;
    // A factor on the enclosing size, unless absolute is set, which then wins.
    struct Size {
        float scale = 1.0f;
        std::optional<float> absolute;
    };
    std::vector<Size> sizes;
    std::vector<int> links;
};

// The unsigned char parameter matters: tolower is undefined for negative values, which UTF-8 bytes
// can be as plain char.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Removes one matching pair. Spaces inside the quotes are kept, and a lone or mismatched quote
// stays.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) return s.substr(1, s.size() - 2);
    return s;
}

std::optional<float> Number(std::string_view s) {
    s = Trim(s);
    float value = 0.0f;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must fill the whole string, so "12a" is refused instead of being read as 12.
    // Empty input and a leading plus sign fail in from_chars.
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// A tag's inside: "name=value key=value ..." with quoted values allowed.
struct Tag {
    std::string name;
    std::string value;  // the value right after the name, if any
    // Keys are lowercased and values keep their case. A repeated key keeps its last value.
    std::map<std::string, std::string> attributes;
    bool closing = false;
};

// Reads the text between the brackets, with i as the cursor shared by both readers. An empty name,
// an unclosed quote or an attribute without '=' refuses the whole tag. A space is allowed after
// '=' but not before it: "color= red" is read, "color =red" is refused.
std::optional<Tag> ReadTag(std::string_view inside) {
    Tag tag;
    inside = Trim(inside);
    if (!inside.empty() && inside.front() == '/') {
        tag.closing = true;
        inside.remove_prefix(1);
    }
    std::size_t i = 0;
    auto readWord = [&]() {
        const std::size_t start = i;
        while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i])) && inside[i] != '=') ++i;
        return Lower(inside.substr(start, i - start));
    };
    auto readValue = [&]() {
        while (i < inside.size() && std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
        // Quotes let a value hold spaces. An unquoted value runs to the next space and may contain
        // '='.
        if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
            const char quote = inside[i];
            const std::size_t end = inside.find(quote, i + 1);
            if (end == std::string_view::npos) return std::optional<std::string>();
            std::string value(inside.substr(i + 1, end - i - 1));
            i = end + 1;
            return std::optional<std::string>(value);
        }
        const std::size_t start = i;
        while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
        return std::optional<std::string>(std::string(inside.substr(start, i - start)));
    };
    tag.name = readWord();
    if (tag.name.empty()) return std::nullopt;
    if (i < inside.size() && inside[i] == '=') {
        ++i;
        auto value = readValue();
        if (!value) return std::nullopt;
        tag.value = *value;
    }
    while (i < inside.size()) {
        while (i < inside.size() && std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
        if (i >= inside.size()) break;
        const std::string key = readWord();
        if (key.empty() || i >= inside.size() || inside[i] != '=') return std::nullopt;
        ++i;
        auto value = readValue();
        if (!value) return std::nullopt;
        tag.attributes[key] = *value;
    }
    return tag;
}

// Holds the open styles and appends to the result it was given, which must outlive it.
class Parser {
public:
    explicit Parser(RichTextParse& out) : _out(out) {}

    void Text(char32_t c) {
        _out.plainText.push_back(c);
        // Extends the last run while it is text in the same style. A sprite always ends a run,
        // while a tag opened and closed around nothing does not split one.
        if (_out.runs.empty() || _out.runs.back().kind != RichRun::Kind::Text || !SameStyle(_out.runs.back())) _out.runs.push_back(Styled());
        _out.runs.back().text.push_back(c);
    }

    // True when the tag was understood and applied.
    bool Apply(const Tag& tag) {
        if (tag.name == "b") return Counter(_style.bold, tag.closing);
        if (tag.name == "i") return Counter(_style.italic, tag.closing);
        if (tag.name == "color") return ColorTag(tag);
        if (tag.name == "size") return SizeTag(tag);
        if (tag.name == "link") return LinkTag(tag);
        // A sprite leaves nothing open, so its closing form is refused and shows up as text.
        if (tag.name == "sprite" && !tag.closing) return SpriteTag(tag);
        return false;
    }

private:
    static bool Counter(int& depth, bool closing) {
        if (closing) {
            // A closing tag with nothing open is refused, which keeps the depth from going
            // negative.
            if (depth == 0) return false;
            --depth;
        } else {
            ++depth;
        }
        return true;
    }

    bool ColorTag(const Tag& tag) {
        if (tag.closing) {
            if (_style.colors.empty()) return false;
            _style.colors.pop_back();
            return true;
        }
        // An unreadable colour is refused before anything is pushed.
        const auto c = RichText::ParseColor(tag.value);
        if (!c) return false;
        _style.colors.push_back(*c);
        return true;
    }

    // "150%" gives a scale of 1.5, while "24" and "24px" both give an absolute 24. Zero, negative
    // and unreadable sizes are refused. The px suffix must be in lower case.
    bool SizeTag(const Tag& tag) {
        if (tag.closing) {
            if (_style.sizes.empty()) return false;
            _style.sizes.pop_back();
            return true;
        }
        std::string_view v = Trim(tag.value);
        Style::Size size;
        if (!v.empty() && v.back() == '%') {
            const auto n = Number(v.substr(0, v.size() - 1));
            if (!n || *n <= 0) return false;
            size.scale = *n / 100.0f;
        } else {
            if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
            const auto n = Number(v);
            if (!n || *n <= 0) return false;
            size.absolute = *n;
        }
        _style.sizes.push_back(size);
        return true;
    }

    bool LinkTag(const Tag& tag) {
        if (tag.closing) {
            if (_style.links.empty()) return false;
            _style.links.pop_back();
            return true;
        }
        // The size before the append is the index the new id will have. Two links with the same id
        // get separate entries, so each can be told apart by its index.
        _style.links.push_back(static_cast<int>(_out.linkIds.size()));
        _out.linkIds.emplace_back(Unquote(tag.value));
        return true;
    }

    // Later sources override earlier ones: the tag's own value, then index, then name. With the
    // value "icons" and the name "coin", spriteName ends up as "coin"; with both index and name
    // given, the name wins. Every refusal returns before the result is touched.
    bool SpriteTag(const Tag& tag) {
        RichRun run = Styled();
        run.kind = RichRun::Kind::Sprite;
        auto index = [](const std::string& s) -> std::optional<int> {
            const auto n = Number(s);
            if (!n || *n < 0) return std::nullopt;
            // Fractions are cut off, so "2.7" picks sprite 2.
            return static_cast<int>(*n);
        };
        if (!tag.value.empty()) {
            if (const auto n = index(tag.value)) run.spriteIndex = *n;
            else run.spriteName = tag.value;  // <sprite="asset" name="x"> names the asset first
        }
        if (auto it = tag.attributes.find("index"); it != tag.attributes.end()) {
            const auto n = index(it->second);
            if (!n) return false;
            run.spriteIndex = *n;
            run.spriteName.clear();
        }
        if (auto it = tag.attributes.find("name"); it != tag.attributes.end()) {
            run.spriteName = it->second;
            run.spriteIndex = -1;
        }
        if (auto it = tag.attributes.find("tint"); it != tag.attributes.end()) run.spriteTint = it->second == "1";
        if (run.spriteIndex < 0 && run.spriteName.empty()) return false;
        _out.runs.push_back(run);
        // The object replacement character stands for the sprite, so plain text has one code point
        // per character or sprite.
        _out.plainText.push_back(U'\uFFFC');
        return true;
    }

    [[nodiscard]] RichRun Styled() const {
        RichRun run;
        if (!_style.colors.empty()) run.color = _style.colors.back();
        run.bold = _style.bold > 0;
        run.italic = _style.italic > 0;
        // Goes from the outermost size inwards. An absolute size discards the scales outside it,
        // and percentages inside multiply: 50%, then 20, then 150% gives size 20 with scale 1.5.
        for (const Style::Size& s : _style.sizes) {
            if (s.absolute) {
                run.size = s.absolute;
                run.sizeScale = 1.0f;
            } else {
                run.sizeScale *= s.scale;
            }
        }
        run.link = _style.links.empty() ? -1 : _style.links.back();
        return run;
    }

    [[nodiscard]] bool SameStyle(const RichRun& run) const {
        const RichRun now = Styled();
        // Presence is compared first, so both colours exist when they are dereferenced.
        const bool sameColor = run.color.has_value() == now.color.has_value() && (!run.color || *run.color == *now.color);
        return sameColor && run.bold == now.bold && run.italic == now.italic && run.sizeScale == now.sizeScale && run.size == now.size &&
               run.link == now.link;
    }

    RichTextParse& _out;
    Style _style;
};

}  // namespace

// Accepts '#' with 3, 6 or 8 hex digits, or one of the names below in either case. Only the
// 8-digit form sets alpha; the others are opaque.
std::optional<Color> RichText::ParseColor(std::string_view text) {
    text = Unquote(text);
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        // All digits are checked before byte and nibble use them, since neither handles the -1
        // that digit returns.
        for (char c : hex) {
            if (digit(c) < 0) return std::nullopt;
        }
        auto byte = [&](std::size_t i) { return static_cast<float>(digit(hex[i]) * 16 + digit(hex[i + 1])) / 255.0f; };
        // Multiplying by 17 repeats the digit: 8 becomes 0x88, or 136, so "#F80" equals "#FF8800".
        auto nibble = [&](std::size_t i) { return static_cast<float>(digit(hex[i]) * 17) / 255.0f; };
        if (hex.size() == 3) return Color(nibble(0), nibble(1), nibble(2), 1.0f);
        if (hex.size() == 6) return Color(byte(0), byte(2), byte(4), 1.0f);
        if (hex.size() == 8) return Color(byte(0), byte(2), byte(4), byte(6));
        return std::nullopt;
    }
    static const std::map<std::string, Color, std::less<>> names = {
        {"red", {1, 0, 0, 1}},      {"green", {0, 1, 0, 1}},   {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},    {"black", {0, 0, 0, 1}},   {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.627f, 0.125f, 0.941f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},     {"magenta", {1, 0, 1, 1}},
    };
    if (auto it = names.find(Lower(text)); it != names.end()) return it->second;
    return std::nullopt;
}

// Never fails: malformed bytes become U+FFFD. After an error it moves on by a single byte, so a
// valid character right behind is not lost. The bytes E2 82 41 give two replacement characters and
// then 'A'.
std::u32string RichText::Decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the sequence length; 0 marks a byte that cannot
        // start one.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the payload bits of the first byte; each following byte adds six more. C3 A9 gives
        // 3, then 0xE9.
        char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        i += ok ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

// The limits are what fits in 7, 11 and 16 payload bits, for one, two and three bytes. U+00E9
// becomes C3 A9.
std::string RichText::Encode(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

RichTextParse RichText::Parse(std::string_view text, bool rich) {
    RichTextParse out;
    Parser parser(out);
    const std::u32string chars = Decode(text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (rich && chars[i] == U'<') {
            // The first '>' ends the tag, even inside a quoted value.
            const std::size_t close = chars.find(U'>', i + 1);
            if (close != std::u32string::npos) {
                // ReadTag works on bytes, so the piece goes back to UTF-8.
                const std::optional<Tag> tag = ReadTag(Encode(std::u32string_view(chars).substr(i + 1, close - i - 1)));
                if (tag && parser.Apply(*tag)) {
                    // The loop's own increment then steps past the '>'.
                    i = close;
                    continue;
                }
            }
        }
        // After a refused tag only the '<' is written, and scanning goes on with the next
        // character. A stray '<' therefore does not hide a valid tag that follows it.
        parser.Text(chars[i]);
    }
    return out;
}

}  // namespace engine

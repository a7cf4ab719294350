#pragma once
// Parsing of enumeration texts. C++ enumerations carry no names, so an enumeration that
// wants parsing lists its members once:
//
//   template <> struct TavikEngine::EnumMembers<EColour> {
//       static constexpr std::array<std::pair<std::string_view, EColour>, 2> values{{
//           {"RED", EColour::RED}, {"BLUE", EColour::BLUE}}};
//   };

#include <cctype>
#include <charconv>
#include <string_view>
#include <type_traits>

namespace TavikEngine {

/// Specialise with a `values` array of (name, member) pairs.
template <typename EnumType>
struct EnumMembers;

class EnumUtils {
public:
    /// Parses a member name, several names joined by commas (their values combined as
    /// flags) or a decimal number, case-sensitive and ignoring surrounding blanks. On success
    /// stores the value and returns true; otherwise leaves `enumerator` unchanged.
    template <typename EnumType>
    static bool ToEnum(std::string_view input, EnumType& enumerator) {
        using Underlying = std::underlying_type_t<EnumType>;
        std::string_view text = Trim(input);
        if (text.empty()) return false;
        if (IsNumberStart(text.front())) {
            Underlying number{};
            if (text.front() == '+') text.remove_prefix(1);
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (error != std::errc() || end != text.data() + text.size()) return false;
            enumerator = static_cast<EnumType>(number);
            return true;
        }
        Underlying combined{};
        while (true) {
            const std::size_t comma = text.find(',');
            const EnumType* member = FindMember<EnumType>(Trim(text.substr(0, comma)));
            if (member == nullptr) return false;
            combined = static_cast<Underlying>(combined | static_cast<Underlying>(*member));
            if (comma == std::string_view::npos) break;
            text.remove_prefix(comma + 1);
        }
        enumerator = static_cast<EnumType>(combined);
        return true;
    }

    /// Whether `input` is exactly the name of a member.
    template <typename EnumType>
    static bool EnumHasValue(std::string_view input) {
        return FindMember<EnumType>(input) != nullptr;
    }

private:
    template <typename EnumType>
    static const EnumType* FindMember(std::string_view name) {
        for (const auto& [memberName, value] : EnumMembers<EnumType>::values) {
            if (memberName == name) return &value;
        }
        return nullptr;
    }
    static bool IsNumberStart(char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '+';
    }
    static std::string_view Trim(std::string_view text) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
        return text;
    }
};

}  // namespace TavikEngine

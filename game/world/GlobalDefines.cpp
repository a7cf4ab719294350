/*
 * Builds the suffix table once and turns amounts into display text. With the threshold list empty,
 * amounts of a million or more pass the loop untouched and end in the same plain grouped format as
 * smaller ones.
 */
#include "game/world/GlobalDefines.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Format.h"

namespace {

// The array is filled exactly: 4 single letters plus 4 first letters times 25 second letters make
// 104. Changing either range or the skipped letter means changing the size too.
std::array<std::string, 104> MakeSuffixes() {
    std::array<std::string, 104> suffixes{"M", "B", "T", "Q"};
    std::size_t next = 4;
    for (char first = 'A'; first <= 'D'; ++first) {
        for (char second = 'A'; second <= 'Z'; ++second) {
            if (second == 'W') continue;
            suffixes[next++] = std::string{first, second};
        }
    }
    return suffixes;
}

// No amount thresholds are shipped, so the suffix form is never reached; the walk stays
// for the day the list is filled.
const std::vector<double>& MoneyThresholdValues() {
    static const std::vector<double> thresholds;
    return thresholds;
}

std::string HexColour(const engine::Color& c) {
    // Clamps before scaling, so the result fits two hex digits: 0.5 becomes 127.5, rounds to 128
    // and prints as 80.
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    // Eight hex digits and the terminating zero.
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return text;
}

}  // namespace

const std::array<std::string, 104> GlobalDefines::MONEY_SUFFIX = MakeSuffixes();

std::string GlobalDefines::DoubleToFormattedString(double value, std::optional<engine::Color> valueColour, bool useShortFormat,
                                                   bool useDecimalUnderThousand, int decimalPlaces) {
    const std::vector<double>& thresholds = MoneyThresholdValues();
    if (value >= 1000000.0) {
        for (std::size_t i = 2; i < thresholds.size() && i - 2 < MONEY_SUFFIX.size(); ++i) {
            if (thresholds[i] <= value) continue;
            const double quotient = value / thresholds[i - 1];
            std::string text = engine::Format::ToString(
                quotient, useShortFormat ? std::string("N0") : "N" + std::to_string(decimalPlaces));
            const std::string& suffix = MONEY_SUFFIX[i - 2];
            if (valueColour) return text + "<#" + HexColour(*valueColour) + ">" + suffix + "</color>";
            return text + suffix;
        }
    }
    // With the decimal flag 12.5 gives "12.50"; from 1,000 upwards the flag has no effect.
    return engine::Format::ToString(value, useDecimalUnderThousand && value < 1000.0 ? "N2" : "N0");
}

#include "framework/FunctionOfX.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

float PowerOf(const FunctionOfX::FunctionSegment& segment) {
    return segment._doUsePowerFloat ? segment._powerFloat : static_cast<float>(segment._powerInt);
}

// The default float text: shortest digits that read back the same, scientific ("1E-05",
// "1E+15") only for very small or large values, invariant culture.
std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto scientific = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, scientific.ptr);
    std::size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    if (value != 0.0f && (exponent < -4 || exponent >= 15)) {
        std::string mantissa = text.substr(0, e);
        std::string digits = std::to_string(std::abs(exponent));
        if (digits.size() < 2) digits = "0" + digits;
        return mantissa + (exponent < 0 ? "E-" : "E+") + digits;
    }
    auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, fixed.ptr);
}

void AppendPower(std::string& text, const FunctionOfX::FunctionSegment& segment) {
    if (segment._doUsePowerFloat) text += FloatText(segment._powerFloat);
    else text += std::to_string(segment._powerInt);
}

}  // namespace

float FunctionOfX::Run(float forX) {
    returnValue = 0.0f;
    x = 0;
    for (const auto& segment : _segments) {
        if (!segment) continue;
        float power = 1.0f;
        if (segment->_doUsePowerFloat) {
            if (segment->_powerFloat == 1.0f) power = forX;
            else if (segment->_powerFloat != 0.0f) power = std::pow(forX, segment->_powerFloat);
        } else {
            for (y = 0; y < segment->_powerInt; ++y) power *= forX;
        }
        tempPow = power;
        ++x;
        returnValue += segment->_multiplier * power;
    }
    return returnValue;
}

bool FunctionOfX::sortSegmentByPower(const std::shared_ptr<FunctionSegment>& segA,
                                     const std::shared_ptr<FunctionSegment>& segB) {
    if (!segA || !segB) return segA && !segB;
    return PowerOf(*segA) > PowerOf(*segB);
}

std::string FunctionOfX::MakeFunctionDescriptionString(std::vector<std::shared_ptr<FunctionSegment>>* segments) {
    if (segments == nullptr || segments->empty()) return "0";
    std::stable_sort(segments->begin(), segments->end(), sortSegmentByPower);
    std::string text;
    const std::size_t last = segments->size() - 1;
    for (std::size_t i = 0; i < segments->size(); ++i) {
        const auto& segment = (*segments)[i];
        if (!segment) continue;
        float power = PowerOf(*segment);
        if (i > 0 && segment->_multiplier >= 0.0f) text += "+ ";
        if (segment->_multiplier != 1.0f || power == 0.0f) text += FloatText(segment->_multiplier);
        if (power != 0.0f) {
            text += "x";
            if (power != 1.0f) {
                text += "^";
                AppendPower(text, *segment);
            }
        }
        if (i != last) text += " ";
    }
    return text;
}

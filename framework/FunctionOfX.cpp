/*
 * Evaluates a sum of power terms and renders the same terms as text. Run leaves its intermediate
 * values in the object's fields, so it changes the object even though the terms stay as they are.
 * The description works on the list passed in and reorders it; both skip null terms.
 */
#include "framework/FunctionOfX.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"

namespace {

float PowerOf(const FunctionOfX::FunctionSegment& segment) {
    return segment._doUsePowerFloat ? segment._powerFloat : static_cast<float>(segment._powerInt);
}

// The default float text: shortest round trip, invariant culture ("2", "0.5", "1E-05").
std::string FloatText(float value) { return engine::Format::ToString(value); }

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
            // Powers 1 and 0 need no std::pow; for 0 the initial 1 stands.
            if (segment->_powerFloat == 1.0f) power = forX;
            else if (segment->_powerFloat != 0.0f) power = std::pow(forX, segment->_powerFloat);
        } else {
            for (y = 0; y < segment->_powerInt; ++y) power *= forX;
        }
        tempPow = power;
        // Counts the terms evaluated, leaving out null ones.
        ++x;
        returnValue += segment->_multiplier * power;
    }
    return returnValue;
}

bool FunctionOfX::sortSegmentByPower(const std::shared_ptr<FunctionSegment>& segA,
                                     const std::shared_ptr<FunctionSegment>& segB) {
    // Null terms sort behind real ones and two nulls rank equal, which keeps the ordering valid
    // for the sort.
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
        // A negative multiplier brings its own sign, so 2, -3 and 5 with powers 2, 1 and 0 give
        // "2x^2 -3x + 5".
        if (i > 0 && segment->_multiplier >= 0.0f) text += "+ ";
        // A multiplier of 1 is left out before x but kept for a constant, which would otherwise
        // have no text.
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

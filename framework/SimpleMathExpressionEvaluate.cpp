// SimpleMathExpression::EvaluateRpn: the built-in operators and functions over the value stack.

#include <cmath>
#include <limits>
#include <string_view>

#include "framework/SimpleMathExpression.h"

namespace TavikEngine {

namespace {

// Truncation toward zero to a 32-bit integer; out-of-range values saturate instead of being
// undefined.
float TruncateToInt(float x) {
    // NaN fails both range comparisons below and would reach the integer cast, which is undefined
    // for it.
    if (std::isnan(x)) return 0.0f;
    // Float cannot hold 2147483647, so the literal rounds up to 2147483648, the first value too
    // large for the cast. In range, -2.7 becomes -2.
    if (x >= 2147483647.0f) return static_cast<float>(std::numeric_limits<int>::max());
    if (x <= -2147483648.0f) return static_cast<float>(std::numeric_limits<int>::min());
    return static_cast<float>(static_cast<int>(x));
}

using Unary = float (*)(float);
using Binary = float (*)(float, float);

// Returns null for text that is not a built-in one-operand name, which sends the caller on to the
// next lookup. Matching is case-sensitive.
Unary FindUnary(std::string_view text) {
    if (text == "~") return [](float x) { return -x; };
    if (text == "abs") return [](float x) { return std::fabs(x); };
    // Zero counts as positive, so sign(0) is 1.
    if (text == "sign") return [](float x) { return x >= 0.0f ? 1.0f : -1.0f; };
    if (text == "int") return TruncateToInt;
    // A negative operand gives NaN; evaluation carries on and does not report failure.
    if (text == "sqrt") return [](float x) { return std::sqrt(x); };
    if (text == "sin") return [](float x) { return std::sin(x); };
    if (text == "cos") return [](float x) { return std::cos(x); };
    if (text == "tan") return [](float x) { return std::tan(x); };
    if (text == "asin") return [](float x) { return std::asin(x); };
    if (text == "acos") return [](float x) { return std::acos(x); };
    if (text == "atan") return [](float x) { return std::atan(x); };
    return nullptr;
}

Binary FindBinary(std::string_view text) {
    if (text == "+") return [](float a, float b) { return a + b; };
    if (text == "-") return [](float a, float b) { return a - b; };
    if (text == "*") return [](float a, float b) { return a * b; };
    if (text == "/") return [](float a, float b) { return a / b; };
    if (text == "^") return [](float a, float b) { return std::pow(a, b); };
    // The first argument is the y coordinate: atan2(1,0) is about 1.5708.
    if (text == "atan2") return [](float a, float b) { return std::atan2(a, b); };
    if (text == "min") return [](float a, float b) { return a < b ? a : b; };
    if (text == "max") return [](float a, float b) { return a > b ? a : b; };
    return nullptr;
}

}  // namespace

// Runs through the tokens once: operands are pushed, and operators replace their operands with one
// result. For 8 3 - 2 - the stack goes 8, then 8 3, then 5, then 5 2, then 3.
bool SimpleMathExpression::EvaluateRpn(const DNamedTokenHandler& namedTokenHandler, float& result) const {
    result = 0.0f;
    // Reserves one slot per token, enough unless a handler pushes several values for one name.
    ValueStack stack(static_cast<int>(_rpnTokens.size()));
    float operands[2] = {0.0f, 0.0f};
    for (const RpnToken& token : _rpnTokens) {
        // Built-in names are tried before the handler, so a handler cannot redefine "min" or
        // "sin".
        if (token._value.has_value()) {
            const float value[1] = {*token._value};
            stack.PushValues(value);
        } else if (Unary unary = FindUnary(token._str)) {
            // Too few operands end the evaluation with result still 0.
            if (!stack.PopValues(1, operands)) return false;
            const float value[1] = {unary(operands[0])};
            stack.PushValues(value);
        } else if (Binary binary = FindBinary(token._str)) {
            if (!stack.PopValues(2, operands)) return false;
            // The left operand was pushed first and so sits in operands[0].
            const float value[1] = {binary(operands[0], operands[1])};
            stack.PushValues(value);
        } else if (!namedTokenHandler || !namedTokenHandler(token._str, stack)) {
            throw Error("Unhandled token: " + token._str);
        }
    }
    // Leftover values mean operands that no operator joined; an empty token list leaves none and
    // also fails.
    if (stack.Count() != 1) return false;
    stack.PopValues(1, operands);
    result = operands[0];
    return true;
}

}  // namespace TavikEngine

/*
 * Splits arithmetic text into tokens from left to right and reports each through a callback as
 * soon as it is read, without building a tree or computing a result. ParseExpression switches
 * between two states, waiting for an operand and standing after one, which decide whether a "-" is
 * a sign or a subtraction. In each state it tries the readers in a fixed order and moves on by the
 * length they return. The readers keep no state, and the implicit-multiplication test reuses them.
 * Tokens already reported stay reported when a later character stops the scan.
 */
#include "framework/SimpleMathParser.h"

#include <charconv>

namespace TavikEngine {

namespace {

using Options = SimpleMathParser::EParseOptions;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// A position outside the text gives false, so callers may ask about the place just past the end.
bool At(std::string_view str, int position, char c) {
    return position >= 0 && position < static_cast<int>(str.size()) && str[static_cast<std::size_t>(position)] == c;
}

// Whether an operand of any kind starts at `position` (for implicit multiplication).
bool OperandStarts(std::string_view str, int position, Options options) {
    int length = 0;
    float value = 0.0f;
    std::string name;
    bool isFunction = false;
    return SimpleMathParser::IsNumber(str, position, length, value) ||
           SimpleMathParser::IsName(str, position, length, name, isFunction, options) || At(str, position, '(');
}

std::string RemoveWhitespace(const std::string& expr) {
    if (expr.find(' ') == std::string::npos) return expr;
    // The same characters as `_sMatchWhitespace`, removed with a loop: the regex engine recurses
    // once per character of a run and a long run of blanks overflows the stack.
    std::string stripped;
    stripped.reserve(expr.size());
    for (char c : expr) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') stripped.push_back(c);
    }
    return stripped;
}

}  // namespace

const std::regex& SimpleMathParser::_sMatchWhitespace() {
    static const std::regex whitespace("\\s+");
    return whitespace;
}

bool SimpleMathParser::IsNumber(std::string_view str, int start, int& length, float& value) {
    const int size = static_cast<int>(str.size());
    int position = start;
    if (At(str, position, '-')) ++position;
    bool sawDot = false, sawDigit = false;
    for (; position < size; ++position) {
        char c = str[static_cast<std::size_t>(position)];
        if (IsDigit(c)) sawDigit = true;
        else if (c == '.' && !sawDot) sawDot = true;
        else break;
    }
    if (!sawDigit) return false;
    // Measured before the 0 is inserted below, so the length still counts source characters: ".5"
    // gives 2 although "0.5" is what gets converted.
    length = position - start;
    // from_chars wants a digit before the point; "-.5" and ".5" read as "-0.5" and "0.5".
    std::string text(str.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
    std::size_t signLength = text[0] == '-' ? 1 : 0;
    if (text[signLength] == '.') text = text.substr(0, signLength) + "0" + text.substr(signLength);
    // from_chars leaves its output alone when the number doesn't fit a float, so such a literal
    // comes out as 0 and still counts as read.
    value = 0.0f;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return true;
}

bool SimpleMathParser::IsOperator(std::string_view str, int start, bool isExpectingInfixOrPostfix, int& length,
                                  int& arity) {
    if (start < 0 || start >= static_cast<int>(str.size())) return false;
    char c = str[static_cast<std::size_t>(start)];
    if (isExpectingInfixOrPostfix) {
        if (std::string_view("%*+-/^").find(c) == std::string_view::npos) return false;
        length = 1;
        arity = 0;
        return true;
    }
    if (c != '-') return false;
    length = 1;
    arity = -1;
    return true;
}

bool SimpleMathParser::IsName(std::string_view str, int start, int& length, std::string& name, bool& isFunction,
                              EParseOptions options) {
    const int size = static_cast<int>(str.size());
    if (start < 0 || start >= size) return false;
    const bool singleLetters = HasFlag(options, Options::SINGLE_LETTER_VARIABLES);
    char first = str[static_cast<std::size_t>(start)];
    if (!IsLetter(first) && (singleLetters || first != '_')) return false;
    int end = start + 1;
    while (end < size) {
        char c = str[static_cast<std::size_t>(end)];
        if (!IsLetter(c) && !IsDigit(c) && c != '_') break;
        ++end;
    }
    isFunction = At(str, end, '(');
    if (singleLetters) {
        bool oneLetter = end - start == 1;
        // With both flags "x(" is x times a bracket, so x becomes a variable. Without implicit
        // multiplication a lone letter before "(" stays a function name.
        if (oneLetter && isFunction && HasFlag(options, Options::IMPLICIT_MULTIPLICATION)) isFunction = false;
        // A longer run with no "(" after it keeps only its first letter: "xy" yields "x" here and
        // the next token starts at "y", while "sin(" keeps its whole name.
        if (!oneLetter && !isFunction) end = start + 1;
    }
    length = end - start;
    name = std::string(str.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
    return true;
}

// Reported positions count characters of the stripped text: "1 + 2" ends at 3, not 5. onEnd is
// called once whichever way the scan ends. Each callback that is reached must hold a function, as
// calling an empty std::function throws.
bool SimpleMathParser::ParseExpression(std::string expr, const OnNumber& onNumber, const OnOperator& onOperator,
                                       const OnOpenParenthesis& onOpenParenthesis,
                                       const OnCloseParenthesis& onCloseParenthesis, const OnVariable& onVariable,
                                       const OnSeparator& onSeparator, const OnEnd& onEnd, EParseOptions parseOptions) {
    expr = RemoveWhitespace(expr);
    const int size = static_cast<int>(expr.size());
    if (size == 0) {
        onEnd(0);
        return true;
    }
    const bool implicitMultiplication = HasFlag(parseOptions, Options::IMPLICIT_MULTIPLICATION);
    bool expectingOperand = true;
    int position = 0;
    while (true) {
        int length = 0;
        if (expectingOperand) {
            float value = 0.0f;
            std::string name;
            bool isFunction = false;
            int arity = 0;
            // A number is tried before the prefix minus, so "-2" is one number token while "-x"
            // becomes the operator "-" followed by x.
            if (IsNumber(expr, position, length, value)) {
                onNumber(expr.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length)), value);
                expectingOperand = false;
            } else if (IsName(expr, position, length, name, isFunction, parseOptions)) {
                if (isFunction) {
                    onOpenParenthesis(name);
                    ++length;  // the "(" belongs to the function name
                } else {
                    onVariable(name);
                    expectingOperand = false;
                }
            } else if (At(expr, position, '(')) {
                onOpenParenthesis("");
                length = 1;
            } else if (IsOperator(expr, position, false, length, arity)) {
                // Still waiting for an operand, so signs may stack: "--x" reports two prefix
                // minuses.
                onOperator("-", arity);
            } else {
                // Stops at whatever can't begin an operand, including the ")" of empty brackets
                // such as "f()".
                break;
            }
        } else {
            int arity = 0;
            if (IsOperator(expr, position, true, length, arity)) {
                onOperator(expr.substr(static_cast<std::size_t>(position), 1), arity);
                expectingOperand = true;
            } else if (At(expr, position, ')')) {
                // The state stays "after an operand", so a closed bracket can be followed by an
                // operator or, as in "(a)(b)", by an implied "*".
                onCloseParenthesis();
                length = 1;
            } else if (At(expr, position, ',')) {
                onSeparator();
                length = 1;
                expectingOperand = true;
            } else if (implicitMultiplication && OperandStarts(expr, position, parseOptions)) {
                // The infix test comes first, so "2-3" is a subtraction and not 2 * -3. For "2x"
                // the "*" is reported now and x on the next pass, which is sure to read something
                // because OperandStarts uses the same tests.
                onOperator("*", 0);
                expectingOperand = true;
                continue;  // the operand is read from the same position
            } else {
                break;
            }
        }
        position += length;
        if (position >= size) {
            onEnd(position);
            return true;
        }
    }
    onEnd(position);
    return false;
}

}  // namespace TavikEngine

#pragma once
// A single-pass tokenizer for arithmetic text: numbers, + - * / ^ (and %), unary minus,
// brackets, commas, function names and variables, reported through callbacks in text order.

#include <functional>
#include <regex>
#include <string>
#include <string_view>

namespace TavikEngine {

class SimpleMathParser {
public:
    static constexpr const char* LOG_TAG = "[SimpleMathParser] ";

    /// Parse options (bit flags).
    enum class EParseOptions : int {
        NONE = 0,
        /// A missing operator between two operands means multiplication ("2x", "3(x+1)").
        IMPLICIT_MULTIPLICATION = 1,
        /// Every letter is a variable of its own unless it starts a function name ("xy" is x * y).
        SINGLE_LETTER_VARIABLES = 2,
        ALGEBRA = 3,
        PROGRAM = 0,
    };

    using OnNumber = std::function<void(const std::string& text, float value)>;
    /// `arity` is 0 for an infix operator and -1 for a prefix minus.
    using OnOperator = std::function<void(const std::string& text, int arity)>;
    /// `text` is the function name, or empty for a plain "(".
    using OnOpenParenthesis = std::function<void(const std::string& text)>;
    using OnCloseParenthesis = std::function<void()>;
    using OnVariable = std::function<void(const std::string& name)>;
    using OnSeparator = std::function<void()>;
    /// The position where tokenizing stopped: the text's length on success.
    using OnEnd = std::function<void(int position)>;

    /// Matches a run of white space; removed from texts that contain a space.
    static const std::regex& _sMatchWhitespace();

    /// Tokenizes `expr`; true when the whole text was read. Brackets and a trailing operand are
    /// not checked here.
    static bool ParseExpression(std::string expr, const OnNumber& onNumber, const OnOperator& onOperator,
                                const OnOpenParenthesis& onOpenParenthesis, const OnCloseParenthesis& onCloseParenthesis,
                                const OnVariable& onVariable, const OnSeparator& onSeparator, const OnEnd& onEnd,
                                EParseOptions parseOptions);
    /// A number at `start`: optional "-", digits with at most one ".", at least one digit.
    static bool IsNumber(std::string_view str, int start, int& length, float& value);
    /// An operator at `start`: after an operand one of % * + - / ^ (arity 0); before one only
    /// "-" (arity -1).
    static bool IsOperator(std::string_view str, int start, bool isExpectingInfixOrPostfix, int& length, int& arity);
    /// A name at `start`; `isFunction` when "(" follows it.
    static bool IsName(std::string_view str, int start, int& length, std::string& name, bool& isFunction,
                       EParseOptions options);
};

constexpr SimpleMathParser::EParseOptions operator|(SimpleMathParser::EParseOptions a, SimpleMathParser::EParseOptions b) {
    return static_cast<SimpleMathParser::EParseOptions>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(SimpleMathParser::EParseOptions options, SimpleMathParser::EParseOptions flag) {
    return (static_cast<int>(options) & static_cast<int>(flag)) != 0;
}

}  // namespace TavikEngine

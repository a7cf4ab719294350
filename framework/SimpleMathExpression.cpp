/*
 * Turns expression text into a reverse Polish token list once, in the constructor, and evaluates
 * that list on request. SimpleMathParser reports each piece of text to the callbacks in CreateRpn,
 * which send operands straight to the output and hold operators back on a stack until precedence
 * or a bracket releases them. Evaluation only reads the tokens, so one expression can be evaluated
 * repeatedly with different handlers.
 */
#include "framework/SimpleMathExpression.h"

namespace TavikEngine {

// A higher number binds tighter. "~" stands above "^", so a unary minus applies first: -2^2
// becomes 2 ~ 2 ^, which is 4. The last field is false for operators that group from the right.
const std::array<SimpleMathExpression::Operator, 6> SimpleMathExpression::_sOperators = {{
    {"+", 1, true},
    {"-", 1, true},
    {"*", 2, true},
    {"/", 2, true},
    {"^", 3, false},
    {"~", 4, false},
}};

void SimpleMathExpression::ValueStack::PushValues(std::span<const float> values) {
    _values.insert(_values.end(), values.begin(), values.end());
}

bool SimpleMathExpression::ValueStack::PopValues(int popCount, std::span<float> values) {
    // All checks come before the first pop, so a refused call leaves the stack as it was.
    if (popCount < 0 || popCount > Count() || static_cast<int>(values.size()) < popCount) return false;
    // Fills from the back because the last value pushed comes off first: with 5 then 2 stacked,
    // values[0] is 5 and values[1] is 2, the order subtraction needs.
    for (int i = popCount - 1; i >= 0; --i) {
        values[static_cast<std::size_t>(i)] = _values.back();
        _values.pop_back();
    }
    return true;
}

SimpleMathExpression::SimpleMathExpression(std::string expr, SimpleMathParser::EParseOptions parseOptions)
    : _expr(std::move(expr)), _parseOptions(parseOptions) {
    // Throwing here means that no expression object exists without a complete token list.
    if (!CreateRpn()) throw Error("Failed to parse expression: " + _expr);
}

const SimpleMathExpression::Operator* SimpleMathExpression::FindOperator(const std::string& opStr) const {
    // Remembers the last operator found, since CreateRpn asks about the same text several times in
    // a row. The pointer refers to the static table and so stays valid when the expression is
    // copied.
    if (_cachedOp != nullptr && opStr == _cachedOpStr) return _cachedOp;
    for (const Operator& op : _sOperators) {
        if (op._str == opStr) {
            _cachedOpStr = opStr;
            _cachedOp = &op;
            return &op;
        }
    }
    return nullptr;
}

int SimpleMathExpression::GetOperatorPrecedence(const std::string& opStr) const {
    const Operator* op = FindOperator(opStr);
    return op != nullptr ? op->_prec : 0;
}

bool SimpleMathExpression::IsOperatorLeftAssociative(const std::string& opStr) const {
    const Operator* op = FindOperator(opStr);
    return op != nullptr && op->_left;
}

bool SimpleMathExpression::CreateRpn() {
    std::vector<Operator> stack;
    // The callbacks return nothing, so they report a failure through this flag, which is read
    // after parsing.
    bool failed = false;
    auto isOpenBracket = [](const Operator& op) { return op._prec == OPERATOR_PRECEDENCE_OPEN_BRACKET; };
    auto popToOutput = [&] {
        _rpnTokens.push_back({stack.back()._str, std::nullopt});
        stack.pop_back();
    };

    auto onNumber = [&](const std::string& text, float value) { _rpnTokens.push_back({text, value}); };
    auto onOperator = [&](const std::string& text, int arity) {
        if (arity == -1) {
            // Renaming the minus lets evaluation tell negation from subtraction by text alone. A
            // prefix operator has no left operand, so it pops nothing: 2*-3 becomes 2 3 ~ *.
            std::string unary = text == "-" ? "~" : text;
            stack.emplace_back(unary, GetOperatorPrecedence(unary), IsOperatorLeftAssociative(unary));
            return;
        }
        if (!IsOperator(text)) {  // a character the tokenizer knows but the table doesn't ("%")
            failed = true;
            return;
        }
        int precedence = GetOperatorPrecedence(text);
        // Equal precedence pops only a left-grouping operator: 8-3-2 becomes 8 3 - 2 -, giving 3,
        // while 2^3^2 becomes 2 3 2 ^ ^, giving 512. The bracket test must stay, because a
        // bracket's precedence of 10 would otherwise get it popped.
        while (!stack.empty() && !isOpenBracket(stack.back()) &&
               (stack.back()._prec > precedence || (stack.back()._prec == precedence && stack.back()._left)))
            popToOutput();
        stack.emplace_back(text, precedence, IsOperatorLeftAssociative(text));
    };
    auto onOpen = [&](const std::string& name) {
        // A function name serves as its own opening bracket, so onClose can tell a call from plain
        // grouping.
        stack.emplace_back(name.empty() ? "(" : name, OPERATOR_PRECEDENCE_OPEN_BRACKET, false);
    };
    auto onClose = [&] {
        while (!stack.empty() && !isOpenBracket(stack.back())) popToOutput();
        // An empty stack here means a closing bracket without an opening one.
        if (stack.empty()) {
            failed = true;
            return;
        }
        // A function name goes to the output after its arguments, so max(1,2) becomes 1 2 max; a
        // plain "(" is dropped.
        if (stack.back()._str != "(") popToOutput();
        else stack.pop_back();
    };
    auto onVariable = [&](const std::string& name) { _rpnTokens.push_back({name, std::nullopt}); };
    // Finishes the current argument but leaves the function name on the stack for the arguments
    // that follow.
    auto onSeparator = [&] {
        while (!stack.empty() && !isOpenBracket(stack.back())) popToOutput();
    };
    auto onEnd = [](int) {};

    bool parsed = SimpleMathParser::ParseExpression(_expr, onNumber, onOperator, onOpen, onClose, onVariable,
                                                    onSeparator, onEnd, _parseOptions);
    if (!parsed || failed) return false;
    while (!stack.empty()) popToOutput();
    return true;
}

float SimpleMathExpression::Evaluate(const DNamedTokenHandler& namedTokenHandler) const {
    float result = 0.0f;
    if (!TryEvaluate(namedTokenHandler, result)) throw Error("Failed to evaluate expression: " + _expr);
    return result;
}

bool SimpleMathExpression::TryEvaluate(const DNamedTokenHandler& namedTokenHandler, float& result) const {
    return EvaluateRpn(namedTokenHandler, result);
}

float SimpleMathExpression::EvaluateForX(float x) const {
    return Evaluate([x](const std::string& name, IValueStack& valueStack) {
        // Throws instead of returning false, so the message names the variable.
        if (name != "x" && name != "X") throw Error("Unexpected variable: " + name);
        const float value[1] = {x};
        valueStack.PushValues(value);
        return true;
    });
}

bool SimpleMathExpression::TryEvaluate(const std::string& expr, SimpleMathParser::EParseOptions parseOptions,
                                       const DNamedTokenHandler& namedTokenHandler, float& result) {
    // Text that cannot be parsed still throws, from the constructor; false covers only a failed
    // evaluation.
    return SimpleMathExpression(expr, parseOptions).TryEvaluate(namedTokenHandler, result);
}

float SimpleMathExpression::Evaluate(const std::string& expr, SimpleMathParser::EParseOptions parseOptions,
                                     const DNamedTokenHandler& namedTokenHandler) {
    return SimpleMathExpression(expr, parseOptions).Evaluate(namedTokenHandler);
}

float SimpleMathExpression::EvaluateForX(const std::string& expr, float x) {
    return SimpleMathExpression(expr, SimpleMathParser::EParseOptions::ALGEBRA).EvaluateForX(x);
}

}  // namespace TavikEngine

#pragma once
// An arithmetic expression converted once to reverse Polish order (shunting-yard) and
// evaluated on a value stack as often as asked. Names the evaluator doesn't know (variables,
// further functions) go to a caller's handler. Immutable once built.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/SimpleMathParser.h"

namespace TavikEngine {

class SimpleMathExpression {
public:
    static constexpr const char* LOG_TAG = "[SimpleMathExpression] ";
    /// Precedence of an opening bracket or function name on the operator stack.
    static constexpr int OPERATOR_PRECEDENCE_OPEN_BRACKET = 10;

    /// Raised for text that cannot be parsed or evaluated; what() is the message.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// One entry of the reverse Polish sequence: a number carries its value; an operator,
    /// function or name only its text.
    struct RpnToken {
        std::string _str;
        std::optional<float> _value;
    };

    /// An operator: its text, precedence and whether it groups from the left.
    class Operator {
    public:
        Operator(std::string str, int prec, bool left) : _str(std::move(str)), _prec(prec), _left(left) {}
        std::string _str;
        int _prec;
        bool _left;
    };

    /// The values a named-token handler works on.
    class IValueStack {
    public:
        virtual ~IValueStack() = default;
        /// Pushes the values in order.
        virtual void PushValues(std::span<const float> values) = 0;
        /// Pops popCount values into values[popCount - 1] down to values[0] (so they keep their
        /// pushed order); false, popping nothing, when fewer are stacked or `values` is too short.
        virtual bool PopValues(int popCount, std::span<float> values) = 0;
    };

    class ValueStack : public IValueStack {
    public:
        explicit ValueStack(int initialCapacity) { _values.reserve(static_cast<std::size_t>(std::max(0, initialCapacity))); }
        void PushValues(std::span<const float> values) override;
        bool PopValues(int popCount, std::span<float> values) override;
        int Count() const { return static_cast<int>(_values.size()); }

    private:
        std::vector<float> _values;
    };

    /// Resolves a name: push what it stands for (or pop arguments and push a result) and
    /// return true; false when it is not known.
    using DNamedTokenHandler = std::function<bool(const std::string& name, IValueStack& valueStack)>;

    /// The operator table: + - * / ^ and "~", the unary minus.
    static const std::array<Operator, 6> _sOperators;

    /// Parses `expr`; throws Error("Failed to parse expression: " + expr) when it cannot.
    SimpleMathExpression(std::string expr, SimpleMathParser::EParseOptions parseOptions);

    /// Evaluates; false (result 0) when the expression does not reduce to exactly one value.
    /// Throws Error("Unhandled token: " + text) for a name nobody resolves.
    bool TryEvaluate(const DNamedTokenHandler& namedTokenHandler, float& result) const;
    /// As TryEvaluate; throws Error("Failed to evaluate expression: " + expr) where it gives false.
    float Evaluate(const DNamedTokenHandler& namedTokenHandler) const;
    /// Evaluates with x (or X) = `x`; any other name throws Error("Unexpected variable: " + name).
    float EvaluateForX(float x) const;

    static bool TryEvaluate(const std::string& expr, SimpleMathParser::EParseOptions parseOptions,
                            const DNamedTokenHandler& namedTokenHandler, float& result);
    static float Evaluate(const std::string& expr, SimpleMathParser::EParseOptions parseOptions,
                          const DNamedTokenHandler& namedTokenHandler);
    /// Parses with ALGEBRA ("2x", "3(x+1)") and evaluates for x.
    static float EvaluateForX(const std::string& expr, float x);

    const std::string& _pExpression() const { return _expr; }
    const std::vector<RpnToken>& _pRpnTokens() const { return _rpnTokens; }

private:
    bool CreateRpn();
    bool EvaluateRpn(const DNamedTokenHandler& namedTokenHandler, float& result) const;
    const Operator* FindOperator(const std::string& opStr) const;
    bool IsOperator(const std::string& opStr) const { return FindOperator(opStr) != nullptr; }
    int GetOperatorPrecedence(const std::string& opStr) const;
    bool IsOperatorLeftAssociative(const std::string& opStr) const;

    std::string _expr;
    SimpleMathParser::EParseOptions _parseOptions;
    std::vector<RpnToken> _rpnTokens;
    mutable std::string _cachedOpStr;
    mutable const Operator* _cachedOp = nullptr;
};

}  // namespace TavikEngine

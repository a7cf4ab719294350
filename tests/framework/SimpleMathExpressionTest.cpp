/*
 * Checks an expression evaluator from its token recognisers up to whole results. Building an
 * expression parses the text under the given options, and text that can't be parsed throws an
 * Error. Evaluation then runs over a value stack: operators and functions take their operands off
 * it and push the result, names go to a handler, and exactly one value must remain. A built
 * expression can be evaluated repeatedly with different handlers or values of x.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/SimpleMathExpression.h"

using TavikEngine::SimpleMathExpression;
using TavikEngine::SimpleMathParser;
using Options = SimpleMathParser::EParseOptions;

namespace {

// Resolves x as 3 and doubles a value for "double"; everything else is unknown.
bool TestHandler(const std::string& name, SimpleMathExpression::IValueStack& stack) {
    float values[1] = {0};
    if (name == "x") {
        values[0] = 3;
        stack.PushValues(values);
        return true;
    }
    if (name == "double") {
        // The argument is evaluated before its function, so it is waiting on the stack. For
        // "double(4)" this takes off 4 and pushes 8 in its place.
        if (!stack.PopValues(1, values)) return false;
        values[0] *= 2;
        stack.PushValues(values);
        return true;
    }
    if (name == "_a") {
        values[0] = 7;
        stack.PushValues(values);
        return true;
    }
    // Returning false tells the evaluator that nobody knows the name, which it reports as an
    // unhandled token.
    return false;
}

// Returns the message of the Error thrown by the action, or an empty text if nothing was thrown.
// Other exceptions pass through.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const SimpleMathExpression::Error& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(SimpleMathExpression, PrecedenceAndAssociativity) {
    struct Case { const char* expr; Options options; float x; float result; };
    // Grouping shows in the results: 2^3^2 is 2^9 = 512, where grouping from the left would give
    // 64. 8/2/2 and 10-4-3 go from the left; from the right they would give 8 and 9. In 2--3 the
    // second minus belongs to the number, so it is 2 - (-3) = 5.
    const Case cases[] = {
        {"2+3*4", Options::NONE, 0, 14},
        {"(2+3)*4", Options::NONE, 0, 20},
        {"2^3^2", Options::NONE, 0, 512},  // ^ groups from the right
        {"-2^2", Options::NONE, 0, 4},     // a leading -2 is one number
        {"-x^2", Options::ALGEBRA, 3, 9},  // unary minus binds tighter than ^
        {"2^-x", Options::ALGEBRA, 1, 0.5f},
        {"8/2/2", Options::NONE, 0, 2},
        {"10-4-3", Options::NONE, 0, 3},
        {"2--3", Options::NONE, 0, 5},
        {"2x", Options::ALGEBRA, 3, 6},
        {"x(x+1)", Options::ALGEBRA, 2, 6},
        {"3(x+1)", Options::ALGEBRA, 1, 6},
        {"xx", Options::ALGEBRA, 4, 16},   // single letters: x times x
        {"2sin(0)+x", Options::ALGEBRA, 1, 1},
        {".5+1.", Options::NONE, 0, 1.5f},
        {"-.5*2", Options::NONE, 0, -1},
    };
    for (const Case& c : cases) {
        SimpleMathExpression expression(c.expr, c.options);
        EXPECT_NEAR(c.result, expression.EvaluateForX(c.x), 1e-5f) << c.expr;
    }
}

TEST(SimpleMathExpression, WhiteSpaceIsRemovedHoweverLongTheRun) {
    // A run this long overflowed the stack while blanks were stripped with a regular expression.
    const std::string blanks(200000, ' ');
    // Comes down to 1+2*3 = 7. The tab and the newline go as well, because the text also contains
    // spaces.
    SimpleMathExpression expression("1" + blanks + "+\t2 *" + blanks + "\n3", Options::NONE);
    EXPECT_FLOAT_EQ(expression.EvaluateForX(0), 7.0f);
}

TEST(SimpleMathExpression, BuiltInFunctions) {
    struct Case { const char* expr; float result; };
    // int cuts toward zero, so -2.7 gives -2 and not -3. sign counts zero as positive. atan2 takes
    // y before x, so atan2(1,0) is a quarter turn.
    const Case cases[] = {
        {"max(2, 5)", 5},  // the space is removed
        {"min(2,5)", 2},
        {"abs(-3)", 3},
        {"sign(0)", 1},
        {"sign(-2)", -1},
        {"int(-2.7)", -2},
        {"int(10000000000)", 2147483647.0f},  // saturates instead of overflowing
        {"sqrt(16)", 4},
        {"atan2(1,0)", 1.5707964f},
        {"cos(0)+sin(0)+tan(0)", 1},
        {"asin(1)", 1.5707964f},
        {"acos(1)+atan(0)", 0},
        {"1 2", 12},       // spaces go first, so this is one number
        {"sin(0", 0},      // a function still applies when its ")" is missing
    };
    for (const Case& c : cases) {
        // No case expects 99, so a result that was never written can't pass.
        float result = 99;
        EXPECT_TRUE(SimpleMathExpression::TryEvaluate(c.expr, Options::NONE, nullptr, result)) << c.expr;
        // The tolerance grows with the expected value, since floats near 2147483647 lie more than
        // 100 apart. There it is about 21475; for results up to 1 it stays at 1e-5.
        EXPECT_NEAR(c.result, result, 1e-5f * std::max(1.0f, std::fabs(c.result))) << c.expr;
    }
}

TEST(SimpleMathExpression, NamesGoToTheHandler) {
    EXPECT_FLOAT_EQ(8, SimpleMathExpression::Evaluate("double(4)", Options::NONE, TestHandler));
    EXPECT_FLOAT_EQ(7, SimpleMathExpression::Evaluate("_a", Options::NONE, TestHandler));
    EXPECT_FLOAT_EQ(10, SimpleMathExpression::Evaluate("x+_a", Options::NONE, TestHandler));
    // The same expression evaluates again with another handler.
    SimpleMathExpression expression("x*2", Options::NONE);
    // TestHandler gives x as 3, so this is 6; the next line supplies 5 and gets 10 from the same
    // object. Evaluation must leave the built sequence intact.
    EXPECT_FLOAT_EQ(6, expression.Evaluate(TestHandler));
    EXPECT_FLOAT_EQ(10, expression.EvaluateForX(5));
    // A capital X is taken as the variable too: 2-4 = -2.
    EXPECT_FLOAT_EQ(-2, SimpleMathExpression::EvaluateForX("X-4", 2));
}

TEST(SimpleMathExpression, BuildFailuresNameTheText) {
    struct Case { const char* expr; Options options; };
    const Case cases[] = {
        {"1)", Options::NONE},      // ")" with no opening bracket
        {"3%2", Options::NONE},     // an operator the table doesn't have
        {"1(2)", Options::NONE},    // no implicit multiplication
        {"_a", Options::SINGLE_LETTER_VARIABLES},
        {"2*?", Options::NONE},
        {"1\t+2", Options::NONE},   // white space stays unless a space is present
    };
    for (const Case& c : cases) {
        // The message quotes the text as it was passed in, tab included.
        EXPECT_EQ(std::string("Failed to parse expression: ") + c.expr,
                  ErrorOf([&] { SimpleMathExpression expression(c.expr, c.options); }))
            << c.expr;
    }
    // The text refused in the table builds once implicit multiplication is allowed, as 1*2.
    EXPECT_FLOAT_EQ(2, SimpleMathExpression("1(2)", Options::IMPLICIT_MULTIPLICATION).Evaluate(nullptr));
    // One space is enough for the tab to be removed as well, unlike "1\t+2" above.
    EXPECT_FLOAT_EQ(3, SimpleMathExpression("1 \t+2", Options::NONE).Evaluate(nullptr));
}

TEST(SimpleMathExpression, EvaluationFailures) {
    float result = 99;
    // Builds, but an operator lacks an operand.
    EXPECT_FALSE(SimpleMathExpression("1+", Options::NONE).TryEvaluate(nullptr, result));
    // A failed evaluation sets the output to 0 and doesn't leave the earlier 99 in place.
    EXPECT_EQ(0, result);
    // Evaluate has no flag to return, so the failure that TryEvaluate reports as false becomes an
    // Error here.
    EXPECT_EQ("Failed to evaluate expression: 1+", ErrorOf([] { SimpleMathExpression("1+", Options::NONE).Evaluate(nullptr); }));
    // Two values remain.
    EXPECT_FALSE(SimpleMathExpression("sin(1,2)", Options::NONE).TryEvaluate(nullptr, result));
    // No value at all.
    EXPECT_FALSE(SimpleMathExpression("", Options::ALGEBRA).TryEvaluate(nullptr, result));
    // An unclosed "(" stays in the sequence and nobody resolves it.
    EXPECT_EQ("Unhandled token: (", ErrorOf([&] { SimpleMathExpression("(1+2", Options::NONE).TryEvaluate(nullptr, result); }));
    // TryEvaluate doesn't turn every failure into false: a token that the handler refuses still
    // throws.
    EXPECT_EQ("Unhandled token: y", ErrorOf([&] { SimpleMathExpression::TryEvaluate("y", Options::NONE, TestHandler, result); }));
    // "2y" builds, so the failure comes only when y is evaluated, and EvaluateForX has its own
    // wording for it.
    EXPECT_EQ("Unexpected variable: y", ErrorOf([] { SimpleMathExpression::EvaluateForX("2y", 1); }));
}

TEST(SimpleMathParser, ReportsTokensInTextOrder) {
    std::vector<std::string> tokens;
    int end = -1;
    // The callbacks record tokens with a prefix: n for numbers, o for operators followed by their
    // arity, v for variables, and "(:" for an opening bracket with its function name.
    bool ok = SimpleMathParser::ParseExpression(
        "2x^-3 + max(a, 1)", [&](const std::string& t, float) { tokens.push_back("n:" + t); },
        [&](const std::string& t, int arity) { tokens.push_back("o:" + t + std::to_string(arity)); },
        [&](const std::string& t) { tokens.push_back("(:" + t); }, [&] { tokens.push_back(")"); },
        [&](const std::string& t) { tokens.push_back("v:" + t); }, [&] { tokens.push_back(","); },
        [&](int position) { end = position; }, Options::ALGEBRA);
    EXPECT_TRUE(ok);
    // The product implied by "2x" is reported as a real "*" between the two. The -3 after ^ is a
    // single number, so no unary minus appears.
    const std::vector<std::string> expected = {"n:2", "o:*0", "v:x", "o:^0", "n:-3", "o:+0", "(:max", "v:a", ",", "n:1", ")"};
    EXPECT_EQ(expected, tokens);
    EXPECT_EQ(14, end);  // the length once the spaces are gone
}

TEST(SimpleMathParser, TokenRecognisers) {
    int length = 0;
    float value = 0;
    // Reading starts at index 1, after the "a", and stops before the "b": "-12.5" is 5 characters
    // long.
    EXPECT_TRUE(SimpleMathParser::IsNumber("a-12.5b", 1, length, value));
    EXPECT_EQ(5, length);
    EXPECT_FLOAT_EQ(-12.5f, value);
    // A sign and a point without a digit are no number.
    EXPECT_FALSE(SimpleMathParser::IsNumber("-.", 0, length, value));
    // Only "1.2" is taken; the second point ends the number and leaves the rest for the caller.
    EXPECT_TRUE(SimpleMathParser::IsNumber("1.2.3", 0, length, value));
    EXPECT_EQ(3, length);
    int arity = 9;
    // The recogniser accepts "%" although building "3%2" fails, so passing here doesn't mean that
    // the operator can be evaluated.
    EXPECT_TRUE(SimpleMathParser::IsOperator("%", 0, true, length, arity));
    EXPECT_EQ(0, arity);
    // With false as the third argument "+" is refused, while "-" is accepted as a unary minus,
    // marked by arity -1 where a binary operator has 0.
    EXPECT_FALSE(SimpleMathParser::IsOperator("+", 0, false, length, arity));
    EXPECT_TRUE(SimpleMathParser::IsOperator("-", 0, false, length, arity));
    EXPECT_EQ(-1, arity);
    std::string name;
    bool isFunction = false;
    EXPECT_TRUE(SimpleMathParser::IsName("sin(", 0, length, name, isFunction, Options::ALGEBRA));
    EXPECT_EQ("sin", name);
    EXPECT_TRUE(isFunction);
    EXPECT_TRUE(SimpleMathParser::IsName("x(", 0, length, name, isFunction, Options::ALGEBRA));
    EXPECT_FALSE(isFunction);  // x times a bracket
    // Without implicit multiplication a letter before a bracket can only be a call, so the same
    // "x(" is now a function.
    EXPECT_TRUE(SimpleMathParser::IsName("x(", 0, length, name, isFunction, Options::SINGLE_LETTER_VARIABLES));
    EXPECT_TRUE(isFunction);
    // ALGEBRA ends a variable after one letter, so "xy2" yields "x". With NONE, below, the name
    // runs on through letters, digits and underscores.
    EXPECT_TRUE(SimpleMathParser::IsName("xy2", 0, length, name, isFunction, Options::ALGEBRA));
    EXPECT_EQ("x", name);
    EXPECT_TRUE(SimpleMathParser::IsName("_a1", 0, length, name, isFunction, Options::NONE));
    EXPECT_EQ("_a1", name);
}

TEST(SimpleMathExpressionValueStack, PopsInPushedOrderOrNotAtAll) {
    SimpleMathExpression::ValueStack stack(4);
    const float pushed[3] = {1, 2, 3};
    stack.PushValues(pushed);
    float two[2] = {0, 0};
    // Takes the two newest values but writes them in the order they were pushed, so a function
    // such as atan2 finds its arguments from left to right.
    EXPECT_TRUE(stack.PopValues(2, two));
    EXPECT_EQ(2, two[0]);
    EXPECT_EQ(3, two[1]);
    EXPECT_FALSE(stack.PopValues(2, two));  // only one left
    float one[1] = {0};
    EXPECT_FALSE(stack.PopValues(2, one));  // the array is too short
    // The refused pops took nothing off: the 1 pushed first is still there.
    EXPECT_EQ(1, stack.Count());
}

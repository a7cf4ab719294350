/*
 * Checks the text form and the evaluation of a FunctionOfX, a sum of power terms. Term and
 * FloatTerm build segments with an integer or a float power, and both kinds go through the same
 * two calls. Building the text also reorders the array it is given, highest power first, which one
 * test checks separately.
 */
#include <gtest/gtest.h>

#include "framework/FunctionOfX.h"

namespace {

using Segments = std::vector<std::shared_ptr<FunctionOfX::FunctionSegment>>;

std::shared_ptr<FunctionOfX::FunctionSegment> Term(float multiplier, int power) {
    auto segment = std::make_shared<FunctionOfX::FunctionSegment>();
    segment->_multiplier = multiplier;
    segment->_powerInt = power;
    return segment;
}

std::shared_ptr<FunctionOfX::FunctionSegment> FloatTerm(float multiplier, float power) {
    // The integer power stays 0 and must be ignored once the flag selects the float one.
    auto segment = Term(multiplier, 0);
    segment->_doUsePowerFloat = true;
    segment->_powerFloat = power;
    return segment;
}

}  // namespace

TEST(FunctionOfX, DescriptionTexts) {
    struct Case { Segments terms; std::string text; };
    const std::vector<Case> cases = {
        {{Term(5, 0), Term(2, 2), Term(-3, 1)}, "2x^2 -3x + 5"},
        {{Term(1, 2)}, "x^2"},
        {{Term(1, 0)}, "1"},
        {{Term(1, 1), Term(0.5f, 3)}, "0.5x^3 + x"},
        {{FloatTerm(2, 1.5f), Term(-1, 0)}, "2x^1.5 -1"},
        {{Term(3, -1), Term(4, 1)}, "4x + 3x^-1"},
        {{Term(1e-5f, 1)}, "1E-05x"},
        {{Term(2, 1), nullptr}, "2x "},  // an absent term sorts last and shows nothing
        {{}, "0"},
    };
    // Copies each case, since the call sorts the terms through the pointer and the table is const.
    for (Case c : cases) EXPECT_EQ(c.text, FunctionOfX::MakeFunctionDescriptionString(&c.terms));
    EXPECT_EQ("0", FunctionOfX::MakeFunctionDescriptionString(nullptr));
}

TEST(FunctionOfX, DescriptionSortsTheGivenArray) {
    Segments terms = {Term(5, 0), Term(2, 2), Term(-3, 1)};
    FunctionOfX::MakeFunctionDescriptionString(&terms);
    EXPECT_EQ(2, terms[0]->_powerInt);
    EXPECT_EQ(1, terms[1]->_powerInt);
    EXPECT_EQ(0, terms[2]->_powerInt);
}

TEST(FunctionOfX, RunSumsThePowerTerms) {
    FunctionOfX function;
    EXPECT_EQ(0, function.Run(3));
    function._segments = {Term(2, 2), Term(1, -1)};  // a power of 0 or below counts as 1
    // 2 * 3^2 gives 18, and the second term's power factor is 1, not 3 or 1/3, so the sum is 19.
    EXPECT_FLOAT_EQ(19, function.Run(3));
    EXPECT_EQ(2, function.x);
    EXPECT_FLOAT_EQ(1, function.tempPow);
    function._segments = {FloatTerm(1, 0), FloatTerm(2, 1), FloatTerm(1, 0.5f)};
    EXPECT_FLOAT_EQ(1 + 8 + 2, function.Run(4));
}

#pragma once
// A sum of power terms of one variable, edited as scene data, with a readable description
// such as "2x^2 -3x + 5".

#include <memory>
#include <string>
#include <vector>

class FunctionOfX {
public:
    /// One term: _multiplier * x^power, the power integral unless _doUsePowerFloat is set.
    class FunctionSegment {
    public:
        float _multiplier = 0.0f;
        int _powerInt = 0;
        bool _doUsePowerFloat = false;
        float _powerFloat = 0.0f;
    };

    /// Marks the field whose description the scene editor draws; no run-time behaviour.
    struct FunctionOfXDescriptionAttribute {};

    /// The terms; an entry may be null (an absent term).
    std::vector<std::shared_ptr<FunctionSegment>> _segments;
    /// Description shown in the editor; no code writes it.
    std::string _functionDescriptionString;

    // Scratch state of the last Run, kept as the editor shows it.
    float returnValue = 0.0f;
    float tempPow = 0.0f;
    int x = 0;
    int y = 0;

    /// Sum over the terms of multiplier * forX^power; 0 with no terms. Absent terms are skipped.
    float Run(float forX);

    /// The description text: terms sorted by power, highest first (the array given is sorted
    /// in place), e.g. "2x^2 -3x + 5"; "0" for no array or an empty one.
    static std::string MakeFunctionDescriptionString(std::vector<std::shared_ptr<FunctionSegment>>* segments);

private:
    static bool sortSegmentByPower(const std::shared_ptr<FunctionSegment>& segA,
                                   const std::shared_ptr<FunctionSegment>& segB);
};

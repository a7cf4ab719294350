#pragma once
// A field annotation for the scene editor: show the field only while another property of the
// same object compares to a value. The running game reads nothing of it.

#include <string>

#include "engine/core/Variant.h"

class DependsOnAttribute {
public:
    enum class ComparisonType { Equality = 0, GreaterThan = 1, SmallerThan = 2, NonEquality = 3 };

    explicit DependsOnAttribute(std::string propertyToCompare, engine::Variant valueToCompare = {},
                                ComparisonType comparisonType = ComparisonType::Equality)
        : propertyToCompare(std::move(propertyToCompare)),
          valueToCompare(std::move(valueToCompare)),
          comparisonType(comparisonType) {}

    /// The name of another property of the same object.
    std::string propertyToCompare;
    /// The value it is compared with (none by default).
    engine::Variant valueToCompare;
    ComparisonType comparisonType;
};

#pragma once
// One form field of a download request.

#include <optional>
#include <string>

class FormDataEntry {
public:
    /// Stores the three parts; a missing value logs an error and the entry is still made.
    FormDataEntry(std::string key, std::optional<std::string> value, bool doEncrypt = true);

    std::string key;
    /// The field's value; none when it was created without one.
    std::optional<std::string> value;
    /// The field is to be scrambled before sending.
    bool doEncrypt = true;
};

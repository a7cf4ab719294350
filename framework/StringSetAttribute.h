#pragma once
// A field annotation for the scene editor: the field takes one of the texts that a provider
// function returns. Providers are plain functions registered under a type name and a function
// name, so scene data can name them; the running game reads nothing of it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TavikEngine {

class StringSetAttribute {
public:
    static constexpr const char* LOG_TAG = "[StringSetAttribute] ";

    /// A provider: no object, no arguments, an array of texts (or none).
    using Provider = std::function<std::optional<std::vector<std::string>>()>;
    /// A registered provider as found by type and name.
    struct MethodInfo {
        std::string typeName;
        std::string methodName;
        Provider provider;
    };

    /// Registers `provider` as the function `methodName` of the type `typeName`. Returns true
    /// so it can initialise a static flag next to the provider.
    static bool RegisterStringSetMethod(const std::string& typeName, const std::string& methodName,
                                        Provider provider);

    /// Looks the provider up; an unknown or invalid one throws std::invalid_argument
    /// "[StringSetAttribute] Invalid getStringSetMethod '<name>' in type '<type>'".
    StringSetAttribute(const std::string& getStringSetMethodClass, const std::string& getStringSetMethodName);

    /// True only for a registered provider that can be called.
    static bool IsValidGetStringSetMethod(const MethodInfo* methodInfo);

    /// Calls the provider each time; none when it returns none.
    [[nodiscard]] std::optional<std::vector<std::string>> _pStringSet() const;

private:
    static const MethodInfo* FindMethod(const std::string& typeName, const std::string& methodName);

    const MethodInfo* _getStringSetMethodInfo = nullptr;
};

}  // namespace TavikEngine

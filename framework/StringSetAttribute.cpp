/*
 * Keeps a process-wide table of text providers and lets an attribute call one by type and function
 * name. RegisterStringSetMethod fills the table and the constructor looks its entry up once, so a
 * provider has to be registered before an attribute naming it is built.
 */
#include "framework/StringSetAttribute.h"

#include <list>
#include <stdexcept>

namespace TavikEngine {

namespace {
// A list keeps the addresses that attributes hold stable while more providers register.
std::list<StringSetAttribute::MethodInfo>& Providers() {
    // Built on the first call, so a static flag in another source file can register a provider
    // whatever the order of static initialisation.
    static std::list<StringSetAttribute::MethodInfo> providers;
    return providers;
}
}  // namespace

bool StringSetAttribute::RegisterStringSetMethod(const std::string& typeName, const std::string& methodName,
                                                 Provider provider) {
    for (MethodInfo& info : Providers()) {
        if (info.typeName == typeName && info.methodName == methodName) {
            // Replaced in place: attributes that already hold this entry's address call the new
            // provider from now on.
            info.provider = std::move(provider);
            return true;
        }
    }
    Providers().push_back({typeName, methodName, std::move(provider)});
    return true;
}

StringSetAttribute::StringSetAttribute(const std::string& getStringSetMethodClass,
                                       const std::string& getStringSetMethodName)
    : _getStringSetMethodInfo(FindMethod(getStringSetMethodClass, getStringSetMethodName)) {
    if (!IsValidGetStringSetMethod(_getStringSetMethodInfo)) {
        throw std::invalid_argument(std::string(LOG_TAG) + "Invalid getStringSetMethod '" + getStringSetMethodName +
                                    "' in type '" + getStringSetMethodClass + "'");
    }
}

bool StringSetAttribute::IsValidGetStringSetMethod(const MethodInfo* methodInfo) {
    return methodInfo != nullptr && static_cast<bool>(methodInfo->provider);
}

std::optional<std::vector<std::string>> StringSetAttribute::_pStringSet() const {
    // The constructor has passed this test, but a later registration under the same names may have
    // stored an empty function.
    if (!IsValidGetStringSetMethod(_getStringSetMethodInfo)) return std::nullopt;
    return _getStringSetMethodInfo->provider();
}

const StringSetAttribute::MethodInfo* StringSetAttribute::FindMethod(const std::string& typeName,
                                                                     const std::string& methodName) {
    for (const MethodInfo& info : Providers()) {
        if (info.typeName == typeName && info.methodName == methodName) return &info;
    }
    return nullptr;
}

}  // namespace TavikEngine

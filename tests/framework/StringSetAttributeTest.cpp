/*
 * Checks that a string set attribute finds its provider by type and method name in a static
 * registry. Providers are registered first, the attribute looks its provider up when constructed,
 * and reading the set calls it.
 */
#include "framework/StringSetAttribute.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TavikEngine::StringSetAttribute;
using Texts = std::vector<std::string>;

TEST(StringSetAttribute, CallsItsProviderEachTimeTheSetIsRead) {
    static int calls = 0;  // providers outlive the test in the registry
    calls = 0;
    StringSetAttribute::RegisterStringSetMethod("Demo", "Names", []() -> std::optional<Texts> {
        ++calls;
        return Texts{"a", "b"};
    });
    StringSetAttribute attribute("Demo", "Names");
    EXPECT_EQ(attribute._pStringSet(), (Texts{"a", "b"}));
    (void)attribute._pStringSet();
    // Two reads give two calls, so constructing the attribute does not call the provider and
    // results are not cached.
    EXPECT_EQ(calls, 2);
    StringSetAttribute::RegisterStringSetMethod("Demo", "Nothing", [] { return std::optional<Texts>(); });
    // A provider that returns no set is still valid: construction succeeds and the read gives an
    // empty optional.
    EXPECT_FALSE(StringSetAttribute("Demo", "Nothing")._pStringSet());
}

TEST(StringSetAttribute, AnUnknownProviderIsASetUpError) {
    // Registering a null provider is accepted at this point. The failure comes when an attribute
    // is constructed, with the same message as for a name that was not registered.
    StringSetAttribute::RegisterStringSetMethod("Demo", "Empty", nullptr);
    for (const char* name : {"Missing", "Empty"}) {
        try {
            StringSetAttribute attribute("Demo", name);
            ADD_FAILURE() << "accepted " << name;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("[StringSetAttribute] Invalid getStringSetMethod '") + name + "' in type 'Demo'");
        }
    }
    EXPECT_FALSE(StringSetAttribute::IsValidGetStringSetMethod(nullptr));
}

}  // namespace

/*
 * Follows how a user identifier is chosen and kept, and how consent is recorded. The first read
 * tries the device identifier and then a generated GUID, storing the chosen type and text in Prefs
 * so that later reads return the same answer. The application can replace the identifier, and
 * consent changes are stored and announced through an event. This state is static, so a test
 * needing a fresh start in its middle must reset it.
 */
#include "services/UserTrackingFacade.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestRuntime.h"

using engine::LogType;
using engine::Prefs;
using TavikEngine::UserTrackingFacade;
using Type = UserTrackingFacade::EUserIDType;

namespace {

class UserTrackingFacadeTest : public engine::testing::RuntimeTest {
protected:
    static bool Logged(LogType type, const std::string& text) { return engine::Log::HasCaptured(type, text); }
};

// The first read makes the choice. Changing the device identifier afterwards has no effect,
// because the kept "device-123" is returned.
TEST_F(UserTrackingFacadeTest, TheDeviceIdentifierIsChosenFirstAndKept) {
    engine::SystemInfo::OverrideDeviceUniqueIdentifier("device-123");
    EXPECT_EQ(UserTrackingFacade::_pUserID(), "device-123");
    // The type is stored as its enumerator's number, so renumbering the enumerators would change
    // the meaning of saved data.
    EXPECT_EQ(Prefs::GetInt("UTF_UIDT"), static_cast<int>(Type::ENGINE_DEVICE_UID));
    EXPECT_EQ(Prefs::GetString("UTF_UIDC"), "device-123");
    EXPECT_TRUE(Logged(LogType::Log, "[UserTrackingFacade] TryInitializeUserID: Using Engine device unique ID: device-123"));
    engine::SystemInfo::OverrideDeviceUniqueIdentifier("changed");
    EXPECT_EQ(UserTrackingFacade::_pUserID(), "device-123");  // not asked again
}

// An empty device identifier counts as unavailable and is logged as an error before the GUID is
// tried.
TEST_F(UserTrackingFacadeTest, WithoutADeviceIdentifierAGuidIsMadeAndKept) {
    engine::SystemInfo::OverrideDeviceUniqueIdentifier(std::string());
    std::optional<std::string> id = UserTrackingFacade::_pUserID();
    ASSERT_TRUE(id);
    // The pattern is that of a random, version 4 GUID: the third group starts with 4 and the
    // fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(*id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))) << *id;
    EXPECT_EQ(Prefs::GetInt("UTF_UIDT"), static_cast<int>(Type::TAVIK_GUID));
    EXPECT_TRUE(Logged(LogType::Error, "[UserTrackingFacade] TryGetEngineDeviceUniqueIDUserID: Unable to get device unique ID"));
    EXPECT_EQ(UserTrackingFacade::_pUserID(), id);
    EXPECT_NE(UserTrackingFacade::NewGuid(), UserTrackingFacade::NewGuid());
}

// With both sources giving empty text, the result is an empty optional, not an empty string.
TEST_F(UserTrackingFacadeTest, NoSourceAtAllFailsWithoutAnIdentifier) {
    engine::SystemInfo::OverrideDeviceUniqueIdentifier(std::string());
    UserTrackingFacade::SetGuidSource([] { return std::string(); });
    EXPECT_EQ(UserTrackingFacade::_pUserID(), std::nullopt);
    EXPECT_TRUE(Logged(LogType::Error, "[UserTrackingFacade] TryGetTavikGuidUserID: Failed to create GUID user ID"));
    EXPECT_TRUE(Logged(LogType::Error, "[UserTrackingFacade] TryInitializeUserID: Failed to initialize user ID"));
    // The reset drops the state left by the first attempt. The stored type must then be in place
    // before the next read, which follows it to a source that cannot be used on this platform.
    engine::Statics::ResetAll();
    engine::Log::StartCapture();
    Prefs::SetInt("UTF_UIDT", static_cast<int>(Type::IOS_IDFA));
    EXPECT_EQ(UserTrackingFacade::_pUserID(), std::nullopt);
    EXPECT_TRUE(Logged(LogType::Error, "[UserTrackingFacade] TryGetiOSIDFAUserID: Can't use IDFA on this platform"));
}

// Replacing an identifier chosen earlier logs an error but still takes effect. An empty
// replacement is refused, and "player-42" remains.
TEST_F(UserTrackingFacadeTest, AnApplicationIdentifierReplacesAChosenOneWithAnError) {
    engine::SystemInfo::OverrideDeviceUniqueIdentifier("device-123");
    (void)UserTrackingFacade::_pUserID();
    UserTrackingFacade::_pUserID("player-42");
    EXPECT_TRUE(Logged(LogType::Error, "[UserTrackingFacade] SetAppSpecificUserID: User ID type already set: ENGINE_DEVICE_UID"));
    EXPECT_EQ(UserTrackingFacade::_pUserID(), "player-42");
    UserTrackingFacade::_pUserID("");
    EXPECT_TRUE(Logged(LogType::Error, "[UserTrackingFacade] SetAppSpecificUserID: Null or empty user ID"));
    EXPECT_EQ(UserTrackingFacade::_pUserID(), "player-42");
}

// Giving consent twice counts as one change, so the handler has run once; denying it afterwards is
// a real change and brings the count to 2.
TEST_F(UserTrackingFacadeTest, ConsentChangesAreStoredAndAnnouncedOnce) {
    int changes = 0;
    UserTrackingFacade::_OnUserConsentStateChanged().Add([&] { ++changes; });
    EXPECT_FALSE(UserTrackingFacade::_pIsUserConsentDetermined());
    UserTrackingFacade::SetUserConsentGiven();
    UserTrackingFacade::SetUserConsentGiven();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(UserTrackingFacade::_pIsUserConsentGiven());
    EXPECT_EQ(Prefs::GetInt("UTF_UCS"), 1);
    EXPECT_TRUE(Logged(LogType::Log, "[UserTrackingFacade] OnUserConsentChanged: CONSENT_GIVEN"));
    UserTrackingFacade::SetUserConsentDenied();
    EXPECT_TRUE(UserTrackingFacade::_pIsUserConsentDenied());
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(UserTrackingFacade::IsUserSubjectToDataProtectionLaw(UserTrackingFacade::EDataProtectionLaw::GDPR));
    EXPECT_FALSE(UserTrackingFacade::IsUserSubjectToDataProtectionLaw(UserTrackingFacade::EDataProtectionLaw::CCPA));
}

}  // namespace

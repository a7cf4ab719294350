/*
 * Checks which phone-bridge calls a haptic request turns into, comparing the recorded calls and
 * their arguments in order instead of vibrating a device. The system text set before a request
 * decides between effect calls and the older duration calls. A level that was read successfully is
 * kept, so a case that needs a different one overrides the text before its first request.
 */
#include "services/HapticManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/device/Device.h"
#include "engine/device/PhoneBridge.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestRuntime.h"

using engine::PhoneBridge;
using engine::PhoneCall;
using TavikEngine::eHapticType;
using TavikEngine::HapticManager;
using Calls = std::vector<PhoneCall>;

namespace {

class HapticManagerTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::SystemInfo::OverrideOperatingSystem("Android OS 10 / API-29 (QP1A.190711.020)");
    }
    // Clears the recorder first, so the list holds the calls of this one request, and returns it
    // by value, so a later clear cannot change it.
    static Calls Played(eHapticType type) {
        PhoneBridge::ClearCalls();
        HapticManager::DoHaptic(type);
        return PhoneBridge::Calls();
    }
};

TEST_F(HapticManagerTest, EachKindPlaysItsPulseOrWaveform) {
    const Calls light = {{"createOneShot", {"20", "40"}}, {"vibrate", {"effect"}}};
    EXPECT_TRUE(HapticManager::IsActive());  // on when nothing is stored
    EXPECT_EQ(Played(eHapticType::LIGHT_IMPACT), light);
    EXPECT_EQ(Played(eHapticType::SELECTION), light);
    EXPECT_EQ(Played(eHapticType::MEDIUM_IMPACT), (Calls{{"createOneShot", {"40", "120"}}, {"vibrate", {"effect"}}}));
    EXPECT_EQ(Played(eHapticType::HEAVY_IMPACT), (Calls{{"createOneShot", {"80", "255"}}, {"vibrate", {"effect"}}}));
    // Timings and amplitudes pair up by position: start at once, 20 ms at strength 40, 20 ms of
    // silence, then 80 ms at 255. The -1 means no repeat.
    EXPECT_EQ(Played(eHapticType::SUCCESS),
              (Calls{{"createWaveform", {"[0, 20, 20, 80]", "[0, 40, 0, 255]", "-1"}}, {"vibrate", {"effect"}}}));
    EXPECT_EQ(Played(eHapticType::WARNING),
              (Calls{{"createWaveform", {"[0, 80, 20, 40]", "[0, 255, 0, 120]", "-1"}}, {"vibrate", {"effect"}}}));
    EXPECT_EQ(Played(eHapticType::FAILURE),
              (Calls{{"createWaveform", {"[0, 40, 20, 40, 20, 80, 20, 20]", "[0, 120, 0, 120, 0, 255, 0, 40]", "-1"}},
                     {"vibrate", {"effect"}}}));
    EXPECT_TRUE(Played(static_cast<eHapticType>(7)).empty());
}

TEST_F(HapticManagerTest, OldSystemsGetTheLegacyCalls) {
    // Vibration effects exist from API 26 on, so at 25 the same timings go out without amplitudes.
    engine::SystemInfo::OverrideOperatingSystem("Android OS 7.1 / API-25 (N2G47)");
    EXPECT_EQ(Played(eHapticType::HEAVY_IMPACT), (Calls{{"vibrate", {"80"}}}));
    EXPECT_EQ(Played(eHapticType::SUCCESS), (Calls{{"vibrate", {"[0, 20, 20, 80]", "-1"}}}));
    EXPECT_EQ(HapticManager::AndroidSDKVersion(), 25);
}

TEST_F(HapticManagerTest, AnUnreadableLevelDropsTheRequestAndIsReadAgainNextTime) {
    // With no level to parse, the request is dropped and the failure is not kept, so the next
    // request parses the text again.
    engine::SystemInfo::OverrideOperatingSystem("Android OS without a level");
    EXPECT_TRUE(Played(eHapticType::LIGHT_IMPACT).empty());
    EXPECT_EQ(HapticManager::AndroidSDKVersion(), std::nullopt);
    engine::SystemInfo::OverrideOperatingSystem("Android OS 9 / API-28 (PPR1)");
    EXPECT_EQ(Played(eHapticType::LIGHT_IMPACT).size(), 2u);
    engine::SystemInfo::OverrideOperatingSystem("Android OS 7.1 / API-25 (N2G47)");
    EXPECT_EQ(HapticManager::AndroidSDKVersion(), 28);  // fixed once read
}

TEST_F(HapticManagerTest, TheSwitchSilencesEverything) {
    HapticManager::ToggleVibrate();
    EXPECT_EQ(engine::Prefs::GetInt("vibrate", -1), 0);
    EXPECT_TRUE(Played(eHapticType::HEAVY_IMPACT).empty());
    HapticManager::DoVibrate();
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "[HapticManager] Vibrate DISABLED"));
    EXPECT_TRUE(PhoneBridge::Calls().empty());
    // A stored 2 counts as off, so the toggle below must write 1.
    engine::Prefs::SetInt("vibrate", 2);  // anything but 1 is off
    EXPECT_FALSE(HapticManager::IsActive());
    HapticManager::ToggleVibrate();
    EXPECT_EQ(engine::Prefs::GetInt("vibrate"), 1);
    HapticManager::DoVibrate();
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "[HapticManager] Standard Vibrate"));
    // The list was last cleared by the request above, so this also shows that toggling makes no
    // bridge call.
    EXPECT_EQ(PhoneBridge::Calls(), (Calls{{"vibrateDefault", {}}}));
}

TEST_F(HapticManagerTest, WithoutAVibratorNothingIsPlayed) {
    PhoneBridge::SetHasVibrator(false);
    EXPECT_TRUE(Played(eHapticType::HEAVY_IMPACT).empty());
}

}  // namespace

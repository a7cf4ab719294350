/*
 * Checks small device services against hardware figures, phone answers and a network address that
 * the tests supply. Each test sets its values first and then calls the service, which reads them
 * during the call. The scores and the identifier are checked by tables of cases, the permission
 * calls by what reaches the phone bridge, and the sleep setting by waking a component.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/device/PhoneBridge.h"
#include "engine/testing/TestRuntime.h"
#include "services/AndroidUtils.h"
#include "services/DeviceAnalyser.h"
#include "services/SetScreenSleepTimeout.h"

using engine::PhoneBridge;
using engine::SystemInfo;
using TavikEngine::AndroidUtils;
using TavikEngine::DeviceAnalyser;

namespace {

class DeviceHelpersTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        _addressFile = runtime.dataFolder() + "/address";
        // Only names the file. Until WriteAddress runs, the fixture has not created it, which is
        // how a test gets a device with no readable address.
        AndroidUtils::_pNetworkAddressFile(_addressFile);
    }
    void WriteAddress(const std::string& line) const { std::ofstream(_addressFile) << line << "\n"; }
    std::string _addressFile;
};

// Values between two rows of the reference table are interpolated: memory of 500 scores 250 and
// 2000 scores 500, so 1000, a third of the way, scores 250 + 250 / 3 = 333.3. Below the first row
// the score shrinks in proportion, so one processor gets half of 250. Above the table it keeps
// growing: 16 processors score 2000, twice the 1000 of 8.
TEST_F(DeviceHelpersTest, ScoresFollowTheReferenceTable) {
    const struct {
        int processors, memory, graphics;
        float cpu, ram, gpu;
    } rows[] = {
        {2, 500, 128, 250.0f, 250.0f, 250.0f},      // exactly the first row
        {8, 2000, 1024, 1000.0f, 500.0f, 1000.0f},  // on later rows
        {1, 1000, 256, 125.0f, 1000.0f / 3.0f, 1000.0f / 3.0f},  // below and between rows
        {16, 6000, 2048, 2000.0f, 2000.0f, 2000.0f},             // above the table
        {6, 3000, 768, 750.0f, 1000.0f, 750.0f},
    };
    for (const auto& row : rows) {
        SystemInfo::OverrideProcessorCount(row.processors);
        SystemInfo::OverrideSystemMemorySize(row.memory);
        SystemInfo::SetGraphicsMemorySize(row.graphics);
        DeviceAnalyser analyser;
        analyser.CalculateScores();
        EXPECT_FLOAT_EQ(analyser._pProcessorScore(), row.cpu) << row.processors;
        // Thirds have no exact float value, hence the tolerance.
        EXPECT_NEAR(analyser._pRAMScore(), row.ram, 1e-3) << row.memory;
        EXPECT_NEAR(analyser._pGraphicsRAMScore(), row.gpu, 1e-3) << row.graphics;
        EXPECT_NEAR(analyser._pOverallScore(), (row.cpu + row.ram + row.gpu) / 3.0f, 1e-3);
    }
}

// The flag reverses what a missing device id leads to. With the old behaviour a refused id goes to
// the network address and an empty one to the Android id, then to the address if that is empty
// too. Without it, a refused id goes to the Android id and an empty one to the address.
TEST_F(DeviceHelpersTest, TheIdentifierComesFromTheFirstReadableSourceHashed) {
    WriteAddress("aa:bb:cc:dd:ee:ff");
    // The colons are removed before hashing, so the expected value is built from the bare digits.
    const std::string fromAddress = AndroidUtils::GetMd5Hash("aabbccddeeff");
    const struct {
        std::optional<std::string> deviceId;  // nothing: refused without the phone-state permission
        std::optional<std::string> androidId;
        bool oldBehaviour;
        std::string expected;
    } rows[] = {
        {std::string("356938035643809"), std::string("a1b2"), true, AndroidUtils::GetMd5Hash("356938035643809")},
        {std::nullopt, std::string("a1b2"), true, fromAddress},
        {std::string(""), std::string("a1b2"), true, AndroidUtils::GetMd5Hash("a1b2")},
        {std::string(""), std::string(""), true, fromAddress},
        {std::string(""), std::string("a1b2"), false, fromAddress},  // the Android id is not consulted
        {std::nullopt, std::string("a1b2"), false, AndroidUtils::GetMd5Hash("a1b2")},
    };
    for (const auto& row : rows) {
        PhoneBridge::SetDeviceId(row.deviceId);
        PhoneBridge::SetAndroidId(row.androidId);
        EXPECT_EQ(AndroidUtils::GetDeviceUniqueIdentifier_ReadPhoneState(row.oldBehaviour), row.expected);
    }
    // The published MD5 value of "abc". The rows above compute their expectations with the same
    // function, so only this line ties it to real MD5.
    EXPECT_EQ(AndroidUtils::GetMd5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Empty text gives an empty result, not the MD5 of nothing, which would be the same on every
    // device.
    EXPECT_EQ(AndroidUtils::GetMd5Hash(""), "");
}

TEST_F(DeviceHelpersTest, NoReadableSourceIsAFailureNotASharedIdentifier) {
    // A refused id under the old behaviour leads straight to the address, so the Android id need
    // not be set here.
    PhoneBridge::SetDeviceId(std::nullopt);
    // Removing a file that does not exist is not an error, so this holds whether or not one was
    // written.
    std::filesystem::remove(_addressFile);
    EXPECT_EQ(AndroidUtils::GetDeviceUniqueIdentifier_ReadPhoneState(true), std::nullopt);
    EXPECT_TRUE(engine::Log::HasCaptured(
        engine::LogType::Error, "[AndroidUtils] GetDeviceUniqueIdentifier_ReadPhoneState: No device identifier could be read"));
}

TEST_F(DeviceHelpersTest, PermissionsAndNotificationsGoThroughTheBridge) {
    PhoneBridge::SetPermissionGranted("android.permission.CAMERA", true);
    EXPECT_TRUE(AndroidUtils::IsPermissionGranted("android.permission.CAMERA"));
    EXPECT_FALSE(AndroidUtils::IsPermissionGranted("android.permission.READ_PHONE_STATE"));
    // The log names only the first permission and the total, while the bridge receives all of them
    // in order, with the request id as text at the end.
    AndroidUtils::RequestPermissions({"android.permission.READ_PHONE_STATE", "android.permission.CAMERA"}, 7);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log,
        "[AndroidUtils] Calling requestPermissions with 2 perms (android.permission.READ_PHONE_STATE, ...), and request ID 7"));
    // Looks at the latest call only, so no other bridge call may come between the request and this
    // check.
    EXPECT_EQ(PhoneBridge::Calls().back(),
              (engine::PhoneCall{"requestPermissions", {"android.permission.READ_PHONE_STATE", "android.permission.CAMERA", "7"}}));
    PhoneBridge::SetNotificationsEnabled(false);
    EXPECT_FALSE(AndroidUtils::AreNotificationsEnabled());
}

TEST_F(DeviceHelpersTest, TheSleepComponentSetsTheScreenTimeoutWhenCreated) {
    // Confirms the starting value, so that the change seen at the end must come from the
    // component.
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::SystemSetting);
    engine::SceneObject* object = engine::SceneObject::Create("Sleep");
    // The timeout is applied on waking, so the field has to be set while the object is still
    // inactive.
    object->SetActive(false);
    object->AddComponent<TavikEngine::SetScreenSleepTimeout>()->_sleepTimeout =
        TavikEngine::SetScreenSleepTimeout::ESleepTimeout::NEVER_SLEEP;
    object->SetActive(true);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);
}

}  // namespace

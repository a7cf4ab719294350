#pragma once
// Calls into the phone's runtime through the engine's bridge: permission checks and requests,
// whether notifications are on, and a hashed device identifier.

#include <optional>
#include <string>
#include <vector>

namespace TavikEngine {

class AndroidUtils {
public:
    static constexpr const char* LOG_TAG = "[AndroidUtils] ";

    /// True when the permission check answers granted.
    [[nodiscard]] static bool IsPermissionGranted(const std::string& perm);
    /// Logs and asks for `perms` (at least one); the answer comes through the activity.
    static void RequestPermissions(const std::vector<std::string>& perms, int requestId);
    [[nodiscard]] static bool AreNotificationsEnabled();
    /// 32 lower-case hexadecimal digits hashed from the modem identifier, the Android id or the
    /// network address, tried in an order set by `oldBehaviour`. Nothing (with an error) when no
    /// source can be read, so devices never share one made-up identifier.
    [[nodiscard]] static std::optional<std::string> GetDeviceUniqueIdentifier_ReadPhoneState(bool oldBehaviour = true);
    /// The MD5 digest of `input` as lower-case hexadecimal; empty for empty input.
    [[nodiscard]] static std::string GetMd5Hash(const std::string& input);
    /// The file whose first line is the network address ("/sys/class/net/wlan0/address").
    static void _pNetworkAddressFile(std::string path);
    [[nodiscard]] static const std::string& _pNetworkAddressFile();

private:
    static std::optional<std::string> AndroidId();
    static std::optional<std::string> NetworkAddress();
};

/// Device-kind answers of the Windows Universal Platform build: inert here.
class UwpUtils {
public:
    static constexpr const char* PRODUCT_CODE = "KOVRIN";
    static constexpr const char* EXE_NAME = "KOVRIN.exe";
    static constexpr const char* LOG_TAG = "[UwpUtils] ";
    [[nodiscard]] static bool _pIsDeviceMobile() { return false; }
    [[nodiscard]] static bool _pIsDeviceDesktop() { return false; }
};

}  // namespace TavikEngine

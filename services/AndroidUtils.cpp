/*
 * Forwards permission and notification calls to the phone bridge and builds a hashed device
 * identifier. The identifier comes from the first usable source among the modem identifier, the
 * Android id and the network address, and GetMd5Hash turns it into text. The path of the address
 * file is the only state kept here, and a statics reset restores its default.
 */
#include "services/AndroidUtils.h"

#include <openssl/evp.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/device/PhoneBridge.h"

namespace TavikEngine {

using engine::PhoneBridge;

namespace {

const std::string kDefaultAddressFile = "/sys/class/net/wlan0/address";

std::string& AddressFile() {
    static std::string path = kDefaultAddressFile;
    return path;
}

const bool s_registered = engine::Statics::Register([] { AddressFile() = kDefaultAddressFile; });

}  // namespace

bool AndroidUtils::IsPermissionGranted(const std::string& perm) { return PhoneBridge::IsPermissionGranted(perm); }

void AndroidUtils::RequestPermissions(const std::vector<std::string>& perms, int requestId) {
    // The log line below reads perms[0], so an empty list must stop here.
    if (perms.empty()) {
        engine::Log::Error(std::string(LOG_TAG) + "RequestPermissions: No permissions given");
        return;
    }
    engine::Log::Info(std::string(LOG_TAG) + "Calling requestPermissions with " + std::to_string(perms.size()) +
                      " perms (" + perms[0] + ", ...), and request ID " + std::to_string(requestId));
    PhoneBridge::RequestPermissions(perms, requestId);
}

bool AndroidUtils::AreNotificationsEnabled() { return PhoneBridge::AreNotificationsEnabled(); }

void AndroidUtils::_pNetworkAddressFile(std::string path) { AddressFile() = std::move(path); }
const std::string& AndroidUtils::_pNetworkAddressFile() { return AddressFile(); }

// A missing id is treated like an empty one, so the result is nothing only when the network
// address fails too.
std::optional<std::string> AndroidUtils::AndroidId() {
    std::optional<std::string> id = PhoneBridge::GetAndroidId();
    if (id && !id->empty()) return id;
    return NetworkAddress();  // an empty Android id falls through to the address
}

std::optional<std::string> AndroidUtils::NetworkAddress() {
    std::ifstream in(AddressFile());
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    std::string address;
    for (char c : line) {
        // Turns "aa:bb:cc" into "aabbcc" and drops the carriage return of a CRLF line. This text
        // gets hashed, so keeping other characters would change the device's identifier.
        if (c != ':' && c != '\r') address.push_back(c);
    }
    if (address.empty()) return std::nullopt;
    return address;
}

// A non-empty modem identifier wins. If it is empty, the old behaviour tries the Android id and
// then the address, the new one the address alone. If it is refused, the two orders swap.
std::optional<std::string> AndroidUtils::GetDeviceUniqueIdentifier_ReadPhoneState(bool oldBehaviour) {
    std::optional<std::string> deviceId = PhoneBridge::GetDeviceId();  // nothing: refused
    std::optional<std::string> chosen;
    if (deviceId && !deviceId->empty()) {
        chosen = deviceId;
    } else if (deviceId) {  // answered, but empty
        chosen = oldBehaviour ? AndroidId() : NetworkAddress();
    } else {
        chosen = oldBehaviour ? NetworkAddress() : AndroidId();
    }
    if (!chosen) {
        engine::Log::Error(std::string(LOG_TAG) +
                           "GetDeviceUniqueIdentifier_ReadPhoneState: No device identifier could be read");
        return std::nullopt;
    }
    // Each source yields either nothing or non-empty text, so the empty-input case of GetMd5Hash
    // does not arise here.
    return GetMd5Hash(*chosen);
}

std::string AndroidUtils::GetMd5Hash(const std::string& input) {
    if (input.empty()) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest also gives empty text, so callers cannot tell it from empty input.
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    // The buffer fits the largest digest OpenSSL supports; MD5 fills 16 bytes of it, which gives
    // 32 digits. The high half of a byte goes first, so 0xAF becomes "af".
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 0x0F]);
    }
    return text;
}

}  // namespace TavikEngine

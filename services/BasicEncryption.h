#pragma once
// Turns a text into a longer text of lower-case letters and back, so form fields are not
// readable at a glance. An obfuscation, not a cipher: each 16-bit code unit becomes four
// hexadecimal digits of a position-shifted code, random filler digits are mixed in, the whole
// is reversed and written with the letters of a 16-letter key. Immediate forms, and a
// frame-spread form that waits a frame after every 200 items. The key and the addend are
// settings, not constants in the code.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace TavikEngine {

class BasicEncryption : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[BasicEncryption] ";
    /// The hexadecimal digits in value order.
    static constexpr const char* bases = "0123456789ABCDEF";
    /// Items per frame in the frame-spread forms; also the length above which form data uses them.
    static constexpr int CHARACTER_THRESHOLD = 200;
    /// The key used when none is given, until changed.
    static constexpr const char* DEFAULT_KEY = "qwertyuiopasdfgh";
    /// The addend used in both directions, until changed.
    static constexpr int DEFAULT_ADDEND = 19;

    /// Receives the result of a frame-spread job.
    using ReturnFunction = std::function<void(const std::string& text)>;

    /// The key setting (DEFAULT_KEY unless set); an invalid key is refused with an error.
    [[nodiscard]] static const std::string& keyDefault();
    static bool SetKeyDefault(const std::string& key);
    /// The addend setting (DEFAULT_ADDEND unless set); both ends of a text must share it.
    [[nodiscard]] static int addend();
    static void SetAddend(int value);

    /// The shared instance, made on first use on a persistent "BasicEncryption" object.
    [[nodiscard]] static BasicEncryption& Instance();

    /// The scrambled text (UTF-8 in, letters out). Empty, with an error, when the text is not
    /// valid UTF-8 or a code plus its position and the addend passes FFFF: never a corrupted result.
    [[nodiscard]] static std::string EncryptImmediateFast(std::string_view input, const std::string* keyOverride = nullptr);
    /// The text back; characters outside the key stay as they are and then fail the read.
    /// Empty, with an error, for text the encoding did not produce.
    [[nodiscard]] static std::string DecryptImmediateFast(std::string_view input, const std::string* keyOverride = nullptr);
    /// The immediate encoding with the default key.
    [[nodiscard]] std::string encryptImmediate(std::string_view input) const;
    /// Starts a frame-spread encoding; a busy instance hands `input` back at once.
    void encrypt(const std::string& input, ReturnFunction callback);
    /// Starts a frame-spread decoding (characters outside the key are dropped).
    void decrypt(const std::string& input, ReturnFunction callback);
    [[nodiscard]] bool _pIsBusy() const { return _isBusy; }

    /// Exactly 16 distinct lower-case letters a to z.
    [[nodiscard]] static bool IsEncryptionKeyValid(std::string_view key);

    void Awake() override;

private:
    engine::Routine Encrypt(std::string input);
    engine::Routine Decrypt(std::string input);
    void encrpytionComplete(const std::string& text);
    void decrpytionComplete(const std::string& text);
    void Finish(const std::string& text, ReturnFunction& callback);

    ReturnFunction returnOnEncryptionComplete;
    ReturnFunction returnOnDecryptionComplete;
    bool _isBusy = false;
};

}  // namespace TavikEngine

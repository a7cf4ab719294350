/*
 * Scrambles UTF-8 text into key letters and restores it, either at once or as a coroutine spread
 * over frames. Encoding walks the 16-bit units from the last to the first, writes each as four
 * hexadecimal digits, mixes in random filler, reverses the whole and swaps digits for letters;
 * decoding undoes these steps in the opposite order. Both forms share the per-item helpers, so a
 * change to one helper changes both directions' contract. The key, the addend and the random
 * generator sit in one static state, and a text can be restored only with the key and addend that
 * produced it.
 */
#include "services/BasicEncryption.h"

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"

namespace TavikEngine {

using engine::Log;

namespace {

struct ScramblerState {
    std::string key = BasicEncryption::DEFAULT_KEY;
    int addend = BasicEncryption::DEFAULT_ADDEND;
    BasicEncryption* instance = nullptr;
    std::mt19937 random{std::random_device{}()};
};

ScramblerState& State() {
    static ScramblerState state;
    return state;
}

const bool s_registered = engine::Statics::Register([] { State() = ScramblerState{}; });

void Error(const std::string& text) { Log::Error(BasicEncryption::LOG_TAG + text); }

// ---- UTF-8 <-> 16-bit code units: the format counts code units ----

std::optional<std::u16string> ToUnits(std::string_view text) {
    std::u16string units;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // Number of continuation bytes the lead byte announces, or -1 for a byte that cannot start
        // a sequence, such as a stray continuation byte.
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
        // Refuses a sequence cut off by the end of the text, so the loop below never reads past
        // it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three continuation bytes.
        char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Each length has a smallest code, which refuses overlong forms: C0 80 decodes to 0, below
        // 0x80. Surrogate codes are refused too, as they may only arise from the split below.
        if (code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
        if (code >= 0x10000) {
            // Splits a code past FFFF into two units: 1F600 leaves F600, whose upper ten bits give
            // D83D and lower ten bits DE00.
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return units;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::optional<std::string> FromUnits(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        // A high half counts only with a low half right after it; the increment inside the next
        // statement then consumes that second unit.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            return std::nullopt;  // a lone half of a pair has no UTF-8 form
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

// Accepts upper-case digits only, matching the alphabet in bases; -1 marks everything else.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// ---- the four steps of each direction, one item at a time ----

// Step 1 of encoding for the item `p`: four digits of the shifted code, or false past FFFF.
bool EncodeUnit(const std::u16string& units, std::size_t p, std::string& digits) {
    // Item 0 is the last unit of the text. With addend 19, "Hi" gives 105 + 0 + 19 = 124, written
    // 007C, for the i, then 72 + 1 + 19 = 92, written 005C, for the H.
    const long code = static_cast<long>(units[units.size() - 1 - p]) + static_cast<long>(p) + State().addend;
    if (code > 0xFFFF || code < 0) return false;
    for (int shift = 12; shift >= 0; shift -= 4) digits.push_back(BasicEncryption::bases[(code >> shift) & 0xF]);
    return true;
}

// Puts a random digit before every third real one, which lands the fillers at output indexes 2, 6,
// 10 and so on; the decoders rely on that to drop them. The digits 007C005C become 00x7C0x05C,
// where x is random, so the same text can scramble differently each time.
void AddFiller(const std::string& digits, std::size_t i, std::string& out) {
    if (i % 3 == 2) out.push_back(BasicEncryption::bases[std::uniform_int_distribution<int>(0, 15)(State().random)]);
    out.push_back(digits[i]);
}

// Step 4 of decoding for the group at digit offset `i`: the code unit, or nothing.
std::optional<char16_t> DecodeGroup(const std::string& digits, std::size_t i) {
    long value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        int d = DigitValue(digits[i + k]);
        if (d < 0) return std::nullopt;
        value = value * 16 + d;
    }
    // Takes off what EncodeUnit added, with the group number as position: group 0 holding 007C
    // gives 124 - 19 = 105, the letter i. A result outside 16 bits means the digits did not come
    // from this key and addend.
    value -= static_cast<long>(i / 4) + State().addend;
    if (value < 0 || value > 0xFFFF) return std::nullopt;
    return static_cast<char16_t>(value);
}

// Returns an empty string when a unit does not fit; the caller tells this from an empty text by
// looking at the units. The key must already be valid, since it is indexed by digit value.
std::string ScrambleUnits(const std::u16string& units, const std::string& key) {
    std::string digits;
    for (std::size_t p = 0; p < units.size(); ++p) {
        if (!EncodeUnit(units, p, digits)) return {};
    }
    std::string filled;
    for (std::size_t i = 0; i < digits.size(); ++i) AddFiller(digits, i, filled);
    std::reverse(filled.begin(), filled.end());
    for (char& c : filled) c = key[static_cast<std::size_t>(DigitValue(c))];
    return filled;
}

std::optional<std::string> Unscramble(std::string text, const std::string& key, bool dropForeign) {
    std::string mapped;
    for (char c : text) {
        std::size_t at = key.find(c);
        if (at != std::string::npos) {
            mapped.push_back(BasicEncryption::bases[at]);
        } else if (!dropForeign) {
            mapped.push_back(c);
        }
    }
    std::reverse(mapped.begin(), mapped.end());
    std::string digits;
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        // After the reversal the fillers are back at the indexes AddFiller gave them, so this test
        // has to match its pattern.
        if (i % 4 != 2) digits.push_back(mapped[i]);
    }
    // Each unit needs four digits: 10 letters leave 8 after the fillers go, while 9 leave 7 and
    // are refused.
    if (digits.size() % 4 != 0) return std::nullopt;
    std::u16string units(digits.size() / 4, u'\0');
    for (std::size_t i = 0; i < digits.size(); i += 4) {
        std::optional<char16_t> unit = DecodeGroup(digits, i);
        if (!unit) return std::nullopt;
        // Groups arrive last unit first, so they fill the text from its end.
        units[units.size() - 1 - i / 4] = *unit;
    }
    return FromUnits(units);
}

}  // namespace

ISLE_REGISTER_TYPE(BasicEncryption, "TavikEngine.BasicEncryption") { type.Base<engine::Behaviour>(); }

// ---- settings ----

const std::string& BasicEncryption::keyDefault() { return State().key; }

// A refused key leaves the current one in place.
bool BasicEncryption::SetKeyDefault(const std::string& key) {
    if (!IsEncryptionKeyValid(key)) {
        Error("SetKeyDefault: Invalid key");
        return false;
    }
    State().key = key;
    return true;
}

int BasicEncryption::addend() { return State().addend; }
void BasicEncryption::SetAddend(int value) { State().addend = value < 0 ? 0 : value; }

// Letters must be distinct because decoding finds a digit by its letter's place in the key; a
// repeated letter would stand for two digits.
bool BasicEncryption::IsEncryptionKeyValid(std::string_view key) {
    if (key.size() != 16) return false;
    bool seen[26] = {};
    for (char c : key) {
        // The range tests come first, so the array is indexed only with 0 to 25.
        if (c < 'a' || c > 'z' || seen[c - 'a']) return false;
        seen[c - 'a'] = true;
    }
    return true;
}

// ---- immediate forms ----

std::string BasicEncryption::EncryptImmediateFast(std::string_view input, const std::string* keyOverride) {
    const std::string& key = keyOverride ? *keyOverride : keyDefault();
    if (!IsEncryptionKeyValid(key)) {
        Error("EncryptImmediateFast: Invalid key");
        return {};
    }
    std::optional<std::u16string> units = ToUnits(input);
    if (!units) {
        Error("EncryptImmediateFast: Text is not valid UTF-8");
        return {};
    }
    std::string result = ScrambleUnits(*units, key);
    // An empty text also scrambles to an empty result, which is no error.
    if (result.empty() && !units->empty()) {
        Error("EncryptImmediateFast: Text too long for the format: " + std::to_string(units->size()) + " characters");
    }
    return result;
}

std::string BasicEncryption::DecryptImmediateFast(std::string_view input, const std::string* keyOverride) {
    const std::string& key = keyOverride ? *keyOverride : keyDefault();
    std::optional<std::string> text = Unscramble(std::string(input), key, false);
    if (!text) {
        Error("DecryptImmediateFast: Not a scrambled text");
        return {};
    }
    return *text;
}

std::string BasicEncryption::encryptImmediate(std::string_view input) const { return EncryptImmediateFast(input); }

// ---- the shared instance and its frame-spread jobs ----

BasicEncryption& BasicEncryption::Instance() {
    if (!State().instance) engine::SceneObject::Create("BasicEncryption")->AddComponent<BasicEncryption>();
    return *State().instance;
}

void BasicEncryption::Awake() {
    // The first component to wake stays the shared one; later ones keep working as separate
    // objects with their own busy flag.
    if (!State().instance) State().instance = this;
    engine::DontDestroyOnLoad(&sceneObject());
}

void BasicEncryption::encrypt(const std::string& input, ReturnFunction callback) {
    // One flag covers both directions, so a running decoding also turns an encoding away. The
    // callback then receives the input unchanged.
    if (_isBusy) {
        Error("Can not encrypt because busy!");
        if (callback) callback(input);
        return;
    }
    // Flag and callback are set before the start because an empty text reaches Finish without a
    // single wait.
    _isBusy = true;
    returnOnEncryptionComplete = std::move(callback);
    StartCoroutine(Encrypt(input));
}

void BasicEncryption::decrypt(const std::string& input, ReturnFunction callback) {
    if (_isBusy) {
        Error("Can not decrypt because busy!");
        if (callback) callback(input);
        return;
    }
    _isBusy = true;
    returnOnDecryptionComplete = std::move(callback);
    StartCoroutine(Decrypt(input));
}

// Takes the text by value, since the coroutine goes on after the caller's string may be gone. Each
// of the four passes waits at items 0, 200, 400 and so on: 450 units make 1800 digits and 2400
// letters, hence 3 + 9 + 12 + 12 = 36 waits.
engine::Routine BasicEncryption::Encrypt(std::string input) {
    // Copied so that a SetKeyDefault during a wait cannot mix two keys in one text.
    const std::string key = keyDefault();
    std::optional<std::u16string> units = ToUnits(input);
    std::string digits, filled, result;
    bool ok = units.has_value();
    for (std::size_t p = 0; ok && p < units->size(); ++p) {
        ok = EncodeUnit(*units, p, digits);
        if (p % CHARACTER_THRESHOLD == 0) co_await engine::NextFrame();
    }
    if (!ok) {
        Error("Encrypt: Text is not valid UTF-8 or too long for the format");
        // Failure goes through the same completion, which frees the instance and hands the
        // callback an empty text.
        encrpytionComplete({});
        co_return;
    }
    for (std::size_t i = 0; i < digits.size(); ++i) {
        AddFiller(digits, i, filled);
        if (i % CHARACTER_THRESHOLD == 0) co_await engine::NextFrame();
    }
    for (std::size_t i = 0; i < filled.size(); ++i) {
        result.push_back(filled[filled.size() - 1 - i]);
        if (i % CHARACTER_THRESHOLD == 0) co_await engine::NextFrame();
    }
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = key[static_cast<std::size_t>(DigitValue(result[i]))];
        if (i % CHARACTER_THRESHOLD == 0) co_await engine::NextFrame();
    }
    encrpytionComplete(result);
}

// Drops foreign characters before any position is counted, so a line break inside the text does
// not shift the fillers.
engine::Routine BasicEncryption::Decrypt(std::string input) {
    const std::string key = keyDefault();
    std::string mapped, reversed, digits;
    for (std::size_t i = 0; i < input.size(); ++i) {
        std::size_t at = key.find(input[i]);
        if (at != std::string::npos) mapped.push_back(bases[at]);  // foreign characters are dropped
        if (i % CHARACTER_THRESHOLD == 0) co_await engine::NextFrame();
    }
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        reversed.push_back(mapped[mapped.size() - 1 - i]);
        if (i % CHARACTER_THRESHOLD == 0) co_await engine::NextFrame();
    }
    for (std::size_t i = 0; i < reversed.size(); ++i) {
        if (i % 4 != 2) digits.push_back(reversed[i]);
        if (i % CHARACTER_THRESHOLD == 0) co_await engine::NextFrame();
    }
    std::u16string units(digits.size() / 4, u'\0');
    bool ok = digits.size() % 4 == 0;
    for (std::size_t i = 0; ok && i < digits.size(); i += 4) {
        std::optional<char16_t> unit = DecodeGroup(digits, i);
        ok = unit.has_value();
        if (ok) units[units.size() - 1 - i / 4] = *unit;
        // The index moves by four digits, so this pass handles 50 units per frame.
        if (i % CHARACTER_THRESHOLD == 0) co_await engine::NextFrame();
    }
    std::optional<std::string> text = ok ? FromUnits(units) : std::nullopt;
    if (!text) Error("Decrypt: Not a scrambled text");
    decrpytionComplete(text.value_or(std::string()));
}

void BasicEncryption::Finish(const std::string& text, ReturnFunction& callback) {
    _isBusy = false;
    ReturnFunction call = std::move(callback);  // taken first: the callback may start a new job
    // A moved-from function has an unspecified value, so it is cleared here; clearing it after the
    // call would wipe the callback of a job started there.
    callback = nullptr;
    if (call) call(text);
}

void BasicEncryption::encrpytionComplete(const std::string& text) { Finish(text, returnOnEncryptionComplete); }
void BasicEncryption::decrpytionComplete(const std::string& text) { Finish(text, returnOnDecryptionComplete); }

}  // namespace TavikEngine

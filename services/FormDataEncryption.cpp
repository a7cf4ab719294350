/*
 * Scrambles marked form fields either as a chain over a request or in one call over a list. The
 * chain walks the fields by _changeIndex, doing the key, then the value, then moving to the next
 * marked field, each step started by the result of the one before, until Finish reports once. The
 * immediate forms treat each field on its own or handle all marked ones as a single packed text,
 * which DecryptImmediate splits again. Throughout, an empty result from a text that was not empty
 * means failure.
 */
#include "services/FormDataEncryption.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "services/BasicEncryption.h"

namespace TavikEngine {

using engine::Log;

namespace {

// Splits at the same "&" and "=" that EncryptImmediate writes when it packs fields.
SimpleDataSerializer& QueryStringParser() {
    static SimpleDataSerializer parser("&", "=", std::string());
    return parser;
}

// The immediate scramble of one text: empty stays empty, a refused text fails.
bool ScrambleNow(std::string& text, const std::string* key) {
    if (text.empty()) return true;
    text = BasicEncryption::EncryptImmediateFast(text, key);
    return !text.empty();
}

bool UnscrambleNow(std::string& text, const std::string* key) {
    if (text.empty()) return true;
    text = BasicEncryption::DecryptImmediateFast(text, key);
    return !text.empty();
}

}  // namespace

std::shared_ptr<FormDataEncryption> FormDataEncryption::Start(std::shared_ptr<DownloadRequest> request,
                                                              OnComplete onComplete) {
    // The object must be owned by a shared_ptr before Next runs, because Scramble calls
    // shared_from_this. With no marked field, or with texts that are all scrambled at once,
    // onComplete has already run when Start returns.
    auto chain = std::make_shared<FormDataEncryption>(std::move(request), std::move(onComplete));
    chain->_changeIndex = chain->NextMarked(0);
    chain->Next();
    return chain;
}

FormDataEncryption::FormDataEncryption(std::shared_ptr<DownloadRequest> request, OnComplete onComplete)
    : request(std::move(request)), _onComplete(std::move(onComplete)) {}

// Gives the field count when no marked field is left, which Next takes as the end. With only the
// second of three fields marked, a search from 0 gives 1 and a search from 2 gives 3.
std::size_t FormDataEncryption::NextMarked(std::size_t from) const {
    const auto& fields = request->formData;
    while (from < fields.size() && !fields[from].doEncrypt) ++from;
    return from;
}

void FormDataEncryption::Next() {
    if (_changeIndex >= request->formData.size()) {
        Finish(true);
        return;
    }
    ScrambleKey();
}

// Long texts go over several frames; a busy scrambler would hand the text back plain, so
// those are scrambled at once instead.
void FormDataEncryption::Scramble(const std::string& text, std::function<void(const std::string&)> then) {
    BasicEncryption& scrambler = BasicEncryption::Instance();
    if (static_cast<int>(text.size()) > BasicEncryption::CHARACTER_THRESHOLD && !scrambler._pIsBusy()) {
        // The callbacks passed in hold a bare `this`, so the captured pointer keeps the chain
        // alive until the scrambler answers, even if the caller of Start dropped its own.
        scrambler.encrypt(text, [self = shared_from_this(), then = std::move(then)](const std::string& r) { then(r); });
        return;
    }
    // Here the callback runs before Scramble returns, so a row of short fields is worked off in
    // nested calls. Empty text skips the scrambler and arrives as empty.
    then(text.empty() ? text : scrambler.encryptImmediate(text));
}

void FormDataEncryption::ScrambleKey() {
    Scramble(request->formData[_changeIndex].key, [this](const std::string& r) { OnKeyScrambled(r); });
}

void FormDataEncryption::OnKeyScrambled(const std::string& scrambled) {
    // A marked field whose key was empty to begin with ends the chain here as well.
    if (scrambled.empty()) {
        Log::Error("Uh oh. Encryption failed!");
        Finish(false);
        return;
    }
    // The field is looked up by index again after each wait, so the request's field list must keep
    // its order and size until completion.
    FormDataEntry& field = request->formData[_changeIndex];
    field.key = scrambled;
    Scramble(field.value.value_or(std::string()), [this](const std::string& r) { OnValueScrambled(r); });
}

void FormDataEncryption::OnValueScrambled(const std::string& scrambled) {
    FormDataEntry& field = request->formData[_changeIndex];
    // An empty result is a failure only if there was something to scramble; a missing or empty
    // value passes.
    if (scrambled.empty() && field.value && !field.value->empty()) {
        Log::Error("Uh oh. Encryption failed!");
        Finish(false);
        return;
    }
    // A missing value was scrambled as empty text and stays missing.
    if (field.value) field.value = scrambled;
    _changeIndex = NextMarked(_changeIndex + 1);
    Next();
}

void FormDataEncryption::Finish(bool succeeded) {
    if (!succeeded) {
        // Nothing marked may go out plain: the unscrambled fields are emptied.
        for (std::size_t i = _changeIndex; i < request->formData.size(); ++i) {
            // Starting at _changeIndex includes the field that failed, whose key may already be
            // scrambled. Marked fields before it keep their scrambled text, and unmarked ones are
            // left alone.
            if (!request->formData[i].doEncrypt) continue;
            request->formData[i].key.clear();
            if (request->formData[i].value) request->formData[i].value->clear();
        }
    }
    // The callback is taken out before it is called, so it can't be raised twice, and one that
    // holds a pointer to this chain no longer keeps it alive afterwards.
    OnComplete call = std::move(_onComplete);
    _onComplete = nullptr;
    if (call) call(request, succeeded);
}

// ---- immediate forms ----

bool FormDataEncryption::EncryptImmediate(std::vector<FormDataEntry>& formData, const std::string* encryptionKeyOverride,
                                          const std::string* singleEncryptedEntryKey) {
    if (!singleEncryptedEntryKey) {
        bool ok = true;
        for (FormDataEntry& field : formData) {
            if (!field.doEncrypt) continue;
            std::string value = field.value.value_or(std::string());
            // A refused key skips the value, so both are emptied below whichever of them failed.
            // The loop then goes on, so the remaining marked fields are still scrambled.
            if (!ScrambleNow(field.key, encryptionKeyOverride) || !ScrambleNow(value, encryptionKeyOverride)) {
                Log::Error(std::string(LOG_TAG) + "EncryptImmediate: Failed to scramble a field");
                field.key.clear();
                value.clear();
                ok = false;
            }
            if (field.value) field.value = value;
        }
        return ok;
    }
    std::string packed;
    std::vector<FormDataEntry> kept;
    for (FormDataEntry& field : formData) {
        if (!field.doEncrypt) {
            kept.push_back(std::move(field));
            continue;
        }
        // Fields a with value 1 and b with value 2 become "a=1&b=2&". Escaping keeps separators
        // inside a value from splitting it, and a missing value is packed like an empty one.
        packed += field.key + "=" + engine::Url::Escape(field.value.value_or(std::string())) + "&";
    }
    formData = std::move(kept);
    // Each marked field adds at least "=&", so an empty text means that none was marked and no
    // packed field is added.
    if (packed.empty()) return true;
    if (!ScrambleNow(packed, encryptionKeyOverride)) {
        Log::Error(std::string(LOG_TAG) + "EncryptImmediate: Failed to scramble the packed fields");
        return false;  // the packed fields are left out rather than sent plain
    }
    formData.emplace_back(*singleEncryptedEntryKey, packed, true);
    return true;
}

bool FormDataEncryption::DecryptImmediate(std::vector<FormDataEntry>& formData, const std::string* encryptionKeyOverride,
                                          const std::string* singleEncryptedEntryKey) {
    if (!singleEncryptedEntryKey) {
        bool ok = true;
        for (FormDataEntry& field : formData) {
            if (!field.doEncrypt) continue;
            std::string value = field.value.value_or(std::string());
            // `ok` stands last so that a failed field doesn't keep the later ones from being
            // unscrambled.
            ok = UnscrambleNow(field.key, encryptionKeyOverride) && UnscrambleNow(value, encryptionKeyOverride) && ok;
            if (field.value) field.value = value;
        }
        return ok;
    }
    auto it = std::find_if(formData.begin(), formData.end(),
                           [&](const FormDataEntry& field) { return field.key == *singleEncryptedEntryKey; });
    // EncryptImmediate adds no packed field when nothing was marked, so its absence counts as
    // success.
    if (it == formData.end()) return true;
    // The text is copied out first because the erase destroys the field. The packed field is gone
    // from the list even if unscrambling then fails.
    std::string text = it->value.value_or(std::string());
    formData.erase(it);
    if (!UnscrambleNow(text, encryptionKeyOverride)) return false;
    // "a=1&b=2&" becomes "a=1&b=2", which splits into exactly two pairs.
    if (!text.empty() && text.back() == '&') text.pop_back();  // the empty piece after the last pair
    bool readable = QueryStringParser().DeserializePairs(
        text, nullptr, [&](int, const std::string& key, const SimpleDataSerializer::Text& value) {
            // The restored fields are marked, so the list can be scrambled again in the same way.
            formData.emplace_back(key, value ? std::optional<std::string>(engine::Url::Unescape(*value)) : std::nullopt,
                                  true);
        });
    if (!readable) Log::Error(std::string(LOG_TAG) + "DecryptImmediate: The packed fields do not read as pairs");
    return readable;
}

}  // namespace TavikEngine

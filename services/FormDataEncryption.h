#pragma once
// Scrambles the form fields marked for it with the text scrambler: field by field over several
// frames for a request about to be sent, or at once over any list of fields, optionally
// packing every scrambled field into one. A marked field never leaves here as plain text.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/DownloadRequest.h"
#include "services/FormDataEntry.h"
#include "services/SimpleDataSerializer.h"

namespace TavikEngine {

class FormDataEncryption : public std::enable_shared_from_this<FormDataEncryption> {
public:
    static constexpr const char* LOG_TAG = "[FormDataEncryption] ";
    /// Raised once every marked field is scrambled (`succeeded`), or when one could not be
    /// (the request must then not be sent).
    using OnComplete = std::function<void(const std::shared_ptr<DownloadRequest>& request, bool succeeded)>;

    /// Starts scrambling `request`'s marked fields in place; keep the request unsent until `onComplete`.
    static std::shared_ptr<FormDataEncryption> Start(std::shared_ptr<DownloadRequest> request, OnComplete onComplete);

    /// Scrambles every marked field now; with `singleEncryptedEntryKey`, packs them as
    /// "key=value&" pairs into one new marked field at the end. False when a field could not be
    /// scrambled (its key and value are then emptied, never left plain).
    static bool EncryptImmediate(std::vector<FormDataEntry>& formData, const std::string* encryptionKeyOverride = nullptr,
                                 const std::string* singleEncryptedEntryKey = nullptr);
    /// The reverse; a packed field is unpacked into new marked fields at the end. False when a
    /// text does not read back.
    static bool DecryptImmediate(std::vector<FormDataEntry>& formData, const std::string* encryptionKeyOverride = nullptr,
                                 const std::string* singleEncryptedEntryKey = nullptr);

    FormDataEncryption(std::shared_ptr<DownloadRequest> request, OnComplete onComplete);

private:
    void Next();
    void ScrambleKey();
    void OnKeyScrambled(const std::string& scrambled);
    void OnValueScrambled(const std::string& scrambled);
    void Finish(bool succeeded);
    void Scramble(const std::string& text, std::function<void(const std::string&)> then);
    [[nodiscard]] std::size_t NextMarked(std::size_t from) const;

    std::shared_ptr<DownloadRequest> request;
    OnComplete _onComplete;
    std::size_t _changeIndex = 0;
};

}  // namespace TavikEngine

// SaveDataGroup's debug entries (the texts the debug pages show and edit) and the guarded
// handle the facade gives out for named groups.

#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "services/PlayerPrefsUtils.h"
#include "services/SaveDataGroup.h"

namespace TavikEngine::SaveData {

using engine::Format;
using engine::Log;
using engine::NumberParse;

namespace {

// Each loop tests for emptiness before calling front() or back(), which are undefined on an empty
// view, so text made only of spaces and tabs ends as "". Other characters, line ends included, are
// kept.
std::string Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return std::string(text);
}

// Accepts the "True" and "False" that GetValue writes, in any letter case and with blanks around
// them: " TRUE " becomes "true" and gives true. Other words, "1" and "yes" among them, give
// nullopt, which SetValue turns into a parse failure.
std::optional<bool> ParseBool(std::string_view text) {
    std::string word = Trim(text);
    // Folds ASCII letters only, so the result does not depend on the process locale.
    for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (word == "true") return true;
    if (word == "false") return false;
    return std::nullopt;
}

}  // namespace

// Turns a stored value into the text that both the key page's input field and SerializeEntry use,
// so a format changed here also changes the output of Serialize. The typed getters receive a
// zero-like default, so nullopt is left for two cases: a STRING key with nothing stored, and a
// type the switch does not handle.
std::optional<std::string> SaveDataGroup::GetValue(std::string_view key, const ValueTypeData& valueTypeData) {
    switch (valueTypeData._valueType) {
        case EValueType::INT: return Format::ToString(GetInt(key, 0));
        case EValueType::LONG: return Format::ToString(GetLong(key, 0));
        case EValueType::ULONG: return Format::ToString(GetULong(key, 0));
        case EValueType::FLOAT: return Format::ToString(GetFloat(key, 0.0f), "G7");
        case EValueType::DOUBLE: return Format::ToString(GetDouble(key, 0.0), "G15");
        case EValueType::BOOL: return std::string(GetBool(key, false) ? "True" : "False");
        case EValueType::DATE_TIME: return PlayerPrefsUtils::DateTimeToString(GetDateTime(key, engine::DateTime()));
        case EValueType::STRING:
            // A key without a stored string has no text (not the empty one).
            return ReadValue(key, std::optional<std::string>(), [](ISaveDataBackend& b, const std::string& k,
                                                                    std::optional<std::string> d) { return b.GetString(k, d); });
        default:
            Log::Error(LOG_TAG() + "GetValue: Unexpected value type: " + EValueTypeName(valueTypeData._valueType));
            return std::nullopt;
    }
}

// The inverse of GetValue, used by the key page and by DeserializeEntry. The text is parsed before
// a setter runs, so text that does not parse leaves the stored value as it was. A true result
// means that the text was accepted and handed to the setter, which reports nothing back.
bool SaveDataGroup::SetValue(std::string_view key, const std::string& valueStr, const ValueTypeData& valueTypeData) {
    auto failed = [&](const char* what) {
        Log::Error(LOG_TAG() + "SetValue: Failed to parse value as " + what + ": " + valueStr);
        return false;
    };
    switch (valueTypeData._valueType) {
        case EValueType::INT: {
            auto v = Format::ParseInt(valueStr, NumberParse::Lenient);
            // Tests whether parsing worked, not the number itself: "0" gives an optional that
            // holds 0 and goes on to SetInt. The other numeric cases rely on the same distinction.
            if (!v) return failed("int");
            SetInt(key, *v);
            return true;
        }
        case EValueType::FLOAT: {
            auto v = Format::ParseFloat(valueStr, NumberParse::Lenient);
            if (!v) return failed("float");
            SetFloat(key, *v);
            return true;
        }
        case EValueType::BOOL: {
            auto v = ParseBool(valueStr);
            // A parsed "false" is an optional that holds false, so it passes this test and is
            // written.
            if (!v) return failed("bool");
            SetBool(key, *v);
            return true;
        }
        case EValueType::LONG: {
            auto v = Format::ParseLong(valueStr, NumberParse::Lenient);
            if (!v) return failed("long");
            SetLong(key, *v);
            return true;
        }
        case EValueType::ULONG: {
            auto v = Format::ParseULong(valueStr, NumberParse::Lenient);
            if (!v) return failed("ulong");
            SetULong(key, *v);
            return true;
        }
        case EValueType::DOUBLE: {
            auto v = Format::ParseDouble(valueStr, NumberParse::Lenient);
            if (!v) return failed("double");
            SetDouble(key, *v);
            return true;
        }
        case EValueType::DATE_TIME: {
            engine::DateTime v;
            // GetValue formats dates through PlayerPrefsUtils too; the two functions have to agree
            // on one text form for a shown date to be accepted back.
            if (!PlayerPrefsUtils::TryParseDateTime(valueStr, v)) return failed("DateTime");
            SetDateTime(key, v);
            return true;
        }
        // Any text is a valid string, so this case has no parse failure. Blanks are not trimmed,
        // and empty text is passed on as an empty string.
        case EValueType::STRING: SetString(key, valueStr); return true;
        default:
            Log::Error(LOG_TAG() + "SetValue: Unexpected value type: " + EValueTypeName(valueTypeData._valueType));
            return false;
    }
}

// Builds the one-line form of a key. The key's record is looked up first because it holds the
// value type, which decides both the getter to use and the type id to write. Without a backend it
// returns nullopt silently, while the later exits log their reason.
std::optional<std::string> SaveDataGroup::SerializeEntry(std::string_view key) {
    if (!_pBackend()) return std::nullopt;
    std::shared_ptr<KeyData> kd = FindKeyData(key);
    if (!kd) {
        Log::Info(LOG_TAG() + "SerializeEntry: Failed to find key: " + std::string(key));
        return std::nullopt;
    }
    const ValueTypeData* data = GetValueTypeData(kd->_valueType);
    if (!data) {
        Log::Info(LOG_TAG() + "SerializeEntry: Failed to find value type data for type: " + EValueTypeName(kd->_valueType));
        return std::nullopt;
    }
    // A STRING key can be listed and still have no value, for instance after Delete on its debug
    // page, which puts the record back once the value is gone. Such a key ends here with nullopt,
    // and the page shows an empty text.
    std::optional<std::string> value = GetValue(key, *data);
    if (!value) {
        Log::Info(LOG_TAG() + "SerializeEntry: Failed to get value string for key: " + std::string(key));
        return std::nullopt;
    }
    // The value comes last because it is the part that may contain '|': the parser splits at the
    // first two separators and takes the rest whole.
    return std::string(key) + "|" + data->_serializedTypeId + "|" + *value;
}

// Writes the entries in key-list order, each closed by "\n", the form Deserialize splits again. An
// entry that cannot be serialized is logged and left out, and the rest still follow.
std::string SaveDataGroup::Serialize() {
    std::string out;
    const auto records = _keyDataList;  // an entry may adopt nothing, but stay safe
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::optional<std::string> entry = SerializeEntry(records[i]->_key);
        if (entry && !entry->empty()) {
            out += *entry + "\n";
        } else {
            Log::Error(LOG_TAG() + "Serialize: Failed to serialize entry: " + std::to_string(i) + ": " + records[i]->_key);
        }
    }
    return out;
}

// Splits an entry without touching the group. With T as the type id, "coins|T|5" has separators at
// 5 and 7, which gives key "coins", id "T" and value "5". On failure the outputs may be partly
// filled: the key is already set when the type part is missing or unknown, and the caller's choice
// of message depends on that.
bool SaveDataGroup::DeserializeEntry(std::string_view serialized, std::string& key, const ValueTypeData*& valueTypeData,
                                     std::string& valueStr) {
    const std::string entry(serialized);
    valueTypeData = nullptr;
    std::size_t first = serialized.find('|');
    if (first == std::string_view::npos || first == 0) {
        Log::Error(std::string(S_LOG_TAG) + "DeserializeEntry: Failed to find key string in entry: " + entry);
        return false;
    }
    key = std::string(serialized.substr(0, first));
    std::size_t second = serialized.find('|', first + 1);
    // Two separators in a row mean an empty type id, which is refused just as an empty key is
    // above.
    if (second == std::string_view::npos || second == first + 1) {
        Log::Error(std::string(S_LOG_TAG) + "DeserializeEntry: Failed to find value type string in entry: " + entry);
        return false;
    }
    std::string id(serialized.substr(first + 1, second - first - 1));
    valueTypeData = GetValueTypeData(id);
    if (!valueTypeData) {
        Log::Error(std::string(S_LOG_TAG) + "DeserializeEntry: Failed to find value type: '" + id + "' for entry '" + entry + "'");
        return false;
    }
    // When the second separator is the last character, substr starts exactly at the end and yields
    // "". An empty value is therefore valid here, and SetValue decides whether the type allows it.
    valueStr = std::string(serialized.substr(second + 1));
    return true;
}

bool SaveDataGroup::DeserializeEntry(std::string_view serialized) {
    std::string key, valueStr;
    const ValueTypeData* data = nullptr;
    if (!DeserializeEntry(serialized, key, data, valueStr)) {
        const char* what = !key.empty() && !data ? "DeserializeEntry: Failed to get value type data for entry: "
                                                 : "DeserializeEntry: Failed to deserialize entry: ";
        Log::Error(LOG_TAG() + what + std::string(serialized));
        return false;
    }
    return SetValue(key, valueStr, *data);
}

// Applies entries one at a time with no rollback: a bad line is logged and skipped, while the
// lines before and after it still take effect. Keys that the text does not mention are not
// touched.
void SaveDataGroup::Deserialize(std::string_view serialized) {
    // Lines end at "\n", "\r" or "\r\n"; a last line without an end still counts.
    std::size_t start = 0;
    while (start < serialized.size()) {
        std::size_t end = serialized.find_first_of("\r\n", start);
        std::string_view line = serialized.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!DeserializeEntry(line)) Log::Error(LOG_TAG() + "Deserialize: Failed to deserialize entry: " + std::string(line));
        if (end == std::string_view::npos) break;
        // Steps over "\r\n" as one line end. In "a|T|1\r\nb|T|2" the '\r' is at 5, so the next
        // line starts at 7; a step of 1 would start at 6 and report an empty entry. A final line
        // end moves start to the size and ends the loop.
        start = end + (serialized[end] == '\r' && end + 1 < serialized.size() && serialized[end + 1] == '\n' ? 2 : 1);
    }
}

// ---- the guarded handle ----

class SaveDataGroup::Guarded : public ISaveDataGroup {
public:
    // Holds a plain reference because the group owns this object through _guarded; a shared
    // pointer back would form a cycle that keeps both alive forever.
    explicit Guarded(SaveDataGroup& group) : _group(group) {}

    // Once the group is deleted, reads act as if no key existed: HasKey gives false and the
    // getters return the caller's default. Writes, deletes and Save do nothing.
    bool HasKey(std::string_view key) override { return Live() && _group.HasKey(key); }
    bool GetBool(std::string_view key, bool d) override { return Live() ? _group.GetBool(key, d) : d; }
    int GetInt(std::string_view key, int d) override { return Live() ? _group.GetInt(key, d) : d; }
    std::int64_t GetLong(std::string_view key, std::int64_t d) override { return Live() ? _group.GetLong(key, d) : d; }
    std::uint64_t GetULong(std::string_view key, std::uint64_t d) override { return Live() ? _group.GetULong(key, d) : d; }
    float GetFloat(std::string_view key, float d) override { return Live() ? _group.GetFloat(key, d) : d; }
    double GetDouble(std::string_view key, double d) override { return Live() ? _group.GetDouble(key, d) : d; }
    std::string GetString(std::string_view key, std::string_view d) override {
        return Live() ? _group.GetString(key, d) : std::string(d);
    }
    engine::DateTime GetDateTime(std::string_view key, engine::DateTime d) override {
        return Live() ? _group.GetDateTime(key, d) : d;
    }
    void SetBool(std::string_view key, bool v) override { if (Live()) _group.SetBool(key, v); }
    void SetInt(std::string_view key, int v) override { if (Live()) _group.SetInt(key, v); }
    void SetLong(std::string_view key, std::int64_t v) override { if (Live()) _group.SetLong(key, v); }
    void SetULong(std::string_view key, std::uint64_t v) override { if (Live()) _group.SetULong(key, v); }
    void SetFloat(std::string_view key, float v) override { if (Live()) _group.SetFloat(key, v); }
    void SetDouble(std::string_view key, double v) override { if (Live()) _group.SetDouble(key, v); }
    void SetString(std::string_view key, std::string_view v) override { if (Live()) _group.SetString(key, v); }
    void SetDateTime(std::string_view key, engine::DateTime v) override { if (Live()) _group.SetDateTime(key, v); }
    void DeleteAll() override { if (Live()) _group.DeleteAll(); }
    void DeleteKey(std::string_view key) override { if (Live()) _group.DeleteKey(key); }
    void Save() override { if (Live()) _group.Save(); }

private:
    // Checked on every call, since callers may keep a handle past the group's deletion. Reading
    // the flag then is still valid because the handle keeps the group object in memory.
    bool Live() const {
        if (!_group._isDeleted) return true;
        Log::Error(_group.LOG_TAG() + "Group has been deleted: " + _group._groupId);
        return false;
    }

    SaveDataGroup& _group;
};

SaveDataGroup::~SaveDataGroup() = default;

// The guard is made on first use and then reused. shared_from_this requires that a shared_ptr
// already owns the group.
std::shared_ptr<ISaveDataGroup> SaveDataGroup::_pInterface() {
    if (!_guarded) _guarded = std::make_shared<Guarded>(*this);
    // Shares the group's lifetime: the handle keeps the group alive.
    return std::shared_ptr<ISaveDataGroup>(shared_from_this(), _guarded.get());
}

}  // namespace TavikEngine::SaveData

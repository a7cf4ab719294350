/*
 * Reads the packaged build description, lines of key=value text, and answers lookups and typed
 * questions about it, including the app version as numbers. The text is loaded on the first lookup
 * and kept in one static state as two parallel lists, searched from the front. The typed getters
 * build on GetVar, which substitutes the caller's default for a missing or empty value.
 */
#include "services/BraskBuildInfo.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/device/Device.h"

namespace TavikEngine {

namespace {

struct BuildInfoState {
    std::optional<std::vector<std::string>> keys;  // nothing: not loaded
    std::vector<std::string> values;
    std::string data;
    int width = -1;
    int height = -1;
};

BuildInfoState& State() {
    static BuildInfoState state;
    return state;
}

const bool s_registered = engine::Statics::Register([] { State() = BuildInfoState{}; });

// The packaged text resource "BuildInfo", or nothing when the build has none.
std::optional<std::string> LoadResource() { return engine::Resources::LoadText("BuildInfo"); }

// Yields one piece more than there are separators, keeping empty ones: "a||b" split at "|" gives
// a, an empty piece and b. Even an empty text yields one piece, so callers may read the first
// unchecked.
std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

int CachedSize(int& cache, const char* key, int screenSize) {
    // The size is settled on first use, and later screen changes do not alter it. A WIDTH of 1280
    // gives 1280; a missing or unreadable value gives the screen size.
    if (cache != -1) return cache;
    std::string text = BraskBuildInfo::GetVar(key, std::to_string(screenSize));
    cache = engine::Format::ParseInt(text, engine::NumberParse::Lenient).value_or(screenSize);
    return cache;
}

}  // namespace

void BraskBuildInfo::Initialize(const std::string& data) {
    BuildInfoState& s = State();
    // Having a list, even an empty one, marks the data as loaded, so lookups do not fetch the
    // resource over it.
    s.keys.emplace();
    s.values.clear();
    s.data = data;
    // Lines end at LF, a CR before it belonging to the end; empty lines are kept.
    for (std::string line : Split(data, "\n")) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> parts = Split(line, "=");
        s.keys->push_back(parts[0]);
        // Keys and values must grow together, as GetVar pairs them by index. A line without an
        // equals sign gets an empty value, and a value ends at a second equals sign.
        s.values.push_back(parts.size() > 1 ? parts[1] : std::string());
    }
}

void BraskBuildInfo::Initialize() {
    if (State().keys) return;
    // A build without the resource is treated as empty text, which still counts as loaded and is
    // not looked up again.
    Initialize(LoadResource().value_or(std::string()));
}

std::string BraskBuildInfo::GetVar(std::string_view key, std::string_view defaultValue) {
    Initialize();
    const BuildInfoState& s = State();
    for (std::size_t i = 0; i < s.keys->size(); ++i) {
        // The first match decides, even when its value is empty: "LANGS=" returns the default
        // without looking at later lines.
        if ((*s.keys)[i] == key) return s.values[i].empty() ? std::string(defaultValue) : s.values[i];
    }
    return std::string(defaultValue);
}

std::string BraskBuildInfo::GetDefine(std::string_view partialKey, std::string_view defaultValue) {
    for (const std::string& define : Split(_pDefines(), " ")) {
        // For a define that begins with the partial key, the rest is returned: "MODE_" and
        // MODE_fast give "fast".
        if (define.find(partialKey) != std::string::npos) return define.substr(std::min(partialKey.size(), define.size()));
    }
    return std::string(defaultValue);
}

const std::string& BraskBuildInfo::GetData() {
    Initialize();
    return State().data;
}

std::vector<std::string> BraskBuildInfo::GetLanguages(const std::string& defaultLang) {
    std::vector<std::string> languages = _pLanguages();
    return languages.empty() ? std::vector<std::string>{defaultLang} : languages;
}

bool BraskBuildInfo::_pSplitApk() {
    std::string text = Lower(GetVar("SPLIT_APK", "false"));
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    // The test for blank text must come before the substr, which needs a real start. Surrounding
    // spaces and case do not matter, so " True " counts as true.
    return first != std::string::npos && text.substr(first, last - first + 1) == "true";
}

int BraskBuildInfo::_pWidth() { return CachedSize(State().width, "WIDTH", engine::Screen::width()); }
int BraskBuildInfo::_pHeight() { return CachedSize(State().height, "HEIGHT", engine::Screen::height()); }

std::vector<std::string> BraskBuildInfo::_pLanguages() {
    std::string text = GetVar("LANGS", "");
    // Splitting an empty text would give one empty name, and GetLanguages would then not fall back
    // to its default.
    return text.empty() ? std::vector<std::string>{} : Split(text, "|");
}

bool BraskBuildInfo::_pWantAab() { return Lower(_pExportFormat()) == "aab"; }
bool BraskBuildInfo::_pWantBitcode() { return Lower(_pExportFormat()) == "bitcode"; }

// ---- AppVersionFacade ----

std::string AppVersionFacade::_pAppVersionString() { return BraskBuildInfo::_pBundleVersion(); }

std::optional<AppVersionFacade::Version> AppVersionFacade::ParseVersion(std::string_view text) {
    std::vector<std::string> parts = Split(text, ".");
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    // Parts left out stay at -1, so "1.4" becomes 1, 4, -1, -1; this is also why negative numbers
    // are refused below.
    int numbers[4] = {0, 0, -1, -1};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::optional<int> n = engine::Format::ParseInt(parts[i]);
        if (!n || *n < 0) return std::nullopt;
        numbers[i] = *n;
    }
    return Version{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::optional<AppVersionFacade::Version> AppVersionFacade::_pAppVersion() {
    const std::string text = _pAppVersionString();
    // Handled before parsing, because a single part would be refused and logged as an error.
    if (text == "0") return Version{0, 0, -1, -1};  // a build without a bundle version
    std::optional<Version> version = ParseVersion(text);
    if (!version) engine::Log::Error(std::string(LOG_TAG) + "_pAppVersion: Not a version: " + text);
    return version;
}

}  // namespace TavikEngine

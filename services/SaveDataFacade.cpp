/*
 * Forwards static save-data calls to a lazily built global group and keeps the list of named
 * groups beside it. The shared state is one function-local object, which the first call to reach
 * EnsureInitialised fills in a fixed order: backend, global group, empty group list. Typed reads
 * and writes go through Global(), while named groups are found by id and handed out as interface
 * handles. A change of default backend is passed on from here to the groups already made.
 */
#include "services/SaveDataFacade.h"

#include <algorithm>

#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "services/AppOpenCloseEvents.h"
#include "services/SaveDataBackend_PlayerPrefs.h"

namespace TavikEngine::SaveData {

using engine::Log;

namespace {

// globalData is set once EnsureInitialised has finished; debugMenu stays null until
// CreateDebugMenu runs. extGroups is a vector of pairs rather than a map because Save and the
// debug page follow creation order.
struct FacadeState {
    bool initialised = false;
    std::shared_ptr<ISaveDataBackend> defaultBackend;
    std::shared_ptr<SaveDataGroup> globalData;
    std::vector<std::pair<std::string, std::shared_ptr<SaveDataGroup>>> extGroups;
    std::shared_ptr<TavikDebugMenu> debugMenu;
};

// Built at the first call, so the registrations below and static initialisers in other source
// files cannot reach it unconstructed.
FacadeState& State() {
    static FacadeState state;
    return state;
}

// When run, the callback replaces the whole state: initialised is false again, the next Global()
// builds new objects, and a backend given through SetDefaultBackend is forgotten too.
const bool s_registered = engine::Statics::Register([] { State() = FacadeState{}; });
// The comma expression drops the result of RegisterLoadHook and yields true, so the registration
// runs as part of initialising this constant.
const bool s_loadHook = (engine::Application::RegisterLoadHook(&SaveDataFacade::InitOnLoad), true);

std::string IdOf(const std::shared_ptr<ISaveDataBackend>& backend) {
    return backend ? backend->_pSaveDataBackendId() : "null";
}

}  // namespace

// ---- set-up ----

void SaveDataFacade::EnsureInitialised() {
    FacadeState& s = State();
    if (s.initialised) return;
    // Raised before the steps run, so a nested call returns at the check above instead of
    // recursing.
    s.initialised = true;
    // The backend must come first: InitGlobalData passes it to the group's constructor, which
    // reads the stored key list at once.
    InitDefaultBackend();
    InitGlobalData();
    InitExternalGroups();
}

void SaveDataFacade::InitDefaultBackend() {
    FacadeState& s = State();
    // A backend given through SetDefaultBackend before the first access is kept; the preference
    // store only fills an empty slot.
    if (!s.defaultBackend) s.defaultBackend = std::make_shared<SaveDataBackend_PlayerPrefs>();
    Log::Info(std::string(LOG_TAG) + "InitDefaultBackend: " + IdOf(s.defaultBackend));
}

void SaveDataFacade::InitGlobalData() {
    // The false turns key prefixes off, so "coins" is stored as plain "coins".
    State().globalData = std::make_shared<SaveDataGroup>("global", false, State().defaultBackend);
}
void SaveDataFacade::InitExternalGroups() { State().extGroups.clear(); }

void SaveDataFacade::InitOnLoad() {
    AppOpenCloseEvents::Add_pOnAppClose([] { Save(); });
    EnsureInitialised();
    CreateDebugMenu();
}

void SaveDataFacade::CreateDebugMenu() {
    State().debugMenu = std::make_shared<DebugMenu>();
    TavikDebugMenuManager::RegisterRootDebugMenu(State().debugMenu);
}

SaveDataGroup& SaveDataFacade::Global() {
    EnsureInitialised();
    return *State().globalData;
}

// Unlike the two accessors below, this one does not trigger the set-up and gives null until the
// load hook has run.
const std::shared_ptr<TavikDebugMenu>& SaveDataFacade::_pDebugMenu() { return State().debugMenu; }
const std::shared_ptr<SaveDataGroup>& SaveDataFacade::_pGlobalData() {
    EnsureInitialised();
    return State().globalData;
}
const std::vector<std::pair<std::string, std::shared_ptr<SaveDataGroup>>>& SaveDataFacade::_pExtGroups() {
    EnsureInitialised();
    return State().extGroups;
}

// ---- global group ----

bool SaveDataFacade::HasKey(std::string_view key) { return Global().HasKey(key); }
bool SaveDataFacade::GetBool(std::string_view key, bool defaultValue) { return Global().GetBool(key, defaultValue); }
int SaveDataFacade::GetInt(std::string_view key, int defaultValue) { return Global().GetInt(key, defaultValue); }
std::int64_t SaveDataFacade::GetLong(std::string_view key, std::int64_t defaultValue) {
    return Global().GetLong(key, defaultValue);
}
std::uint64_t SaveDataFacade::GetULong(std::string_view key, std::uint64_t defaultValue) {
    return Global().GetULong(key, defaultValue);
}
float SaveDataFacade::GetFloat(std::string_view key, float defaultValue) { return Global().GetFloat(key, defaultValue); }
double SaveDataFacade::GetDouble(std::string_view key, double defaultValue) { return Global().GetDouble(key, defaultValue); }
std::string SaveDataFacade::GetString(std::string_view key, std::string_view defaultValue) {
    return Global().GetString(key, defaultValue);
}
engine::DateTime SaveDataFacade::GetDateTime(std::string_view key, engine::DateTime defaultValue) {
    return Global().GetDateTime(key, defaultValue);
}
// The group checks the key on a write, so a key with ":" or ";" throws std::invalid_argument out
// of these setters.
void SaveDataFacade::SetBool(std::string_view key, bool value) { Global().SetBool(key, value); }
void SaveDataFacade::SetInt(std::string_view key, int value) { Global().SetInt(key, value); }
void SaveDataFacade::SetLong(std::string_view key, std::int64_t value) { Global().SetLong(key, value); }
void SaveDataFacade::SetULong(std::string_view key, std::uint64_t value) { Global().SetULong(key, value); }
void SaveDataFacade::SetFloat(std::string_view key, float value) { Global().SetFloat(key, value); }
void SaveDataFacade::SetDouble(std::string_view key, double value) { Global().SetDouble(key, value); }
void SaveDataFacade::SetString(std::string_view key, std::string_view value) { Global().SetString(key, value); }
void SaveDataFacade::SetDateTime(std::string_view key, engine::DateTime value) { Global().SetDateTime(key, value); }
void SaveDataFacade::DeleteKey(std::string_view key) { Global().DeleteKey(key); }
void SaveDataFacade::DeleteAll() { Global().DeleteAll(); }

void SaveDataFacade::Save() {
    // Runs before the copy, so a group created by a listener of the global event is still saved in
    // this pass. One created while the named groups save is not in the copy and waits for the next
    // Save.
    Global().Save();
    // Copy: a pre-save listener may create a group.
    auto groups = State().extGroups;
    for (const auto& [id, group] : groups) group->Save();
}

// The event belongs to the current global group object, so subscriptions go when the state is
// reset.
engine::Event<>& SaveDataFacade::_pOnPreSave() { return Global()._OnPreSave(); }

// ---- backends ----

const std::shared_ptr<ISaveDataBackend>& SaveDataFacade::_pDefaultBackend() { return State().defaultBackend; }

void SaveDataFacade::SetDefaultBackend(std::shared_ptr<ISaveDataBackend> backend) {
    // Logged before the move below, which leaves the parameter empty.
    Log::Info(std::string(LOG_TAG) + "SetDefaultBackend: " + IdOf(backend));
    // Deliberately no EnsureInitialised here: before the first access the call just stores the
    // backend, and the set-up then builds the global group on it.
    FacadeState& s = State();
    s.defaultBackend = std::move(backend);
    // Groups hold their backend; tell those made so far.
    if (s.globalData) s.globalData->_pDefaultBackend(s.defaultBackend);
    for (const auto& [id, group] : s.extGroups) group->_pDefaultBackend(s.defaultBackend);
}

void SaveDataFacade::SetBackend(std::shared_ptr<ISaveDataBackend> backend) {
    Log::Info(std::string(LOG_TAG) + "SetBackend: " + IdOf(backend));
    // Passing null puts the global group back on the default backend.
    Global()._pNonDefaultBackend(std::move(backend));
}

// ---- named groups ----

std::shared_ptr<SaveDataGroup> SaveDataFacade::FindExternalGroup(std::string_view groupID) {
    EnsureInitialised();
    for (const auto& [id, group] : State().extGroups) {
        if (id == groupID) return group;
    }
    return nullptr;
}

std::shared_ptr<ISaveDataGroup> SaveDataFacade::CreateSaveDataGroup(const std::string& groupID,
                                                                     std::shared_ptr<ISaveDataBackend> nonDefaultBackend) {
    Log::Info(std::string(LOG_TAG) + "CreateSaveDataGroup: " + groupID);
    // An existing group wins: the caller gets its handle and the backend passed in is ignored. The
    // lookup also runs the set-up, so the default backend is filled in by the time it is used
    // below.
    if (std::shared_ptr<SaveDataGroup> existing = FindExternalGroup(groupID)) {
        Log::Error(std::string(LOG_TAG) + "CreateSaveDataGroup: Group already exists:" + groupID);
        return existing->_pInterface();
    }
    // The true turns prefixes on: key "coins" in group "shop" is stored as "shop_coins".
    auto group = std::make_shared<SaveDataGroup>(groupID, true, State().defaultBackend, std::move(nonDefaultBackend));
    State().extGroups.emplace_back(groupID, group);
    return group->_pInterface();
}

std::shared_ptr<ISaveDataGroup> SaveDataFacade::FindOrCreateSaveDataGroup(const std::string& groupID,
                                                                           std::shared_ptr<ISaveDataBackend> nonDefaultBackend) {
    std::shared_ptr<SaveDataGroup> group = FindExternalGroup(groupID);
    if (!group) return CreateSaveDataGroup(groupID, std::move(nonDefaultBackend));
    // A null argument means no demand, so it matches whatever the group uses. Backends are
    // compared by pointer, and a mismatch is only logged; the group keeps the backend it has.
    if (nonDefaultBackend && nonDefaultBackend != group->_pNonDefaultBackend()) {
        Log::Error(std::string(LOG_TAG) + "FindOrCreateSaveDataGroup: Found group with wrong back-end");
    }
    return group->_pInterface();
}

void SaveDataFacade::DeleteSaveDataGroup(const std::string& groupID) {
    Log::Info(std::string(LOG_TAG) + "DeleteSaveDataGroup: " + groupID);
    // This shared pointer keeps the group alive after its entry is erased, so it can still be
    // marked below.
    std::shared_ptr<SaveDataGroup> group = FindExternalGroup(groupID);
    if (!group) return;
    // Values under a debug lock stay in the store, and a later group with the same id can pick
    // them up again.
    group->DeleteAll();
    auto& groups = State().extGroups;
    groups.erase(std::remove_if(groups.begin(), groups.end(), [&](const auto& entry) { return entry.first == groupID; }),
                 groups.end());
    group->_pIsDeleted(true);
}

// ---- debug page ----

SaveDataFacade::DebugMenu::DebugMenu() : TavikDebugMenu("SAVE DATA FACADE") {}

void SaveDataFacade::DebugMenu::OnPreShow() {
    TavikDebugMenu::OnPreShow();
    // Without this, each show would add a second set of buttons to the old ones.
    RemoveAllButtons();
    CreateGroupMenus();
}

void SaveDataFacade::DebugMenu::CreateGroupMenus() {
    AddButton(std::make_shared<TavikDebugMenuButton>(*this, _pGlobalData()->CreateDebugMenu()));
    // Pages are made anew at each show, so groups created or deleted since the last one are
    // reflected.
    for (const auto& [id, group] : _pExtGroups()) {
        AddButton(std::make_shared<TavikDebugMenuButton>(*this, group->CreateDebugMenu()));
    }
}

}  // namespace TavikEngine::SaveData

/*
 * Keeps the economy in static state: start-up loads the balances and the level table, operations
 * change the values, and events without arguments tell listeners to read them again. Experience
 * drives the rest: AddXP climbs through LevelUp, which pays a reward through AddMoney, and
 * UpdateCapLimits then looks up the crowd cap and the next requirement. Those lookups go through
 * Cell, which answers 0 for what it cannot find, so without a table experience still adds up but
 * no level is gained.
 */
#include "game/world/CurrencyController.h"

#include <stdexcept>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/base/Statics.h"
#include "framework/TavikScriptableObjectReference.h"
#include "game/world/GameData.h"
#include "game/world/GlobalDefines.h"
#include "game/world/Tutorial.h"
#include "services/HapticManager.h"
#include "services/SaveDataFacade.h"

using TavikEngine::SaveData::SaveDataFacade;

using TavikEngine::eHapticType;
using TavikEngine::HapticManager;

ISLE_REGISTER_TYPE(CurrencyController, "CurrencyController") { type.Base<InitialisationObject>(); }

namespace {
engine::EventToken s_saveToken = 0;

// Values and subscriptions are static and outlive the component, so one reset empties both.
// Zeroing the token with them lets the next startInitialising subscribe Save again.
const bool s_registered = engine::Statics::Register([] {
    CurrencyController::_money = 0.0;
    CurrencyController::_gems = 0.0;
    CurrencyController::_starLevel = 0;
    CurrencyController::_currentXPProgress = 0;
    CurrencyController::_nextXPProgress = 0;
    CurrencyController::_currentMobling = 0;
    CurrencyController::_capMobling = 0;
    CurrencyController::_levelData.clear();
    for (engine::Event<>* e : {&CurrencyController::_OnCurrencyValueChanged, &CurrencyController::_OnUpdateXPBar,
                               &CurrencyController::_OnStarLevelChanged, &CurrencyController::_OnCurrentProgressChanged,
                               &CurrencyController::_OnCurrentMoblingChanged, &CurrencyController::_OnMoblingCap,
                               &CurrencyController::_OnMoblingCapChanged, &CurrencyController::_OnNoMoney,
                               &CurrencyController::_OnFinishedAddingXP, &CurrencyController::_OnFinishedAddingMoney,
                               &CurrencyController::_OnLevelUp}) {
        e->Clear();
    }
    s_saveToken = 0;
});

int RowCount() { return static_cast<int>(CurrencyController::_levelData.size()); }
}  // namespace

void CurrencyController::startInitialising() {
    InitialisationObject::startInitialising();
    _currentState = InitialisationState::INITIALISING;
    // One subscription per run: a second scene start would only write the same values twice.
    if (s_saveToken == 0) s_saveToken = SaveDataFacade::_pOnPreSave().Add([] { Save(); });
    Load();
    _currentState = InitialisationState::FINISHED;
}

void CurrencyController::Update() { _OnUpdateXPBar.Invoke(); }

void CurrencyController::Load() {
    const GameData* gameData = TavikScriptableObjectReference::GetScriptableObject<GameData>();
    _money = SaveDataFacade::GetDouble(GlobalDefines::SAVE_KEY_CURR_MONEY, gameData != nullptr ? gameData->_startMoney : 0.0);
    _gems = SaveDataFacade::GetDouble(GlobalDefines::SAVE_KEY_CURR_GEMS, gameData != nullptr ? gameData->_startGems : 0.0);
    _starLevel = SaveDataFacade::GetInt(GlobalDefines::SAVE_KEY_LEVEL, 1);
    _currentXPProgress = SaveDataFacade::GetInt(GlobalDefines::SAVE_KEY_XP, 0);
    try {
        _levelData = CSVReader::Read("CSV/xpLevels");
    } catch (const std::runtime_error&) {
        // The reader has named the missing table; play goes on at level 1 without level-ups.
        _levelData.clear();
    }
    for (const CSVReader::Row& row : _levelData) {
        auto text = [&row](const char* column) {
            auto it = row.find(column);
            return it != row.end() ? CSVReader::ToText(it->second) : std::string();
        };
        engine::Log::Info("Level " + text("Lvl") + " XP " + text("XP required") + " Stick Cap " + text("Mobling crowd size") +
                          " Cash " + text("Money reward"));
    }
    // A saved level outside the table, such as 12 with 10 rows, skips the refresh, and both caps
    // keep the values they had.
    if (!_levelData.empty() && _starLevel >= 1 && _starLevel <= RowCount()) UpdateCapLimits();
    _OnCurrentProgressChanged.Invoke();
    _OnUpdateXPBar.Invoke();
}

void CurrencyController::Save() {
    SaveDataFacade::SetDouble(GlobalDefines::SAVE_KEY_CURR_MONEY, _money);
    SaveDataFacade::SetDouble(GlobalDefines::SAVE_KEY_CURR_GEMS, _gems);
    SaveDataFacade::SetInt(GlobalDefines::SAVE_KEY_XP, _currentXPProgress);
    SaveDataFacade::SetInt(GlobalDefines::SAVE_KEY_LEVEL, _starLevel);
}

// Changes memory only. The four saved values are set before the first event goes out, so a
// listener does not read a mix of old and new; the crowd count is left as it is.
void CurrencyController::ResetToStartValues() {
    const GameData* gameData = TavikScriptableObjectReference::GetScriptableObject<GameData>();
    _money = gameData != nullptr ? gameData->_startMoney : 0.0;
    _gems = gameData != nullptr ? gameData->_startGems : 0.0;
    _starLevel = 1;
    _currentXPProgress = 0;
    if (!_levelData.empty()) UpdateCapLimits();
    _OnCurrencyValueChanged.Invoke();
    _OnStarLevelChanged.Invoke();
    _OnCurrentProgressChanged.Invoke();
}

void CurrencyController::AddMoney(double amount) {
    HapticManager::DoHaptic(eHapticType::LIGHT_IMPACT);
    engine::Log::Info("ADD MONEY:" + engine::Format::ToString(amount));
    _money += amount;
    _OnCurrencyValueChanged.Invoke();
}

void CurrencyController::DeductMoney(double amount) {
    if (amount > 0.0) {
        _money -= amount;
        _OnCurrencyValueChanged.Invoke();
    } else {
        _OnNoMoney.Invoke();
    }
}

void CurrencyController::AddGems(double amount) {
    _gems += amount;
    _OnCurrencyValueChanged.Invoke();
}

void CurrencyController::DeductGems(double amount) {
    _gems -= amount;
    _OnCurrencyValueChanged.Invoke();
}

void CurrencyController::AddXP(int amount) {
    Tutorial::ADD_XP_EVENT = true;
    HapticManager::DoHaptic(eHapticType::LIGHT_IMPACT);
    engine::Log::Info("ADD XP:" + engine::Format::ToString(amount));
    _currentXPProgress += amount;
    if (!_levelData.empty()) {
        // Take 3 rows, the second and third asking for 100 and 150. From level 1 with no progress,
        // 260 points reach level 2 with 160 left, then level 3 with 10 left; there the requirement
        // reads 0 and LevelUp refuses.
        int requirement = GetXPForLevel(_starLevel);
        int climbed = 0;
        // The counter ends the climb after one pass over the table even when rows ask for 0.
        while (_currentXPProgress >= requirement) {
            // The cost is subtracted only after LevelUp agrees, so at the highest level the
            // experience stays and goes on adding up.
            if (!LevelUp()) break;
            _currentXPProgress -= requirement;
            if (++climbed >= RowCount()) break;
            requirement = GetXPForLevel(_starLevel);
        }
    }
    UpdateCapLimits();
    _OnCurrentProgressChanged.Invoke();
}

bool CurrencyController::LevelUp() {
    if (_starLevel >= RowCount()) return false;
    // Paid before the level changes, because the reward belongs to the level being left: going
    // from 1 to 2 pays the amount in row 0.
    AddMoney(GetCashRewardAmountForLevel(_starLevel));
    _starLevel += 1;
    _OnStarLevelChanged.Invoke();
    HapticManager::DoHaptic(eHapticType::LIGHT_IMPACT);
    SaveDataFacade::SetInt(GlobalDefines::SAVE_KEY_LEVEL, _starLevel);
    _OnMoblingCapChanged.Invoke();
    _OnLevelUp.Invoke();
    return true;
}

void CurrencyController::CoinAddingComplete() { _OnFinishedAddingMoney.Invoke(); }

void CurrencyController::XPAddingComplete() { _OnFinishedAddingXP.Invoke(); }

// Gives 0 for a row out of range, an absent column, or a cell that holds neither an int nor a
// float. A float is cut towards zero, so 12.9 gives 12.
int CurrencyController::Cell(int row, const char* column) {
    if (row < 0 || row >= RowCount()) return 0;
    const CSVReader::Row& cells = _levelData[static_cast<std::size_t>(row)];
    auto it = cells.find(column);
    if (it == cells.end()) return 0;
    if (const int* whole = std::get_if<int>(&it->second)) return *whole;
    if (const float* real = std::get_if<float>(&it->second)) return static_cast<int>(*real);
    return 0;
}

// There is no - 1 here, unlike in the two lookups below: level 3 reads row 3, which describes
// level 4, the one to be reached. The highest level has no such row and gives 0.
int CurrencyController::GetXPForLevel(int level) { return level >= RowCount() ? 0 : Cell(level, "XP required"); }

int CurrencyController::GetStickMenCapForLevel(int level) { return Cell(level - 1, "Mobling crowd size"); }

int CurrencyController::GetCashRewardAmountForLevel(int level) { return Cell(level - 1, "Money reward"); }

void CurrencyController::SetMoblingCapLevel(int cap) {
    _capMobling = cap;
    _OnCurrentMoblingChanged.Invoke();
}

void CurrencyController::SetProgressCapLevel(int cap) {
    // The highest level looks up a requirement of 0. Dropping it keeps the last positive
    // requirement in place, and no event is raised.
    if (cap <= 0) return;
    _nextXPProgress = cap;
    _OnCurrentProgressChanged.Invoke();
}

void CurrencyController::UpdateCapLimits() {
    const int cap = GetStickMenCapForLevel(_starLevel);
    const int next = GetXPForLevel(_starLevel);
    engine::Log::Info("UpdateCapLimits: XP:" + std::to_string(next) + " mobLing:" + std::to_string(cap));
    SetMoblingCapLevel(cap);
    SetProgressCapLevel(next);
}

// Counts the newcomer even when the cap is full. With a cap of 5, going from 4 to 5 raises both
// events and returns true; going from 5 to 6 raises only _OnMoblingCap and returns false.
bool CurrencyController::AddMobling() {
    _currentMobling += 1;
    bool withinCap = false;
    if (_capMobling >= _currentMobling) {
        _OnCurrentMoblingChanged.Invoke();
        withinCap = true;
    }
    if (_currentMobling >= _capMobling) _OnMoblingCap.Invoke();
    return withinCap;
}

void CurrencyController::RemoveMobling() {
    _currentMobling -= 1;
    // A removal at 0 is undone and raises no event, so the count does not stay negative.
    if (_currentMobling < 0) {
        _currentMobling = 0;
        return;
    }
    _OnCurrentMoblingChanged.Invoke();
}

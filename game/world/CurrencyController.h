#pragma once
// The game's economy: money, gems, star level and experience, and the crowd counter with a
// cap per level. All state and operations are static; the component loads it as a start-up
// job and raises the experience-bar event every frame. Money, gems and experience reach the
// save store only in the save facade's pre-save event; the level also at every level-up.

#include <vector>

#include "engine/core/Event.h"
#include "framework/CSVReader.h"
#include "framework/InitialisationObject.h"

class CurrencyController : public InitialisationObject {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[CurrencyController] ";

    static inline double _money = 0.0;             ///< No floor, no cap.
    static inline double _gems = 0.0;              ///< No floor, no cap.
    static inline int _starLevel = 0;              ///< Counted from 1 once loaded; at most the table's row count.
    static inline int _currentXPProgress = 0;      ///< Experience within the current level.
    static inline int _nextXPProgress = 0;         ///< Experience needed to leave the current level.
    static inline int _currentMobling = 0;         ///< Crowd count.
    static inline int _capMobling = 0;             ///< Crowd cap of the current level.
    static inline std::vector<CSVReader::Row> _levelData;  ///< The level table, row k = level k + 1.

    static inline engine::Event<> _OnCurrencyValueChanged;
    static inline engine::Event<> _OnUpdateXPBar;
    static inline engine::Event<> _OnStarLevelChanged;
    static inline engine::Event<> _OnCurrentProgressChanged;
    static inline engine::Event<> _OnCurrentMoblingChanged;
    static inline engine::Event<> _OnMoblingCap;
    static inline engine::Event<> _OnMoblingCapChanged;
    static inline engine::Event<> _OnNoMoney;
    static inline engine::Event<> _OnFinishedAddingXP;
    static inline engine::Event<> _OnFinishedAddingMoney;
    static inline engine::Event<> _OnLevelUp;

    [[nodiscard]] static double _pMoney() { return _money; }
    [[nodiscard]] static double _pGems() { return _gems; }
    [[nodiscard]] static int _pStarLevel() { return _starLevel; }
    [[nodiscard]] static int _pCurrentProgress() { return _currentXPProgress; }
    [[nodiscard]] static int _pNextProgress() { return _nextXPProgress; }
    [[nodiscard]] static int _pCurrentMobling() { return _currentMobling; }
    [[nodiscard]] static int _pCapMobling() { return _capMobling; }
    [[nodiscard]] static int GetLevel() { return _starLevel; }

    /// Adds money (no sign check), with a light pulse and a log line.
    static void AddMoney(double amount);
    /// Takes a positive amount; 0 or less changes nothing and raises _OnNoMoney. Callers check
    /// that the money suffices.
    static void DeductMoney(double amount);
    static void AddGems(double amount);
    static void DeductGems(double amount);
    /// Adds experience and climbs as many levels as it pays for, at most the table's row count.
    static void AddXP(int amount);
    /// Leaves the current level for the next, paying its reward; false at the highest level.
    static bool LevelUp();
    static void CoinAddingComplete();
    static void XPAddingComplete();
    /// "XP required" of row `level`; 0 at or past the last row.
    [[nodiscard]] static int GetXPForLevel(int level);
    /// "Mobling crowd size" of row `level` - 1. [Limit: 1..row count, else 0]
    [[nodiscard]] static int GetStickMenCapForLevel(int level);
    /// "Money reward" of row `level` - 1. [Limit: 1..row count, else 0]
    [[nodiscard]] static int GetCashRewardAmountForLevel(int level);
    static void SetMoblingCapLevel(int cap);
    /// Ignored for 0 or less.
    static void SetProgressCapLevel(int cap);
    static bool AddMobling();
    static void RemoveMobling();

    /// Puts money, gems, level and experience back to a new game's values, for clearing the
    /// save: the next pre-save then writes nothing of the old economy back.
    static void ResetToStartValues();

protected:
    void startInitialising() override;
    void Update() override;

private:
    static void Load();
    static void UpdateCapLimits();
    static void Save();
    static int Cell(int row, const char* column);
};

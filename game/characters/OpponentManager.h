#pragma once
// The paint match's director: owns the rivals, the intro countdown ("VS", 3, 2, 1, "PAINT!"),
// the match clock, the result with its coin payout, the reset for the next island, and the
// match flags the character, the joystick, the tinting and the helicopters read.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class TextLabel;
class Transform;
}  // namespace engine
namespace TavikEngine {
class ReactBounce;
class ReactGrow;
}  // namespace TavikEngine

class ColorChangingMesh;
class Opponent;

class OpponentManager : public engine::Behaviour {
public:
    /// The rivals of this island have been placed (set by the landing helicopter).
    static bool OPPONENTS_ADDED;
    /// The match's intro countdown runs; the stand-alone joystick holds the character still.
    static bool MATCH_COUNTDOWN_IN_PROGRESS;
    /// The match is over and the players go back; the character takes no joystick movement.
    /// Only the start of a match clears it.
    static bool PLAYERS_RETURN_TO_HUB;
    /// The result has been dismissed (or a player boarded for the island).
    static bool WIN_SEQUENCE_FINISHED;
    /// The clock runs.
    static bool MATCH_STARTED;
    /// Seconds the clock runs for.
    static constexpr int MATCH_LENGTH = 20;
    /// Number of rival templates, set when the manager starts.
    static int MAX_OPPONENTS;
    /// The manager that started first; cleared when it goes.
    static engine::Ref<OpponentManager> _instance;

    /// Rival `index` labelled with its name, or null (logged) when there is no such rival.
    [[nodiscard]] static Opponent* GetOpponent(int index, bool init = false);
    /// Remembers a painted object once.
    static void AddObjChangedColor(ColorChangingMesh* obj);
    /// Starts the intro; the countdown stands still for `startHoldSec` while "VS" shows.
    static void StartMatchCountdown(int countdown = 4, float startHoldSec = 0.0f);
    [[nodiscard]] static float GetMatchTime();
    /// Puts the crown 2.5 units above `targetTrans` and parents it there.
    static void SetCrownTargetTransform(engine::Transform* targetTrans);
    static void StartMatch();
    /// The Continue buttons: ends the celebration.
    static void EndMatch();
    /// Back at the hub: hides the rivals and paint bars and greys every painted object.
    static void ClearLastIslandforNewMatch();
    static void CoinExplode(double gold);

    void ShowResult();
    engine::Routine PulseCountdown(int secondsLeft, bool start = false, float startDelaySec = 0.0f);
    engine::Routine PulseMatchCountdown(int secondsLeft);

    // --- Scene data ---
    std::vector<engine::Ref<engine::Template>> _opponentPrefabs;
    engine::Ref<engine::TextLabel> _matchIntroCountdownText;
    engine::Ref<engine::TextLabel> _countdownText;
    engine::Ref<engine::SceneObject> _paintGameLight;
    engine::Ref<TavikEngine::ReactBounce> _reactBounce;
    engine::Ref<TavikEngine::ReactGrow> _reactGrow;
    engine::Ref<TavikEngine::ReactBounce> _timeLeftReactBounce;
    /// The clock display.
    engine::Ref<engine::SceneObject> _gameMatchTimer;
    engine::Ref<engine::Template> _coinExplosionPrefab;
    engine::Ref<engine::SceneObject> _crownObj;
    /// The rival names, one a line.
    std::string _names;

    // --- State ---
    std::vector<engine::Ref<Opponent>> _opponents;
    bool _matchStarted = false;
    float _matchTime = 0.0f;
    float _matchCountdown = 0.0f;
    int _prevMatchCountdownSec = 0;
    int _prevMatchTimeSec = -1;
    std::vector<engine::Ref<ColorChangingMesh>> _objsToClearColor;
    std::vector<std::string> _listOfnames;
    bool _countdownPaused = false;
    engine::Ref<engine::ParticleSystem> _confettiFX;

    /// Splits the names text at line feeds; a carriage return stays part of a name and
    /// empty lines are names too.
    [[nodiscard]] static std::vector<std::string> SplitNames(const std::string& text);
    /// Name `index` of the shuffled list, or a numbered stand-in when the list runs short.
    [[nodiscard]] std::string NameFor(int index) const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShuffleNames();
    void SetIntroAlpha(float alpha);
    void SetClockVisible(bool visible);
};

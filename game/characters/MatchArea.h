#pragma once
// The club's stage: two seats that the character throws guests onto. When both hold a seated
// guest the pair talks under the matching freeze, then falls in love or rejects each other.
// The stage decides the outcome, picks the pair's dance style and response, and owns the
// static flags and the event through which the rest of the club follows a match.

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Image;
class NavMeshObstacle;
class SceneObject;
class Template;
}  // namespace engine

namespace TavikEngine {
class FadeMaterial;
class HeartDialFill;
}  // namespace TavikEngine

class DatingAI;
class Seat;

/// Response of a stage pair once the talk ends. BridleCarry, Seductive and RunAway are never chosen.
enum class MatchResponseType {
    NULL_RESPONSE = 0, ShyKiss = 1, PassionateKiss = 2, BridleCarry = 3, Seductive = 4, Vom = 5, RunAway = 6,
    Begging = 7, Fart = 8
};

class MatchArea : public engine::Behaviour {
public:
    enum class EAnimationDanceType { DEFAULT = 0, COOL = 1, SILLY_MALE = 2, SILLY_FEMALE = 3, QUIRKY = 4, TWERK = 5 };

    /// A uniform draw in [0, 1); the stage and the choreography rules take every draw from one.
    using RandomSource = std::function<float()>;

    static constexpr float _interestTimeMin = 2.75f;
    static constexpr float _interestTimeMax = 4.0f;
    /// Talk length of a stage pair. [Units: s]
    static constexpr float MATCH_TIME = 3.82f;
    static constexpr float INCOMPATIBLE_LEAVE_SEAT_TIME = 29.0f;
    /// Chance that a rule takes its first branch.
    static constexpr float CHOICE_FRAC = 0.618f;

    /// A stage pair is talking, reacting or has not yet left; the character stands still.
    static bool MATCHING_IN_PROGRESS;
    /// The spotlight may fill while matching.
    static bool ENABLE_SPOTLIGHT;
    /// The next decided pair is a love match.
    static bool FORCE_MATCH;
    /// Random misses since the counter last reached 3.
    static int INCORRECT_MATCH_COUNT;
    /// Raised when a stage pair's talk ends.
    static engine::Event<> _OnMatch;

    // --- Seats ---
    /// Seat A when it has no occupant, else seat B when it has none, else null.
    [[nodiscard]] Seat* GetEmptySeat() const;
    /// True when neither stage seat holds a guest.
    [[nodiscard]] bool BothSeatsEmpty() const;
    [[nodiscard]] bool BothSeatsOccupied() const;
    /// Both seats hold a guest and both guests have sat down.
    [[nodiscard]] bool BothSeatsSeated() const;

    // --- Outcome ---
    /// Decides the current pair's outcome once; true only on the call that decided.
    bool SetupVenueMatchChance();
    /// The next thrown guest decides a new outcome.
    void ResetMatchArea() { _matchConfigured = false; }
    [[nodiscard]] bool _pIsAMatch() const { return _isMatch; }
    [[nodiscard]] bool _pStageBlocked() const;
    void SetStageBlocked(bool blocked);
    /// A uniform draw from the stage's source (the shared stream unless a test set one).
    [[nodiscard]] float Draw() const;

    // --- Choreography rules (every draw from `random`) ---
    /// Style chosen by the first guest thrown onto an empty stage.
    [[nodiscard]] static EAnimationDanceType ChooseFirstStyle(bool isMale, bool isDemon, bool isMatch,
                                                              const RandomSource& random);
    /// The style as the second guest of the pair moves it on.
    [[nodiscard]] static EAnimationDanceType MoveOnStyle(EAnimationDanceType current, bool isMale, bool isMatch,
                                                         const RandomSource& random);
    [[nodiscard]] static MatchResponseType ChooseResponse(bool isMatch, const RandomSource& random);
    /// The response's (left, right) animator flags; false for a response without an entry.
    [[nodiscard]] static bool GetMatchAnimParams(MatchResponseType response, std::string& leftFlag,
                                                 std::string& rightFlag);
    /// The one flag a guest of the pair raises; `v` is that guest's own draw (used by ShyKiss).
    [[nodiscard]] static std::string ResponseFlag(MatchResponseType response, bool leftPerson, bool isMale,
                                                  bool isDemon, float v);
    [[nodiscard]] static const char* StyleName(EAnimationDanceType style);

    // --- Rewards and the pair's exit ---
    /// Stores the value and bursts it after `delay` seconds.
    void CoinExplode(double coins, float delay = 0.0625f);
    void DelayedCoinExplode();
    /// Each guest of the pair that still exists leaves the club, A first.
    void NaturalMatchedCoupleLeave();
    /// Fades the highlight ring in or out.
    void SetHighlighted(bool visible = true);

    // --- Operations on interests that the club does not use ---
    [[nodiscard]] bool SeatedCoupleMatched() const;
    [[nodiscard]] DatingAI* GetCompatiblePartner(const DatingAI& potentialMatch) const;
    void ShowInterests();
    void HideInterests() {}
    [[nodiscard]] DatingAI* GetTargetSeatedPartner() const;

    // --- Scene data ---
    engine::Ref<Seat> _matchPointA;
    engine::Ref<Seat> _matchPointB;
    engine::Ref<TavikEngine::HeartDialFill> _selectionHeart;
    engine::Ref<TavikEngine::FadeMaterial> _highlightRing;
    engine::Ref<engine::Template> _coinExplosionPreFab;
    engine::Ref<engine::SceneObject> _coinExplosionPoint;
    engine::Ref<engine::Image> _spotLightFill;
    engine::Ref<engine::NavMeshObstacle> _stageBlocker;
    /// Camera target for the stage; framed while a pair is matched.
    engine::Ref<engine::Transform> _camTargetTransform;

    // --- State ---
    float _showInterestCountdown = 0.0f;
    float _selectedCountDown = 0.0f;
    bool _selectedCouple = false;
    bool _focused = false;
    float _seatedMatchTalkLength = 0.0f;
    engine::Ref<DatingAI> _naturalMatchedPersonA;
    engine::Ref<DatingAI> _naturalMatchedPersonB;
    bool _prevMatchingState = false;
    float _targetSpotlightFillAmount = 0.0f;
    float spotlightFillVel = 0.0f;
    bool _matchConfigured = false;
    bool _isMatch = false;
    float _venueMatchFrac = 0.5f;
    double _coinsToExplode = 0.0;
    /// Where the draws come from; empty means the engine's shared stream.
    RandomSource _random;

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateSeatedMatch(float deltaTime);
    void UpdateMatchAreaVisual(float deltaTime);
};

#pragma once
// A couple point of the club: two seats where guests sit and talk. Every 3 s a seated pair
// raises its talk flags; now and then a dance-floor guest gets up to find another seat. The
// object carries a trigger tagged "CouplingPoint" where the character highlights it.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Template;
}  // namespace engine
namespace TavikEngine {
class FadeMaterial;
class HeartDialFill;
}  // namespace TavikEngine

class DatingAI;
class Seat;

class Couple : public engine::Behaviour {
public:
    /// Bounds of the get-up check countdown draw. [Units: s]
    static constexpr float _interestTimeMin = 2.75f;
    static constexpr float _interestTimeMax = 4.0f;
    /// Length of one talk cycle. [Units: s]
    static constexpr float NATURAL_MATCH_TIME = 3.0f;
    /// Occupancy since the last get-up before a dance-floor guest may get up. [Units: s]
    static constexpr float INCOMPATIBLE_LEAVE_SEAT_TIME = 29.0f;
    /// Rate the selection dial's countdown falls. [Units: 1/s]
    static constexpr float SELECTION_RATE = 1.182f;

    /// The couple points of the loaded scenes in hierarchy order. Guests ask for them at every
    /// seat search; the engine's search by class answers from its class lists, so this costs
    /// the few couple points rather than a walk of the scenes.
    [[nodiscard]] static std::vector<Couple*> FindAll(bool includeInactive = false);

    // --- Seats ---
    /// Seat A when free, else seat B when free, else null.
    [[nodiscard]] Seat* GetEmptySeat() const;
    [[nodiscard]] bool BothSeatsEmpty() const;
    [[nodiscard]] bool BothSeatsOccupied() const;
    /// Both seats occupied and both occupants have reached their seat.
    [[nodiscard]] bool BothSeatsSeated() const;
    /// Both seated and of equal interest.
    [[nodiscard]] bool SeatedCoupleMatched() const;
    /// The occupant of A, else of B, whose interest equals the candidate's; occupants need not be seated.
    [[nodiscard]] DatingAI* GetCompatiblePartner(const DatingAI& potentialMatch) const;
    /// The occupant the character faces most, logging each seat's score.
    [[nodiscard]] DatingAI* GetTargetSeatedPartner() const;

    // --- Highlight and selection dial ---
    /// Focus on or off; on shows the dial 0.125 s later, off hides it.
    void SetHighlighted(bool visible = true);
    /// Cancels a pending show, hides the dial and resets the selection.
    void HideBar();
    /// Starts the dial when it neither runs nor has finished.
    void ShowHeartDialFill();
    void SetPlayerFocus(bool focused = true) { _focused = focused; }
    [[nodiscard]] bool PlayerFocus() const { return _focused; }
    [[nodiscard]] bool IsChosen() const { return _selectedCouple; }
    void ResetChosen() { _selectedCouple = true; }
    [[nodiscard]] bool BeingSelected() const { return _selectedCountDown > 0.0f; }

    // --- Older matching flow ---
    /// Bursts `COINS` coins from the burst point at once.
    void CoinExplode(double COINS);
    /// The remembered occupants leave the club.
    void NaturalMatchedCoupleLeave();
    /// Interests are not shown in this version; both only look at the occupants.
    void ShowInterests() {}
    void HideInterests() {}

    // --- Scene data ---
    engine::Ref<Seat> _seatA;
    engine::Ref<Seat> _seatB;
    engine::Ref<TavikEngine::HeartDialFill> _selectionHeart;
    engine::Ref<TavikEngine::FadeMaterial> _highlightRing;
    engine::Ref<engine::Template> _coinExplosionPreFab;
    engine::Ref<engine::SceneObject> _coinExplosionPoint;

    // --- State ---
    /// Countdown to the next get-up check. [Units: s]
    float _showInterestCountdown = 0.0f;
    float _selectedCountDown = 0.0f;
    bool _selectedCouple = false;
    /// The character is at this couple point; its guests keep their interest shown.
    bool _focused = false;
    /// Time into the current talk cycle. [Units: s]
    float _seatedMatchTalkLength = 0.0f;
    /// Time the point has been occupied since a guest last got up. [Units: s]
    float _lastPersonLeaveTime = 0.0f;
    engine::Ref<DatingAI> _naturalMatchedPersonA;
    engine::Ref<DatingAI> _naturalMatchedPersonB;

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateTalkCycle(float deltaTime);
    void UpdateSelectionDial(float deltaTime);
    void UpdateGetUpCheck(float deltaTime);
    void GetUpCheck();
};

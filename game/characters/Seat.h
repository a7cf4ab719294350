#pragma once
// One seat of a couple point or of the stage. The seat object's tag says whether a guest holds
// it ("SeatTaken") or not ("SeatEmpty"); the character grabs only from taken seats. A child
// named "Seat" is the spot VIP and bar guests hop into.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Couple;
class DatingAI;
class MatchArea;

class Seat : public engine::Behaviour {
public:
    /// The occupant: set when a guest claims the seat, cleared when it leaves or is grabbed.
    engine::Ref<DatingAI> _AI;
    /// The couple point of the seat, or null on the stage (scene data).
    engine::Ref<Couple> _parentCoupleArea;
    /// The stage of the seat, or null on a couple point (scene data).
    engine::Ref<MatchArea> _parentMatchArea;
};

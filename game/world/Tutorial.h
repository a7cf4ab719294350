#pragma once
// The tutorial flags, the one tile and seat the tutorial allows, and its markers. Started in
// a scene it marks the tutorial complete and removes itself; without one, COMPLETE stays
// false and nothing can be bought. The step routine that walks a new player to the first tile
// is kept working, though the game never runs it.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine { class SceneObject; class Transform; }
class LevelChunk;
class Seat;

class Tutorial : public engine::Behaviour {
public:
    static inline bool ADD_XP_EVENT = false;
    static inline bool ARRIVED_AT_ISLAND_ARROW = false;
    static inline bool COMPLETE = false;
    static inline bool DROP_SCRAP = true;
    static inline bool ASSIGNED_TO_NET = false;
    static inline bool INTRO_FINISHED = false;

    /// The first tutorial created; kept even after it removed itself.
    static inline engine::Ref<Tutorial> _instance;

    std::vector<engine::Ref<engine::SceneObject>> _hiddenPanels;
    engine::Ref<LevelChunk> _unlockChunk01;
    engine::Ref<LevelChunk> _unlockChunk02, _unlockChunk03, _unlockChunk04;
    engine::Ref<LevelChunk> _currentUnlockChunk;  ///< The one tile buyable while COMPLETE is false.
    engine::Ref<Seat> _grabSeat01;
    engine::Ref<Seat> _currentSeatToGrab;  ///< The one seat grabbable while COMPLETE is false.
    engine::Ref<engine::SceneObject> _startScrapItemArrow;
    engine::Ref<engine::SceneObject> _firstSeat, _islandArrow, _firstCouple, _firstGold, _unlockArrow01;
    engine::Ref<engine::SceneObject> _unlockArrow02, _unlockArrow03, _levelUpSnakeArrow, _levelUpSnakeArrow02, _heliPad,
        _homeHeliPad, _shop;
    engine::Ref<LevelChunk> _snakeChunk1, _snakeChunk2;
    engine::Ref<engine::SceneObject> _zombieChaseGroupIntro;
    engine::Vector3 _initalPos;
    engine::Vector3 _levelUpSnakeArrowStartPos;
    bool _islandArrowReady = false;

    /// The tile the tutorial allows; null without a tutorial.
    [[nodiscard]] static LevelChunk* GetCurrentUnlockChunk();
    /// The seat the tutorial allows; null without a tutorial.
    [[nodiscard]] static Seat* GetCurrentGrabSeat();
    /// Makes the island arrow a child of `parentTransform` at world `pos`.
    static void SetIslandArrowPos(const engine::Vector3& pos, engine::Transform* parentTransform);
    /// Shows or hides every object of `_hiddenPanels`.
    void ShowAll(bool show = true);
    /// Movement, first grab, first throw, first coins, first tile; stores "tutorialComplete"
    /// and sets COMPLETE once `_unlockChunk01` opens. Each wait checks once a frame.
    engine::Routine TutorialSteps();

protected:
    void Awake() override;
    void Start() override;
};

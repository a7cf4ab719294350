#pragma once
// Moves its object along a SimplePath at a set speed, turning it towards its direction of
// travel, once, in a loop or back and forth.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/SimplePath.h"

class SimpleTraverser : public engine::Behaviour {
public:
    /// What happens at an end of the path.
    enum class PlaybackMode {
        Manual = 0,        ///< Stay at the end, still playing.
        Single = 1,        ///< Stop at the end.
        Reverse = 2,       ///< Start at the end (runs back only with `reverse` set).
        Loop = 3,          ///< Jump back to the start.
        PingPong = 4,      ///< Stop and turn round: each Play runs one leg.
        PingPongLoop = 5,  ///< Turn round and go on.
    };

    PlaybackMode mode = PlaybackMode::Single;
    engine::Ref<SimplePath> path;
    /// Current segment and distance travelled within it.
    int pathIndex = 0;
    float pathDist = 0.0f;
    /// Units per second along the path.
    float speed = 1.0f;
    /// Turning rate towards the direction of travel, as an interpolation factor per second.
    /// [Usual: 0, never turns]
    float rotationSpeed = 0.0f;
    /// Start playing when the object is created.
    bool autoPlay = false;
    /// Called every time an end is reached (every frame while playing at an end).
    std::function<void()> onComplete;
    bool isPlaying = false;
    /// Moving towards the start.
    bool reverse = false;

    void Play() { isPlaying = true; }
    void Stop() { isPlaying = false; }
    /// To the start of the path.
    void WarpToStart();
    /// To the end of the last segment.
    void WarpToEnd();
    /// One frame of movement.
    void Traverse();

protected:
    void Awake() override;
    void Update() override;
};

#pragma once
// A polyline of waypoints placed relative to its object's world position (not rotated or
// scaled by it), with cached segment directions and lengths. Segment 0 runs from the object
// itself to the first waypoint, segment i from waypoint i - 1 to waypoint i.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class SimplePath : public engine::Behaviour {
public:
    /// Where a walk along the path ended up.
    struct TraverseResult {
        bool ended = false;       ///< Ran off either end of the path.
        int segment = 0;          ///< The segment reached.
        float distance = 0.0f;    ///< Distance within that segment.
        engine::Vector3 position; ///< World position.
    };

    /// Waypoints as offsets from the object's world position.
    std::vector<engine::Vector3> path;
    /// Unit direction of each segment; valid after UpdateData.
    std::vector<engine::Vector3> directions;
    /// Length of each segment; valid after UpdateData.
    std::vector<float> distances;

    /// Rebuilds `directions` and `distances` from the waypoints.
    void UpdateData();
    engine::Vector3 GetDirection(int index) const;
    float GetDistance(int index) const;
    /// The sum of `distances`.
    float GetTotalDistance() const;
    /// The point `dist` along the path from the start of segment `index` (negative walks back).
    /// Strictly past either end gives the end, with `ended` set; exactly a segment's length
    /// stays on that segment.
    TraverseResult Traverse(int index, float dist) const;
    /// As above with the position moved sideways by perpValue * (directions[index] x up).
    TraverseResult Traverse(int index, float dist, float perpValue) const;
    /// A uniformly random distance along the path, as a position.
    engine::Vector3 GetRandomPoint() const;
    /// The same, moved sideways by a uniform amount in [-perpRange, perpRange].
    engine::Vector3 GetRandomPoint(float perpRange) const;

private:
    /// Segments usable now: waypoints with cached data (they match after UpdateData).
    int SegmentCount() const;
    /// World start of segment `index`.
    engine::Vector3 SegmentStart(int index) const;
};

/*
 * Turns a distance along a chain of waypoints into a world position. UpdateData must run after the
 * waypoints change, because GetTotalDistance and the walks rely on the cached directions and
 * lengths. Traverse carries the distance from segment to segment and clamps at either end; its
 * sideways overload and both GetRandomPoint methods are built on it. The object's position is read
 * on each walk, so a moved object takes its path along without a rebuild.
 */
#include "framework/SimplePath.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"

using engine::Vector3;

ISLE_REGISTER_TYPE(SimplePath, "SimplePath") {
    type.Base<engine::Behaviour>()
        .Field("path", &SimplePath::path)
        .Field("directions", &SimplePath::directions)
        .Field("distances", &SimplePath::distances);
}

void SimplePath::UpdateData() {
    directions.clear();
    distances.clear();
    for (int i = 0; i < static_cast<int>(path.size()); ++i) {
        directions.push_back(GetDirection(i));
        distances.push_back(GetDistance(i));
    }
}

Vector3 SimplePath::GetDirection(int index) const {
    if (index == 0) return path[0].normalized();
    return (path[static_cast<std::size_t>(index)] - path[static_cast<std::size_t>(index - 1)]).normalized();
}

float SimplePath::GetDistance(int index) const {
    if (index == 0) return path[0].magnitude();
    return Vector3::Distance(path[static_cast<std::size_t>(index - 1)], path[static_cast<std::size_t>(index)]);
}

float SimplePath::GetTotalDistance() const {
    float total = 0.0f;
    for (float d : distances) total += d;
    return total;
}

int SimplePath::SegmentCount() const {
    // Caches that don't match the waypoints are a set-up error; walking only what all three
    // lists hold keeps it from reading past an end.
    return static_cast<int>(std::min({path.size(), directions.size(), distances.size()}));
}

Vector3 SimplePath::SegmentStart(int index) const {
    Vector3 origin = transform().position();
    return index == 0 ? origin : origin + path[static_cast<std::size_t>(index - 1)];
}

SimplePath::TraverseResult SimplePath::Traverse(int index, float dist) const {
    const int n = SegmentCount();
    const int last = n - 1;
    const Vector3 origin = transform().position();
    const TraverseResult start{true, 0, 0.0f, origin};
    if (n == 0) return start;
    const TraverseResult end{true, last, distances[static_cast<std::size_t>(last)], origin + path[static_cast<std::size_t>(last)]};
    if (index > last) return end;
    if (index < 0) return start;
    int i = index;
    // With lengths 2 and 3, a walk of 4 from segment 0 becomes 2 on segment 1, and a walk of 6
    // runs out of segments and gives the end. A walk of exactly 2 stays on segment 0, since the
    // test is strict.
    while (i < n && dist > distances[static_cast<std::size_t>(i)]) {
        dist -= distances[static_cast<std::size_t>(i)];
        ++i;
    }
    // Walking back borrows the length of the segment before: -1 from segment 1 becomes 2 - 1 = 1
    // on segment 0.
    while (dist < 0.0f) {
        if (i <= 0) return start;
        dist += distances[static_cast<std::size_t>(i - 1)];
        --i;
    }
    if (i > last) return end;
    return {false, i, dist, SegmentStart(i) + directions[static_cast<std::size_t>(i)] * dist};
}

SimplePath::TraverseResult SimplePath::Traverse(int index, float dist, float perpValue) const {
    TraverseResult result = Traverse(index, dist);
    if (index >= 0 && index < SegmentCount()) {
        // The cross product is not normalized, so the shift is perpValue wide only for a level
        // segment and vanishes for a vertical one.
        Vector3 side = Vector3::Cross(directions[static_cast<std::size_t>(index)], Vector3::up());
        result.position += side * perpValue;
    }
    return result;
}

Vector3 SimplePath::GetRandomPoint() const {
    // Drawing over the total length gives longer segments proportionally more points.
    float d = engine::Random::Range(0.0f, GetTotalDistance());
    return Traverse(0, d).position;
}

Vector3 SimplePath::GetRandomPoint(float perpRange) const {
    float d = engine::Random::Range(0.0f, GetTotalDistance());
    float p = engine::Random::Range(-perpRange, perpRange);
    return Traverse(0, d, p).position;
}

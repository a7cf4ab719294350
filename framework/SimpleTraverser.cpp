/*
 * Advances an object along its path by speed times frame time and writes the result to its
 * transform. Awake sets the starting state, Update calls Traverse while isPlaying is set, and
 * pathIndex with pathDist carries the place from one frame to the next. Only when the path reports
 * an end does the mode decide whether to stop, jump or turn round.
 */
#include "framework/SimpleTraverser.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using engine::Quaternion;
using engine::Vector3;

ISLE_REGISTER_TYPE(SimpleTraverser, "SimpleTraverser") {
    type.Base<engine::Behaviour>()
        .Field("mode", &SimpleTraverser::mode)
        .Field("path", &SimpleTraverser::path)
        .Field("pathIndex", &SimpleTraverser::pathIndex)
        .Field("pathDist", &SimpleTraverser::pathDist)
        .Field("speed", &SimpleTraverser::speed)
        .Field("rotationSpeed", &SimpleTraverser::rotationSpeed)
        .Field("autoPlay", &SimpleTraverser::autoPlay)
        .Field("isPlaying", &SimpleTraverser::isPlaying)
        .Field("reverse", &SimpleTraverser::reverse)
        .Method("Play", &SimpleTraverser::Play)
        .Method("Stop", &SimpleTraverser::Stop)
        .Method("WarpToStart", &SimpleTraverser::WarpToStart)
        .Method("WarpToEnd", &SimpleTraverser::WarpToEnd);
}

// Overwrites any isPlaying value set beforehand. The warp needs the path's distances to be filled
// already; with an empty list WarpToEnd changes nothing.
void SimpleTraverser::Awake() {
    isPlaying = autoPlay;
    if (mode == PlaybackMode::Reverse) WarpToEnd();
}

void SimpleTraverser::Update() {
    if (isPlaying) Traverse();
}

void SimpleTraverser::WarpToStart() {
    pathIndex = 0;
    pathDist = 0.0f;
    if (SimplePath* p = path.get()) transform().position(p->Traverse(0, 0.0f, 0.0f).position);
}

void SimpleTraverser::WarpToEnd() {
    SimplePath* p = path.get();
    if (p == nullptr || p->distances.empty()) return;
    pathIndex = static_cast<int>(p->distances.size()) - 1;
    pathDist = p->distances.back();
    transform().position(p->Traverse(pathIndex, pathDist, 0.0f).position);
}

void SimpleTraverser::Traverse() {
    SimplePath* p = path.get();
    if (p == nullptr) return;
    const float dt = engine::Time::deltaTime();
    float step = speed * dt * (reverse ? -1.0f : 1.0f);
    SimplePath::TraverseResult r = p->Traverse(pathIndex, pathDist + step);
    engine::Transform& self = transform();
    // Taken before the move, while the old position is still there. In reverse the difference is
    // flipped: going from x = 5 to 4 gives +1, so the object keeps facing the way the path runs
    // and backs up.
    Vector3 facing = (reverse ? self.position() - r.position : r.position - self.position()).normalized();
    self.position(r.position);
    // Standing still gives no direction to face; keep the current heading rather than
    // turning towards the default rotation.
    if (facing != Vector3::zero())
        self.rotation(Quaternion::Lerp(self.rotation(), Quaternion::LookRotation(facing, Vector3::up()), rotationSpeed * dt));
    // The path has clamped these at an end, so overshoot is dropped and a walk that turns round
    // starts from the end itself.
    pathIndex = r.segment;
    pathDist = r.distance;
    if (!r.ended) return;
    switch (mode) {
        case PlaybackMode::Single: isPlaying = false; break;
        case PlaybackMode::Loop: WarpToStart(); break;
        case PlaybackMode::PingPong:
            isPlaying = false;
            reverse = !reverse;
            break;
        case PlaybackMode::PingPongLoop: reverse = !reverse; break;
        case PlaybackMode::Manual:
        case PlaybackMode::Reverse: break;
    }
    // Comes last, so that a callback that calls Play or warps isn't undone by the mode handling
    // above.
    if (onComplete) onComplete();
}

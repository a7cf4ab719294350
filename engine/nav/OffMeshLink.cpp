/*
 * Ties a link's settings to the world's tiles: a change marks the tiles under its ends dirty, and
 * the rebuild comes later from the world. The setters store their value and then go through
 * Changed, which does nothing until OnEnable has registered the link, so edits made while disabled
 * take effect at the next enable. The built positions remember where the ends were last placed,
 * because the transforms may have moved since.
 */
#include "engine/nav/OffMeshLink.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

ISLE_REGISTER_TYPE(OffMeshLink, "engine.OffMeshLink") {
    type.Base<Behaviour>()
        .Property<Ref<Transform>>("startTransform", [](const OffMeshLink& l) { return Ref<Transform>(l.startTransform()); },
                                  [](OffMeshLink& l, const Ref<Transform>& v) { l.startTransform(v.get()); })
        .Property<Ref<Transform>>("endTransform", [](const OffMeshLink& l) { return Ref<Transform>(l.endTransform()); },
                                  [](OffMeshLink& l, const Ref<Transform>& v) { l.endTransform(v.get()); })
        .Property<bool>("biDirectional", [](const OffMeshLink& l) { return l.biDirectional(); },
                        [](OffMeshLink& l, const bool& v) { l.biDirectional(v); })
        .Property<int>("area", [](const OffMeshLink& l) { return l.area(); }, [](OffMeshLink& l, const int& v) { l.area(v); })
        .Property<bool>("activated", [](const OffMeshLink& l) { return l.activated(); },
                        [](OffMeshLink& l, const bool& v) { l.activated(v); })
        .Field("autoUpdatePositions", &OffMeshLink::autoUpdatePositions);
}

void OffMeshLink::startTransform(Transform* value) {
    _start = value;
    Changed();
}

void OffMeshLink::endTransform(Transform* value) {
    _end = value;
    Changed();
}

void OffMeshLink::biDirectional(bool value) {
    _biDirectional = value;
    Changed();
}

void OffMeshLink::area(int value) {
    // Clamped to 0..31 to match the world's 32 area costs: -3 becomes 0 and 40 becomes 31.
    _area = value < 0 ? 0 : (value > 31 ? 31 : value);
    Changed();
}

void OffMeshLink::activated(bool value) {
    _activated = value;
    Changed();
}

void OffMeshLink::UpdatePositions() { Changed(); }

// The tiles under both the old and the new ends are rebuilt.
void OffMeshLink::Changed() {
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (world == nullptr || !_registered) return;
    world->MarkDirty(Bounds(_builtStart, Vector3::zero()));
    world->MarkDirty(Bounds(_builtEnd, Vector3::zero()));
    // The old ends must be marked before this overwrite, or their tiles would keep the stale link.
    // An end without a transform keeps its last position.
    if (Transform* start = _start.get()) _builtStart = start->position();
    if (Transform* end = _end.get()) _builtEnd = end->position();
    world->MarkDirty(Bounds(_builtStart, Vector3::zero()));
    world->MarkDirty(Bounds(_builtEnd, Vector3::zero()));
}

OffMeshLink::~OffMeshLink() { OnDisable(); }

void OffMeshLink::OnEnable() {
    NavMeshWorld::Get().Add(*this);
    // Set before Changed, which returns early for an unregistered link.
    _registered = true;
    Changed();
}

void OffMeshLink::OnDisable() {
    // Peek, so that tearing down a link never creates a world. The flag turns the destructor's
    // call after an earlier disable into a no-op.
    NavMeshWorld* world = NavMeshWorld::Peek();
    if (world == nullptr || !_registered) return;
    world->Remove(*this);
    world->MarkDirty(Bounds(_builtStart, Vector3::zero()));
    world->MarkDirty(Bounds(_builtEnd, Vector3::zero()));
    _registered = false;
}

}  // namespace engine

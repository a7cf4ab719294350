/*
 * Keeps a UI transform's local position and its anchor layout in step, in both directions. Setters
 * store a layout value and Place turns it into a local position, while OnPoseChanged turns a
 * position set from outside back into an anchored position; _placing tells the two apart. The
 * resolved size is not stored but derived from the parents on demand, so changes to anchors, size
 * or pivot are pushed down through PlaceChildren. UIChanges hears of poses and rectangles
 * separately.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIChanges.h"

namespace engine {

namespace {
// Exact: any change at all must reach the canvas.
bool SameVector(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

// Writes go through the setters, so a value set by reflection is placed and reported like one set
// from code.
struct RectTransformFields {
    static void Describe(TypeBuilder<RectTransform>& type) {
        type.Base<Transform>()
            .Property<Vector2>("_anchorMin", [](const RectTransform& t) { return t._anchorMin; },
                               [](RectTransform& t, const Vector2& v) { t.anchorMin(v); })
            .Property<Vector2>("_anchorMax", [](const RectTransform& t) { return t._anchorMax; },
                               [](RectTransform& t, const Vector2& v) { t.anchorMax(v); })
            .Property<Vector2>("_anchoredPosition", [](const RectTransform& t) { return t._anchoredPosition; },
                               [](RectTransform& t, const Vector2& v) { t.anchoredPosition(v); })
            .Property<Vector2>("_sizeDelta", [](const RectTransform& t) { return t._sizeDelta; },
                               [](RectTransform& t, const Vector2& v) { t.sizeDelta(v); })
            .Property<Vector2>("_pivot", [](const RectTransform& t) { return t._pivot; },
                               [](RectTransform& t, const Vector2& v) { t.pivot(v); });
    }
};

ISLE_REGISTER_TYPE(RectTransform, "engine.RectTransform") { RectTransformFields::Describe(type); }

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

RectTransform* RectTransform::parentRect() const { return dynamic_cast<RectTransform*>(parent()); }

Rect RectTransform::ParentRectangle() const {
    const RectTransform* p = parentRect();
    return p != nullptr ? p->rect() : Rect();
}

// The point that anchoredPosition is measured from. For a parent spanning x -100 to 100 and
// anchors 0.25 and 0.75, low is -50 and high is 50; pivot 0.5 gives 0. When both anchors coincide
// the pivot has no effect.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vector2 low = parent.min() + parent.size() * _anchorMin;
    const Vector2 high = parent.min() + parent.size() * _anchorMax;
    return low + (high - low) * _pivot;
}

Rect RectTransform::rect() const {
    const Rect parent = ParentRectangle();
    const Vector2 size = parent.size() * (_anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::Place() {
    const Vector2 at = AnchorReference(ParentRectangle()) + _anchoredPosition;
    const Vector3 current = localPosition();
    if (current.x == at.x && current.y == at.y) return;
    // While this is set, OnPoseChanged leaves _anchoredPosition alone instead of deriving it again
    // from the position being written.
    _placing = true;
    localPosition({at.x, at.y, current.z});
    _placing = false;
}

// A plain transform ends the descent: rectangles below it see a zero-sized parent, so this size
// cannot affect them. Each child rectangle is reported even if its position stayed the same, since
// its size may have changed.
void RectTransform::PlaceChildren() {
    for (int i = 0; i < childCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) {
            child->Place();
            child->PlaceChildren();
            child->Changed();
        }
    }
}

void RectTransform::ForceUpdateRectTransforms() {
    Place();
    PlaceChildren();
    Changed();
}

void RectTransform::OnPoseChanged() {
    // A pose set from outside (a world position, a tween of the local position) moves the
    // pivot: the anchored position follows so the anchors keep it there.
    if (!_placing) {
        const Vector3 p = localPosition();
        // The inverse of Place: what remains after taking away the anchor reference is the
        // anchored position.
        _anchoredPosition = Vector2(p.x, p.y) - AnchorReference(ParentRectangle());
    }
    const Vector3 position = localPosition(), scale = localScale();
    const Quaternion rotation = localRotation();
    // Moves made by Place are compared and reported here too. _poseReported lets the first pose
    // through whatever its value.
    if (_poseReported && SameVector(position, _reportedPosition) && SameVector(scale, _reportedScale) &&
        rotation.x == _reportedRotation.x && rotation.y == _reportedRotation.y && rotation.z == _reportedRotation.z &&
        rotation.w == _reportedRotation.w) {
        return;
    }
    _poseReported = true;
    _reportedPosition = position;
    _reportedRotation = rotation;
    _reportedScale = scale;
    UIChanges::PoseChanged(*this);
}

void RectTransform::Changed() { UIChanges::RectChanged(*this); }

void RectTransform::anchorMin(const Vector2& value) {
    if (value == _anchorMin) return;
    _anchorMin = value;
    ForceUpdateRectTransforms();
}

void RectTransform::anchorMax(const Vector2& value) {
    if (value == _anchorMax) return;
    _anchorMax = value;
    ForceUpdateRectTransforms();
}

// The size stays the same, so children keep their local positions and need no placing.
void RectTransform::anchoredPosition(const Vector2& value) {
    _anchoredPosition = value;
    Place();
    Changed();
}

Vector3 RectTransform::anchoredPosition3D() const { return {_anchoredPosition.x, _anchoredPosition.y, localPosition().z}; }

void RectTransform::anchoredPosition3D(const Vector3& value) {
    _anchoredPosition = {value.x, value.y};
    const Vector3 current = localPosition();
    if (current.z != value.z) {
        // At this point x and y are still the old ones. Without the flag, OnPoseChanged would
        // derive the anchored position from them and overwrite the value just stored.
        _placing = true;
        localPosition({current.x, current.y, value.z});
        _placing = false;
    }
    Place();
    Changed();
}

void RectTransform::sizeDelta(const Vector2& value) {
    if (value == _sizeDelta) return;
    _sizeDelta = value;
    ForceUpdateRectTransforms();
}

void RectTransform::pivot(const Vector2& value) {
    if (value == _pivot) return;
    _pivot = value;
    ForceUpdateRectTransforms();
}

// The anchor span cancels out of the corner's distance to its anchor, which is why the parent is
// not needed.
Vector2 RectTransform::offsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }

// Moves the lower-left corner and leaves the upper-right one in place. With anchored position 0,
// sizeDelta 100 and pivot 0.5, going from -50 to -30 gives sizeDelta 80 and position 10, so
// offsetMax stays 50.
void RectTransform::offsetMin(const Vector2& value) {
    const Vector2 offset = value - offsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += offset * (Vector2::one() - _pivot);
    ForceUpdateRectTransforms();
}

Vector2 RectTransform::offsetMax() const { return _anchoredPosition + _sizeDelta * (Vector2::one() - _pivot); }

// The mirror case: growth goes to the upper right, and the position moves by the pivot's share so
// that offsetMin stays put.
void RectTransform::offsetMax(const Vector2& value) {
    const Vector2 offset = value - offsetMax();
    _sizeDelta += offset;
    _anchoredPosition += offset * _pivot;
    ForceUpdateRectTransforms();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Matrix4x4 m = localToWorldMatrix();
    for (Vector3& c : corners) c = m.MultiplyPoint3x4(c);
    return corners;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool farEdge = edge == Edge::Top || edge == Edge::Right;
    const float anchor = farEdge ? 1.0f : 0.0f;
    _anchorMin[axis] = anchor;
    _anchorMax[axis] = anchor;
    _sizeDelta[axis] = size;
    // The far edges measure inwards from the parent's maximum, hence the minus signs. Right with
    // inset 10, size 50 and pivot 0.5 gives -35. The other axis keeps its anchors, size and
    // position.
    _anchoredPosition[axis] = farEdge ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    ForceUpdateRectTransforms();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect parent = ParentRectangle();
    // Takes the anchor span off the wanted size: for 120 units in a parent of 200 with anchors
    // 0.25 to 0.75, sizeDelta becomes 20. The anchored position is kept, so the rectangle grows
    // about its pivot.
    _sizeDelta[i] = size - parent.size()[i] * (_anchorMax[i] - _anchorMin[i]);
    ForceUpdateRectTransforms();
}

}  // namespace engine

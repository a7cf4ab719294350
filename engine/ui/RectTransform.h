#pragma once
// The transform of UI objects: a rectangle placed inside its parent's rectangle by anchors
// (fractions of the parent's size), a pivot (the fraction of its own size it turns and
// scales about), an anchored position (the pivot's offset from the anchor point) and a size
// delta (its size beyond the span of its anchors).
//
// With parent rectangle P, the anchor corners are P.min + P.size * anchorMin and
// P.min + P.size * anchorMax; size = (anchor span) + sizeDelta; the pivot sits at
// lerp(anchor corners, pivot) + anchoredPosition; rect = (-pivot * size, size) around it.
// A parent without a rectangle counts as a zero-sized rectangle at its origin.

#include <array>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

struct CanvasChainMemo;

class RectTransform final : public Transform {
public:
    RectTransform();
    ~RectTransform() override;

    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    [[nodiscard]] Vector2 anchorMin() const { return _anchorMin; }
    void anchorMin(const Vector2& value);
    [[nodiscard]] Vector2 anchorMax() const { return _anchorMax; }
    void anchorMax(const Vector2& value);
    /// The pivot's offset from the anchor reference point, in the parent's units.
    [[nodiscard]] Vector2 anchoredPosition() const { return _anchoredPosition; }
    void anchoredPosition(const Vector2& value);
    /// anchoredPosition with the local z.
    [[nodiscard]] Vector3 anchoredPosition3D() const;
    void anchoredPosition3D(const Vector3& value);
    /// Size beyond the anchors' span. [Usual: (100, 100)]
    [[nodiscard]] Vector2 sizeDelta() const { return _sizeDelta; }
    void sizeDelta(const Vector2& value);
    /// Fraction of the rectangle the object turns about. [Usual: (0.5, 0.5)]
    [[nodiscard]] Vector2 pivot() const { return _pivot; }
    void pivot(const Vector2& value);
    /// Lower-left corner's offset from the lower-left anchor.
    [[nodiscard]] Vector2 offsetMin() const;
    void offsetMin(const Vector2& value);
    /// Upper-right corner's offset from the upper-right anchor.
    [[nodiscard]] Vector2 offsetMax() const;
    void offsetMax(const Vector2& value);

    /// The rectangle in local space, around the pivot.
    [[nodiscard]] Rect rect() const;
    /// Corners in local space: bottom-left, top-left, top-right, bottom-right.
    [[nodiscard]] std::array<Vector3, 4> GetLocalCorners() const;
    /// Corners in world space, same order.
    [[nodiscard]] std::array<Vector3, 4> GetWorldCorners() const;

    /// Anchors the rectangle to one parent edge, `inset` units in, `size` units across.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    /// Gives the rectangle `size` along `axis` with its anchors as they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The parent's rectangle transform; null when the parent is a plain transform or none.
    [[nodiscard]] RectTransform* parentRect() const;
    /// Places this rectangle and everything below it from their anchors again (after a
    /// re-parent without keeping the world pose, or a parent resize done elsewhere).
    void ForceUpdateRectTransforms();

protected:
    void OnPoseChanged() override;

private:
    friend struct RectTransformFields;
    friend class UIChanges;
    [[nodiscard]] Rect ParentRectangle() const;
    [[nodiscard]] Vector2 AnchorReference(const Rect& parent) const;
    /// Moves the local position to where the anchors put the pivot.
    void Place();
    /// Places every child rectangle (and theirs) after this rectangle's size or pivot changed.
    void PlaceChildren();
    void Changed();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _pivot{0.5f, 0.5f};
    bool _placing = false;
    // The local pose last reported to the canvas: setting the same pose again (a value eased
    // to its end and written every frame) leaves the canvas as it is.
    bool _poseReported = false;
    Vector3 _reportedPosition;
    Quaternion _reportedRotation;
    Vector3 _reportedScale;
    mutable std::unique_ptr<CanvasChainMemo> _canvases;  // the canvases above, for change reports
};

}  // namespace engine

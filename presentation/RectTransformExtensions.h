#pragma once
// Sets one edge of a UI rectangle's offsets, leaving the other component of that offset alone.
// Right and top are measured inward from the parent's edge, as the editor shows them.

namespace engine {
class RectTransform;
}

namespace TavikEngine {

class RectTransformExtensions {
public:
    static void SetLeft(engine::RectTransform& rt, float left);
    static void SetRight(engine::RectTransform& rt, float right);
    static void SetTop(engine::RectTransform& rt, float top);
    static void SetBottom(engine::RectTransform& rt, float bottom);
};

}  // namespace TavikEngine

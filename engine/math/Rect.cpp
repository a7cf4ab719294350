/*
 * Implements the rectangle's edge moves, hit tests and text form. Only position and size are
 * stored, so the maximum edges are recomputed from them on each use. Sizes may be negative, and
 * the tests reorder such rectangles only on request.
 */
#include "engine/math/Rect.h"

#include "engine/math/MathText.h"

namespace engine {

namespace {

// Flips negative sizes without changing the area covered: x = 5, width = -2 becomes x = 3, width =
// 2.
Rect Ordered(const Rect& r) {
    Rect o = r;
    if (o.width < 0.0f) { o.x += o.width; o.width = -o.width; }
    if (o.height < 0.0f) { o.y += o.height; o.height = -o.height; }
    return o;
}

}  // namespace

void Rect::xMin(float value) {
    // Read before x changes, because xMax() is computed from x. With x = 1 and width = 4, moving
    // the edge to 3 leaves width 2.
    float right = xMax();
    x = value;
    width = right - x;
}

void Rect::yMin(float value) {
    float bottom = yMax();
    y = value;
    height = bottom - y;
}

void Rect::Set(float newX, float newY, float newWidth, float newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
}

bool Rect::Contains(const Vector2& p) const {
    // A negative width or height makes this test fail for every point.
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
}

bool Rect::Contains(const Vector3& p, bool allowInverse) const {
    const Rect r = allowInverse ? Ordered(*this) : *this;
    return r.Contains(Vector2(p.x, p.y));
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    const Rect a = allowInverse ? Ordered(*this) : *this;
    const Rect b = allowInverse ? Ordered(other) : other;
    // The strict comparisons mean that rectangles which merely touch along an edge do not overlap.
    return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
}

std::string Rect::ToString() const { return ToString("F2"); }

std::string Rect::ToString(std::string_view format) const {
    return "(x:" + math_text::Format(x, format) + ", y:" + math_text::Format(y, format) +
           ", width:" + math_text::Format(width, format) + ", height:" + math_text::Format(height, format) + ")";
}

}  // namespace engine

#pragma once
// An axis-aligned 2D rectangle: position (x, y) of its minimum corner plus width and height.
// In screen and GUI space y grows downwards; the maths does not care.

#include <string>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    /// The rectangle spanning [xmin, xmax] x [ymin, ymax].
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    /// Moves the left edge, keeping the right edge.
    void xMin(float value);
    void yMin(float value);
    /// Moves the right edge, keeping the left edge.
    void xMax(float value) { width = value - x; }
    void yMax(float value) { height = value - y; }
    Vector2 position() const { return {x, y}; }
    void position(const Vector2& value) { x = value.x; y = value.y; }
    Vector2 size() const { return {width, height}; }
    void size(const Vector2& value) { width = value.x; height = value.y; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Moves the rectangle so its centre is `value`, keeping its size.
    void center(const Vector2& value) { x = value.x - width * 0.5f; y = value.y - height * 0.5f; }
    Vector2 min() const { return {xMin(), yMin()}; }
    void min(const Vector2& value) { xMin(value.x); yMin(value.y); }
    Vector2 max() const { return {xMax(), yMax()}; }
    void max(const Vector2& value) { xMax(value.x); yMax(value.y); }
    void Set(float newX, float newY, float newWidth, float newHeight);

    /// True when the point lies inside: min edges included, max edges excluded.
    bool Contains(const Vector2& point) const;
    /// As Contains(Vector2) on x and y; `allowInverse` also accepts negative width or height.
    bool Contains(const Vector3& point, bool allowInverse = false) const;
    /// True when the two rectangles share some area; `allowInverse` accepts negative sizes.
    bool Overlaps(const Rect& other, bool allowInverse = false) const;

    /// "(x:0.00, y:0.00, width:1.00, height:1.00)".
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
};

/// Exact comparison of all four fields.
constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

}  // namespace engine

// Filled images: a part of the quad, cut along an axis or swept around a centre. Radial
// fills sweep in the unit square (the corners lie at 45 degrees), so a wide image still
// reaches its corner at one eighth of a full turn.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

constexpr float kTau = 2.0f * Mathf::PI;

struct Sweep {
    Vector2 centre;      // in the unit square [-1, 1]^2
    Vector2 cwStart;     // direction the clockwise fill starts in
    float maxAngle;      // angle of a full fill
};

Sweep SweepFor(Image::FillMethod method, int origin) {
    const int o = std::clamp(origin, 0, 3);
    switch (method) {
        case Image::FillMethod::Radial90: {
            const Vector2 centres[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
            const Vector2 starts[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
            return {centres[o], starts[o], kTau * 0.25f};
        }
        case Image::FillMethod::Radial180: {
            const Vector2 centres[4] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
            const Vector2 starts[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
            return {centres[o], starts[o], kTau * 0.5f};
        }
        default: {
            const Vector2 starts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
            return {{0, 0}, starts[o], kTau};
        }
    }
}

// Where the ray from `c` along angle `a` leaves the unit square.
Vector2 Exit(const Vector2& c, float a) {
    const Vector2 d(std::cos(a), std::sin(a));
    float t = 1e30f;
    if (std::abs(d.x) > 1e-6f) t = std::min(t, ((d.x > 0 ? 1.0f : -1.0f) - c.x) / d.x);
    if (std::abs(d.y) > 1e-6f) t = std::min(t, ((d.y > 0 ? 1.0f : -1.0f) - c.y) / d.y);
    return {std::clamp(c.x + d.x * t, -1.0f, 1.0f), std::clamp(c.y + d.y * t, -1.0f, 1.0f)};
}

// Angle of `to` from `startAngle`, going the fill's way, in [0, 2pi).
float Travel(float startAngle, float angle, bool clockwise) {
    float rel = clockwise ? startAngle - angle : angle - startAngle;
    rel = std::fmod(rel, kTau);
    if (rel < 0.0f) rel += kTau;
    return rel;
}

struct Mapper {
    Rect rect, uv;
    Color color;
    std::uint32_t Add(VertexHelper& vh, const Vector2& n) const {
        const Vector2 f((n.x + 1.0f) * 0.5f, (n.y + 1.0f) * 0.5f);
        return vh.AddVert({rect.x + f.x * rect.width, rect.y + f.y * rect.height, 0.0f}, color,
                          {uv.x + f.x * uv.width, uv.y + f.y * uv.height});
    }
};

void AddRadial(VertexHelper& vh, const Mapper& map, Image::FillMethod method, int origin, float amount, bool clockwise) {
    const Sweep sweep = SweepFor(method, origin);
    Vector2 start = sweep.cwStart;
    if (!clockwise) {
        // Counter-clockwise fills start where the clockwise fill would end.
        const float a = std::atan2(start.y, start.x) - sweep.maxAngle;
        start = {std::cos(a), std::sin(a)};
    }
    const float startAngle = std::atan2(start.y, start.x);
    const float span = sweep.maxAngle * amount;
    std::vector<std::pair<float, Vector2>> rim;
    rim.emplace_back(0.0f, Exit(sweep.centre, startAngle));
    const Vector2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const Vector2& q : corners) {
        const Vector2 d = q - sweep.centre;
        if (d.sqrMagnitude() < 1e-8f) continue;
        const float rel = Travel(startAngle, std::atan2(d.y, d.x), clockwise);
        if (rel > 1e-5f && rel < span - 1e-5f) rim.emplace_back(rel, q);
    }
    std::sort(rim.begin(), rim.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    rim.emplace_back(span, Exit(sweep.centre, clockwise ? startAngle - span : startAngle + span));
    const std::uint32_t centre = map.Add(vh, sweep.centre);
    std::uint32_t previous = map.Add(vh, rim.front().second);
    for (std::size_t i = 1; i < rim.size(); ++i) {
        const std::uint32_t next = map.Add(vh, rim[i].second);
        vh.AddTriangle(centre, previous, next);
        previous = next;
    }
}

void AddQuad(VertexHelper& vh, const Mapper& map, const Vector2& lo, const Vector2& hi) {
    const std::uint32_t a = map.Add(vh, lo), b = map.Add(vh, {lo.x, hi.y}), c = map.Add(vh, hi), d = map.Add(vh, {hi.x, lo.y});
    vh.AddTriangle(a, b, c);
    vh.AddTriangle(c, d, a);
}

}  // namespace

void AddFilledQuad(VertexHelper& vh, const Rect& rect, const Rect& uv, const Color& color, Image::FillMethod method, int origin,
                   float amount, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const Mapper map{rect, uv, color};
    const float edge = -1.0f + 2.0f * amount;
    switch (method) {
        case Image::FillMethod::Horizontal:
            if (origin == 1) AddQuad(vh, map, {-edge, -1}, {1, 1});
            else AddQuad(vh, map, {-1, -1}, {edge, 1});
            return;
        case Image::FillMethod::Vertical:
            if (origin == 1) AddQuad(vh, map, {-1, -edge}, {1, 1});
            else AddQuad(vh, map, {-1, -1}, {1, edge});
            return;
        default: AddRadial(vh, map, method, origin, amount, clockwise); return;
    }
}

}  // namespace engine

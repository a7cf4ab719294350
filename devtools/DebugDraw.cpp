/*
 * Draws world-space shapes in two ways. Line shapes compute their points and pass each segment to
 * Line, which looks up the current line function in a table; triangles, quads and sectors send
 * vertices to GL in blocks, using one material made on first need. Both share one state that holds
 * the line choice, its nesting depth, the material and a scratch array of points. A request
 * through DrawLineFunc must come before the shape, since the shape's outermost Bracket clears it
 * on leaving. Immediate shapes ignore the choice but still use it up.
 */
#include "devtools/DebugDraw.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Statics.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/DebugLines.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

using engine::Color;
using engine::Vector3;

namespace {

constexpr float kTwoPi = 6.2831855f;

void DrawLine_Debug(const Vector3& start, const Vector3& end, const Color& colour) {
    engine::DebugLines::DrawLine(start, end, colour);
}

void DrawLine_Gizmos(const Vector3& start, const Vector3& end, const Color& colour) {
    engine::Gizmos::color(colour);
    engine::Gizmos::DrawLine(start, end);
}

// State kept between calls. overrideLock counts the open brackets, while vertexBuffer holds points
// only for the shape being drawn and is overwritten by the next box, star or sector.
struct DrawState {
    DebugDraw::EDrawLineFunc defaultFunc = DebugDraw::EDrawLineFunc::Debug;
    DebugDraw::EDrawLineFunc overrideFunc = DebugDraw::EDrawLineFunc::Null;
    int overrideLock = 0;
    std::array<Vector3, DebugDraw::_vertexBufferSize> vertexBuffer{};
    std::shared_ptr<engine::Shader> shader;
    std::shared_ptr<engine::Material> material;
};

DrawState& S() {
    static DrawState state;
    return state;
}

const bool s_registered = engine::Statics::Register([] {
    // Resetting also drops the cached shader and material; CheckMaterial makes them again at the
    // next immediate shape.
    S() = {};
    DebugDraw::_drawLineFuncs = {nullptr, DrawLine_Debug, DrawLine_Gizmos};
});

// Every public drawing call is bracketed, so a requested line function lasts for exactly
// the next top-level call, shapes drawn inside it included.
struct Bracket {
    // Tying begin and end to scope keeps the depth balanced on early returns too.
    Bracket() { DebugDraw::_OnBegin(); }
    ~Bracket() { DebugDraw::_OnEnd(); }
    Bracket(const Bracket&) = delete;
    Bracket& operator=(const Bracket&) = delete;
};

Vector3 Mapped(const Vector3& p, const DebugDraw::DTransformPoint& fn) { return fn ? fn(p) : p; }

Vector3 Mul(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Divides the circumference by the longest allowed arc and rounds up, so no segment exceeds it.
// Radius 1 with arcLength 0.5 gives 12.57, hence 13 steps; radius 0.1 gives 2, raised to 4 so that
// the shape still encloses an area.
int CircleSteps(float radius, float arcLength) {
    return std::max(4, static_cast<int>(std::ceil(radius * kTwoPi / arcLength)));
}

// The eight corners of a box around `c` with the (scaled) axes, in the order the edges use.
void Corners(std::array<Vector3, DebugDraw::_vertexBufferSize>& buffer, const Vector3& c, const Vector3& r,
             const Vector3& u, const Vector3& f) {
    // The index is a bit pattern: 4 stands for +r, 2 for +u and 1 for +f. Corner 5 (4 + 1) is
    // therefore +r, -u, +f. The edge and tip tables in DrawBox and DrawStar rely on this order.
    buffer[0] = c - r - u - f;
    buffer[1] = c - r - u + f;
    buffer[2] = c - r + u - f;
    buffer[3] = c - r + u + f;
    buffer[4] = c + r - u - f;
    buffer[5] = c + r - u + f;
    buffer[6] = c + r + u - f;
    buffer[7] = c + r + u + f;
}

// Opens a GL block that the caller must close with End. CheckMaterial must have succeeded first,
// because the material is used here without a test.
void BeginBlock(const Color& colour, int mode) {
    S().material->color(colour);
    S().material->SetPass(0);
    engine::GL::Begin(mode);
}

}  // namespace

// Indexed by the numeric value of EDrawLineFunc, so the order must follow the enum, here and in
// the reset above. The empty slot 0 makes Line draw nothing.
std::array<DebugDraw::DDrawLineFunc, 3> DebugDraw::_drawLineFuncs = {nullptr, DrawLine_Debug, DrawLine_Gizmos};

// ---------------------------------------------------------------------------------------------
// Line-function selection

void DebugDraw::DrawLineFunc(EDrawLineFunc value) {
    DrawState& s = S();
    if (value == EDrawLineFunc::Null) {
        s.overrideFunc = EDrawLineFunc::Null;
        return;
    }
    // To replace a pending request, clear it with Null first; even asking again for the same
    // function warns.
    if (s.overrideFunc != EDrawLineFunc::Null) {
        engine::Log::Warning("Override draw-line function already set");
        return;
    }
    s.overrideFunc = value;
}

DebugDraw::EDrawLineFunc DebugDraw::_drawLineFunc() {
    return S().overrideFunc != EDrawLineFunc::Null ? S().overrideFunc : S().defaultFunc;
}

void DebugDraw::_OnBegin() { ++S().overrideLock; }

void DebugDraw::_OnEnd() {
    DrawState& s = S();
    // Only the outermost end clears the request. DrawTransform, for example, holds depth 1 while
    // each inner DrawLine goes to 2 and back, so all three axes use the same line function.
    if (--s.overrideLock > 0) return;
    s.overrideFunc = EDrawLineFunc::Null;
    // Brings the depth back to zero if an end came without a begin, which would otherwise leave it
    // negative.
    s.overrideLock = 0;
}

void DebugDraw::Line(const Vector3& start, const Vector3& end, const Color& colour) {
    // Opens no bracket itself: shapes call it once per segment, and the request has to survive
    // until the whole shape is done.
    const DDrawLineFunc& fn = _drawLineFuncs[static_cast<std::size_t>(_drawLineFunc())];
    if (fn) fn(start, end, colour);
}

// ---------------------------------------------------------------------------------------------
// Line shapes

void DebugDraw::DrawLine(const Vector3& start, const Vector3& end, const Color& colour) {
    Bracket bracket;
    Line(start, end, colour);
}

void DebugDraw::DrawTransform(const Vector3& position, const engine::Quaternion& rotation, const Vector3& scale) {
    Bracket bracket;
    const Vector3 right = rotation * Vector3(1, 0, 0);
    const Vector3 up = rotation * Vector3(0, 1, 0);
    // Right cross up gives forward (X cross Y is Z), which saves a third rotation.
    const Vector3 forward = Vector3::Cross(right, up);
    DrawLine(position, position + right * scale.x, Color::red());
    DrawLine(position, position + up * scale.y, Color::green());
    DrawLine(position, position + forward * scale.z, Color::blue());
}

void DebugDraw::DrawPlane(const Vector3& pos, const Vector3& normal, float size, const Color& colour,
                          std::optional<Vector3> fwdHint, float res) {
    Bracket bracket;
    const Vector3 f = fwdHint.value_or(Vector3(0, 0, 1));
    // Two unit directions spanning the plane: a is perpendicular to the normal and the hint, b to
    // a and the normal. The hint only turns the grid within the plane and need not be
    // perpendicular to the normal itself.
    const Vector3 a = Vector3::Cross(normal, f).normalized();
    const Vector3 b = Vector3::Cross(a, normal).normalized();
    // A zero normal, or a hint parallel to it, leaves no direction for the grid, so nothing is
    // drawn. The default hint is +Z, so a plane facing along Z needs a hint of its own. Writing
    // the tests as negated "greater than" rejects NaN as well, and a res of 0 would keep the loops
    // below from ending.
    if (!(normal.magnitude() > 0.0f && a.magnitude() > 0.0f && b.magnitude() > 0.0f) || !(res > 0.0f)) return;
    // Starts at a whole multiple of res so that a grid line passes through pos. Size 10 with res 1
    // runs from -5 to 5, eleven lines each way; size 5 runs from -2 to 3.
    const float lo = -std::trunc(size * 0.5f / res) * res;
    const float hi = lo + size;
    for (float s = lo; s <= hi; s += res) Line(pos + a * s + b * lo, pos + a * s + b * hi, colour);
    for (float s = lo; s <= hi; s += res) Line(pos + a * lo + b * s, pos + a * hi + b * s, colour);
}

void DebugDraw::DrawPlane(const Vector3& pos, const Vector3& normal, float distance, float size, const Color& colour,
                          std::optional<Vector3> fwdHint, float res) {
    Bracket bracket;
    // Signed distance of pos from the plane, exact for a normal of length 1. With pos (0, 5, 0),
    // normal (0, 1, 0) and distance 2, d is 3 and the grid is centred on (0, 2, 0).
    const float d = Vector3::Dot(pos, normal) - distance;
    DrawPlane(pos - normal * d, normal, size, colour, fwdHint, res);
}

void DebugDraw::DrawPlane4(const Vector3& pos, const engine::Vector4& plane, float size, const Color& colour,
                           std::optional<Vector3> fwdHint, float res) {
    Bracket bracket;
    // Moving d to the other side of the equation turns it into a distance of -w: (0, 1, 0, -2) is
    // the plane y = 2.
    DrawPlane(pos, Vector3(plane.x, plane.y, plane.z), -plane.w, size, colour, fwdHint, res);
}

void DebugDraw::DrawBox(const Vector3& centre, const Vector3& extents, const Color& colour, const engine::Transform* tm) {
    Bracket bracket;
    Vector3 c = centre, r(1, 0, 0), u(0, 1, 0), f(0, 0, 1), e = extents;
    // Scale goes into the extents and rotation into the axes, while the centre takes the full
    // transform.
    if (tm != nullptr) {
        c = tm->TransformPoint(centre);
        e = Mul(extents, tm->lossyScale());
        r = tm->right();
        u = tm->up();
        f = tm->forward();
    }
    auto& v = S().vertexBuffer;
    Corners(v, c, r * e.x, u * e.y, f * e.z);
    // Each edge joins two corners whose indices differ in one bit: by 1 along f, by 2 along u, by
    // 4 along r.
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : kEdges) Line(v[edge[0]], v[edge[1]], colour);
}

void DebugDraw::DrawStar(const Vector3& pos, float innerRadius, float outerRadius, const Color& colour,
                         const engine::Transform* tm) {
    Bracket bracket;
    Vector3 c = pos, r(1, 0, 0), u(0, 1, 0), f(0, 0, 1), scale(1, 1, 1);
    if (tm != nullptr) {
        c = tm->TransformPoint(pos);
        r = tm->right();
        u = tm->up();
        f = tm->forward();
        scale = tm->lossyScale();
    }
    auto& v = S().vertexBuffer;
    // Slots 0 to 7 hold the corners of an inner box and 8 to 13 the six tips, one pair per axis.
    Corners(v, c, r * (innerRadius * scale.x), u * (innerRadius * scale.y), f * (innerRadius * scale.z));
    v[8] = c - r * (scale.x * outerRadius);
    v[9] = c + r * (scale.x * outerRadius);
    v[10] = c - u * (scale.y * outerRadius);
    v[11] = c + u * (scale.y * outerRadius);
    v[12] = c - f * (scale.z * outerRadius);
    v[13] = c + f * (scale.z * outerRadius);
    // Each row is a tip followed by the four corners of the box face it rises from. Tip 8 lies
    // along -r, so it joins corners 0 to 3, the ones without the +r bit.
    static constexpr int kTips[6][5] = {{8, 0, 1, 2, 3},  {9, 4, 5, 6, 7},  {10, 0, 1, 4, 5},
                                        {11, 2, 3, 6, 7}, {12, 0, 2, 4, 6}, {13, 1, 3, 5, 7}};
    for (const auto& tip : kTips) {
        for (int k = 1; k < 5; ++k) Line(v[tip[k]], v[tip[0]], colour);
    }
}

void DebugDraw::DrawCylinder(const Vector3& centre, float radius, float height, float arcLength, const Color& colour,
                             const DTransformPoint& transformPointFn) {
    Bracket bracket;
    const int n = CircleSteps(radius, arcLength);
    const float step = kTwoPi / static_cast<float>(n);
    // The centre is at mid-height: height 2 around y = 0 spans -1 to 1.
    const float bottom = centre.y - height / 2.0f;
    const float top = bottom + height;
    Vector3 prevBottom = Mapped(Vector3(centre.x, bottom, centre.z + radius), transformPointFn);
    Vector3 prevTop = Mapped(Vector3(centre.x, top, centre.z + radius), transformPointFn);
    float angle = 0.0f;
    // Each step adds one segment to both rims and the upright at its start, so n steps give n
    // uprights. Points are mapped one by one, so a transform that bends space bends the cylinder
    // too.
    for (int k = 0; k < n; ++k) {
        angle += step;
        const float x = centre.x + std::sin(angle) * radius;
        const float z = centre.z + std::cos(angle) * radius;
        const Vector3 newBottom = Mapped(Vector3(x, bottom, z), transformPointFn);
        const Vector3 newTop = Mapped(Vector3(x, top, z), transformPointFn);
        Line(prevBottom, newBottom, colour);
        Line(prevTop, newTop, colour);
        Line(prevBottom, prevTop, colour);
        prevBottom = newBottom;
        prevTop = newTop;
    }
}

void DebugDraw::DrawRectangleXZ(const Vector3& centre, float width, float height, const Color& colour,
                                const DTransformPoint& transformPointFn) {
    Bracket bracket;
    const float w = width / 2.0f, h = height / 2.0f;
    // Listed in order around the outline, so neighbours share a side and the modulo below closes
    // the loop.
    const Vector3 corners[4] = {
        Mapped(Vector3(centre.x - w, centre.y, centre.z - h), transformPointFn),
        Mapped(Vector3(centre.x - w, centre.y, centre.z + h), transformPointFn),
        Mapped(Vector3(centre.x + w, centre.y, centre.z + h), transformPointFn),
        Mapped(Vector3(centre.x + w, centre.y, centre.z - h), transformPointFn),
    };
    for (int i = 0; i < 4; ++i) Line(corners[i], corners[(i + 1) % 4], colour);
}

void DebugDraw::DrawCircleImpl(const Vector3& centre, float radius, float arcLength, const Color& colour,
                               const DTransformPoint& transformPointFn, bool xz) {
    const int n = CircleSteps(radius, arcLength);
    const float step = kTwoPi / static_cast<float>(n);
    const auto point = [&](float angle) {
        // The XZ circle starts at +Z and the XY circle at +X; both work in offsets from the
        // centre, and the mapping is applied to the finished point.
        const Vector3 offset = xz ? Vector3(std::sin(angle) * radius, 0, std::cos(angle) * radius)
                                  : Vector3(std::cos(angle) * radius, std::sin(angle) * radius, 0);
        return Mapped(centre + offset, transformPointFn);
    };
    Vector3 prev = point(0.0f);
    float angle = 0.0f;
    for (int k = 0; k < n; ++k) {
        angle += step;
        const Vector3 next = point(angle);
        Line(prev, next, colour);
        prev = next;
    }
}

void DebugDraw::DrawCircle(const Vector3& centre, float radius, float arcLength, const Color& colour,
                           const DTransformPoint& transformPointFn) {
    Bracket bracket;
    DrawCircleImpl(centre, radius, arcLength, colour, transformPointFn, false);
}

void DebugDraw::DrawCircleXZ(const Vector3& centre, float radius, float arcLength, const Color& colour,
                             const DTransformPoint& transformPointFn) {
    Bracket bracket;
    DrawCircleImpl(centre, radius, arcLength, colour, transformPointFn, true);
}

// ---------------------------------------------------------------------------------------------
// Immediate shapes

bool DebugDraw::CheckMaterial() {
    // Shader and material are looked up separately and cached. While the shader is not found, each
    // immediate call searches again and draws nothing.
    DrawState& s = S();
    if (s.shader == nullptr) s.shader = engine::Shader::Find("DebugDrawShader");
    if (s.material == nullptr && s.shader != nullptr) s.material = engine::Material::Create(s.shader, "DebugDraw");
    return s.shader != nullptr && s.material != nullptr;
}

void DebugDraw::DrawTriImmediate(Vector3 v0, Vector3 v1, Vector3 v2, const Color& faceColour, const Color& edgeColour,
                                 const DTransformPoint& transformPointFn) {
    Bracket bracket;
    if (!CheckMaterial()) return;
    // Mapped once up front, so that face and outline use the same points.
    v0 = Mapped(v0, transformPointFn);
    v1 = Mapped(v1, transformPointFn);
    v2 = Mapped(v2, transformPointFn);
    engine::GL::PushMatrix();
    // An alpha of 0 or less skips the face, and likewise the edges below, so either can be drawn
    // alone.
    if (faceColour.a > 0.0f) {
        BeginBlock(faceColour, engine::GL::TRIANGLES);
        for (const Vector3& v : {v0, v1, v2}) engine::GL::Vertex(v);
        engine::GL::End();
    }
    if (edgeColour.a > 0.0f) {
        BeginBlock(edgeColour, engine::GL::LINES);
        // LINES takes vertices in pairs, so every corner appears twice to close the outline.
        for (const Vector3& v : {v0, v1, v1, v2, v2, v0}) engine::GL::Vertex(v);
        engine::GL::End();
    }
    engine::GL::PopMatrix();
}

void DebugDraw::DrawQuadImmediate(Vector3 v0, Vector3 v1, Vector3 v2, Vector3 v3, const Color& faceColour,
                                  const Color& edgeColour, const DTransformPoint& transformPointFn) {
    Bracket bracket;
    if (!CheckMaterial()) return;
    v0 = Mapped(v0, transformPointFn);
    v1 = Mapped(v1, transformPointFn);
    v2 = Mapped(v2, transformPointFn);
    v3 = Mapped(v3, transformPointFn);
    engine::GL::PushMatrix();
    if (faceColour.a > 0.0f) {
        BeginBlock(faceColour, engine::GL::QUADS);
        // The corners must come in order around the quad; the outline below joins them in the same
        // order.
        for (const Vector3& v : {v0, v1, v2, v3}) engine::GL::Vertex(v);
        engine::GL::End();
    }
    if (edgeColour.a > 0.0f) {
        BeginBlock(edgeColour, engine::GL::LINES);
        for (const Vector3& v : {v0, v1, v1, v2, v2, v3, v3, v0}) engine::GL::Vertex(v);
        engine::GL::End();
    }
    engine::GL::PopMatrix();
}

void DebugDraw::DrawCircleSectorImmediate(const Vector3& position, const engine::Quaternion& rotation, float innerRadius,
                                          float outerRadius, float startAngle, float endAngle, float maxEdgeLength,
                                          const Color& fillColour, const Color& edgeColour,
                                          const DTransformPoint& transformPointFn) {
    static const std::string kTag = "[DebugDraw.DrawCircleSectorImmediate] ";
    Bracket bracket;
    if (!CheckMaterial() || !(maxEdgeLength > 0.0f)) return;
    // The sign is kept for placing points, so an end angle below the start runs the other way
    // round; only the point counts use the absolute value.
    const float sweep = endAngle - startAngle;
    const float arc = std::fabs(sweep);
    // Counts in 64 bits: a huge arc over a tiny edge length must not wrap before it is clamped.
    const auto segs = [&](float radius) {
        const double n = std::ceil(static_cast<double>(arc) * radius / maxEdgeLength);
        return static_cast<long long>(std::clamp(n, 0.0, 1e9));
    };
    // One point more than segments. An inner radius of 0 gives no segments and a single point, the
    // apex of a pie slice.
    long long innerVerts = segs(innerRadius) + 1;
    long long outerVerts = segs(outerRadius) + 1;
    const float ratio = static_cast<float>(innerVerts) / static_cast<float>(outerVerts);
    constexpr long long kMax = _vertexBufferSize;
    // Shrinks both counts while keeping their ratio. A full ring with radii 5 and 10 and edge
    // length 0.5 asks for 64 and 127 points; the ratio 0.504 turns that into 42 outer and 21
    // inner, 63 in all. Edges then become longer than maxEdgeLength.
    if (innerVerts + outerVerts > kMax) {
        outerVerts = static_cast<long long>(std::floor(static_cast<float>(kMax) / (ratio + 1.0f)));
        innerVerts = std::max(1LL, static_cast<long long>(std::floor(ratio * static_cast<float>(outerVerts))));
        // Reached when the inner count is raised to 1 beside a full outer ring. One inner point
        // against a billion outer ones makes the ratio vanish in float arithmetic, giving 64 + 1;
        // the clamps below turn this into 63 + 1.
        if (innerVerts + outerVerts > kMax) {
            engine::Log::Warning(kTag + "Vertex buffer still too small after attempted fix");
        }
        // Both counts clamped so the points always fit the scratch array, one of each at least.
        outerVerts = std::clamp(outerVerts, 1LL, kMax - 1);
        innerVerts = std::clamp(innerVerts, 1LL, kMax - outerVerts);
    }
    const int nInner = static_cast<int>(innerVerts);
    const int nOuter = static_cast<int>(outerVerts);
    const int innerSegs = nInner - 1;
    const int outerSegs = nOuter - 1;

    auto& v = S().vertexBuffer;
    const auto ring = [&](int first, int count, int segments, float radius) {
        // A ring of one point has no segments, so its step is 0 rather than a division by zero.
        const float step = segments > 0 ? sweep / static_cast<float>(segments) : 0.0f;
        float angle = startAngle;
        for (int i = 0; i < count; ++i) {
            const Vector3 p(std::cos(angle) * radius, std::sin(angle) * radius, 0.0f);
            // Rotated about the origin, then moved, then mapped. The callback runs while the
            // scratch array is being filled, so it must not draw a box, star or sector itself.
            v[static_cast<std::size_t>(first + i)] = Mapped(rotation * p + position, transformPointFn);
            angle += step;
        }
    };
    ring(0, nInner, innerSegs, innerRadius);
    ring(nInner, nOuter, outerSegs, outerRadius);
    // Both rings share the scratch array: inner points come first, outer ones from nInner on.
    const auto inner = [&](int i) { return v[static_cast<std::size_t>(i)]; };
    const auto outer = [&](int k) { return v[static_cast<std::size_t>(nInner + k)]; };

    engine::GL::PushMatrix();
    if (fillColour.a > 0.0f) {
        BeginBlock(fillColour, engine::GL::TRIANGLES);
        int prev = 0;
        // Stitches the rings together, pairing outer point o with inner point t. For 3 inner and 5
        // outer points the ratio is 0.6, and o = 0, 1, 2, 3 gives t = 0, 1, 2, 2. Each outer
        // segment adds one triangle and each advance of t one more, here 4 + 2 = 6.
        for (int o = 0; o < outerSegs; ++o) {
            int t = static_cast<int>(std::ceil(ratio * static_cast<float>(o)));
            // Rounding up can step past the last inner point. In a pie slice t would become 1 with
            // only point 0 present; rounding down returns to the apex and yields a fan.
            if (t >= nInner) t = static_cast<int>(std::floor(ratio * static_cast<float>(o)));
            if (t >= nInner) {
                engine::Log::Warning(kTag + "Inner vertex overflow for outer vertex " + std::to_string(o));
                break;
            }
            // Fills the wedge between the old and new inner points before moving on; without it a
            // gap would stay open at the inner edge.
            if (t != prev) {
                for (const Vector3& p : {outer(o), inner(prev), inner(t)}) engine::GL::Vertex(p);
                prev = t;
            }
            for (const Vector3& p : {outer(o), inner(t), outer(o + 1)}) engine::GL::Vertex(p);
        }
        engine::GL::End();
    }
    if (edgeColour.a > 0.0f) {
        BeginBlock(edgeColour, engine::GL::LINES);
        for (int i = 0; i < innerSegs; ++i) {
            engine::GL::Vertex(inner(i));
            engine::GL::Vertex(inner(i + 1));
        }
        for (int k = 0; k < outerSegs; ++k) {
            engine::GL::Vertex(outer(k));
            engine::GL::Vertex(outer(k + 1));
        }
        // The two straight sides, at the start and end angles. In a pie slice both begin at the
        // same apex, as innerSegs is 0.
        engine::GL::Vertex(inner(0));
        engine::GL::Vertex(outer(0));
        engine::GL::Vertex(inner(innerSegs));
        engine::GL::Vertex(outer(outerSegs));
        engine::GL::End();
    }
    engine::GL::PopMatrix();
}

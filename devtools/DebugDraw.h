#pragma once
// World-space debug shapes drawn at once: line shapes (lines, axis triads, grids, boxes,
// cylinders, stars, rectangles, circles) through one selectable line function, and filled
// triangles, quads and ring sectors through the engine's immediate geometry. A caller may
// pick the other line function for the next top-level drawing call only. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
class Material;
class Shader;
class Transform;
}  // namespace engine

class DebugDraw {
public:
    using DDrawLineFunc = std::function<void(const engine::Vector3&, const engine::Vector3&, const engine::Color&)>;
    /// Maps every computed point before it is drawn.
    using DTransformPoint = std::function<engine::Vector3(const engine::Vector3&)>;

    /// Which line function: the engine's debug line or its gizmo line; Null means none set.
    enum class EDrawLineFunc { Null = 0, Debug = 1, Gizmos = 2 };

    /// Grid spacing of planes by default. [Units: wu]
    static constexpr float DefaultPlaneRes = 1.0f;
    /// Points the shared scratch array holds; a sector is coarsened to fit.
    static constexpr int _vertexBufferSize = 64;

    /// The line functions by EDrawLineFunc: none, the debug line, the gizmo line.
    static std::array<DDrawLineFunc, 3> _drawLineFuncs;

    /// Asks for `value` for the next top-level drawing call; Null clears the request. A
    /// second request while one is pending warns and keeps the first.
    static void DrawLineFunc(EDrawLineFunc value);
    /// The line function in use: the request when there is one, else the default (Debug).
    [[nodiscard]] static EDrawLineFunc _drawLineFunc();
    /// Brackets every public drawing call; the request is dropped when the outermost ends.
    static void _OnBegin();
    static void _OnEnd();

    static void DrawLine(const engine::Vector3& start, const engine::Vector3& end, const engine::Color& colour);
    /// Red, green and blue lines along the rotated axes, scaled per axis.
    static void DrawTransform(const engine::Vector3& position, const engine::Quaternion& rotation, const engine::Vector3& scale);
    /// A grid of `size` with lines every `res` across the plane through `pos` with `normal`.
    static void DrawPlane(const engine::Vector3& pos, const engine::Vector3& normal, float size, const engine::Color& colour,
                          std::optional<engine::Vector3> fwdHint = std::nullopt, float res = DefaultPlaneRes);
    /// The grid on the plane dot(x, normal) = distance, around `pos` projected onto it.
    static void DrawPlane(const engine::Vector3& pos, const engine::Vector3& normal, float distance, float size,
                          const engine::Color& colour, std::optional<engine::Vector3> fwdHint = std::nullopt,
                          float res = DefaultPlaneRes);
    /// The grid on the plane a·x + b·y + c·z + d = 0 given as (a, b, c, d).
    static void DrawPlane4(const engine::Vector3& pos, const engine::Vector4& plane, float size, const engine::Color& colour,
                           std::optional<engine::Vector3> fwdHint = std::nullopt, float res = DefaultPlaneRes);
    /// A box of half-sizes `extents`; with `tm`, placed, turned and scaled by it.
    static void DrawBox(const engine::Vector3& centre, const engine::Vector3& extents, const engine::Color& colour,
                        const engine::Transform* tm = nullptr);
    static void DrawCylinder(const engine::Vector3& centre, float radius, float height, float arcLength,
                             const engine::Color& colour, const DTransformPoint& transformPointFn = nullptr);
    static void DrawStar(const engine::Vector3& pos, float innerRadius, float outerRadius, const engine::Color& colour,
                         const engine::Transform* tm = nullptr);
    static void DrawRectangleXZ(const engine::Vector3& centre, float width, float height, const engine::Color& colour,
                                const DTransformPoint& transformPointFn = nullptr);
    /// A circle in the XY plane of segments no longer than `arcLength` (at least 4). [Limit: arcLength > 0]
    static void DrawCircle(const engine::Vector3& centre, float radius, float arcLength, const engine::Color& colour,
                           const DTransformPoint& transformPointFn = nullptr);
    /// The same in the XZ plane, starting at +Z.
    static void DrawCircleXZ(const engine::Vector3& centre, float radius, float arcLength, const engine::Color& colour,
                             const DTransformPoint& transformPointFn = nullptr);

    static void DrawTriImmediate(engine::Vector3 v0, engine::Vector3 v1, engine::Vector3 v2, const engine::Color& faceColour,
                                 const engine::Color& edgeColour, const DTransformPoint& transformPointFn = nullptr);
    static void DrawQuadImmediate(engine::Vector3 v0, engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 v3,
                                  const engine::Color& faceColour, const engine::Color& edgeColour,
                                  const DTransformPoint& transformPointFn = nullptr);
    /// A ring sector (a pie slice for innerRadius 0) in the XY plane, turned and placed; angles
    /// in radians; at most 64 points. [Limit: maxEdgeLength > 0]
    static void DrawCircleSectorImmediate(const engine::Vector3& position, const engine::Quaternion& rotation,
                                          float innerRadius, float outerRadius, float startAngle, float endAngle,
                                          float maxEdgeLength, const engine::Color& fillColour,
                                          const engine::Color& edgeColour, const DTransformPoint& transformPointFn = nullptr);
    /// Finds "DebugDrawShader" and makes its material when missing; true when both exist.
    static bool CheckMaterial();

private:
    static void Line(const engine::Vector3& start, const engine::Vector3& end, const engine::Color& colour);
    static void DrawCircleImpl(const engine::Vector3& centre, float radius, float arcLength, const engine::Color& colour,
                               const DTransformPoint& transformPointFn, bool xz);
};

#pragma once
// The framework's static maths library: rounding, tolerance and range tests, wrapping, linear
// maps, half-life smoothing, a spring step, rotation and projection helpers (MathHelper.cpp),
// and the geometry of boxes, planes, lines, quadratics and cornering arcs with a small linear
// solver (MathHelperGeometry.cpp, MathHelperSolver.cpp). Angles are radians unless a name or
// comment says degrees.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

struct SimpleTransform;

class MathHelper {
public:
    /// 2 pi.
    static constexpr float TAU = 6.2831855f;

    /// A power of ten and its reciprocal, for rounding to decimal places.
    struct ExponentInfo {
        float _exp;
        float _rec;
        constexpr ExponentInfo(float exp, float rec) : _exp(exp), _rec(rec) {}
    };

    /// Slope of the linear approximation of 0.5^p used by EaseTowards.
    static float _halfToPowerGradient;
    /// Entry i holds (10^i, 10^-i) for i = 0..9.
    static const std::array<ExponentInfo, 10> _exponents;

    // ---- Rounding and comparison ------------------------------------------------------------

    /// `n` rounded to `decimalPlaces` (0..9, else std::out_of_range); ties away from zero.
    /// Works for any magnitude: the whole part is truncated in floating point.
    static float RoundToPrecision(float n, int decimalPlaces);
    /// `n` rounded to `decimalPlaces` (0..15, else std::invalid_argument); ties to even.
    static double RoundToPrecision(double n, int decimalPlaces);
    /// Each component rounded by the float form.
    static engine::Vector3 RoundVector3ToPrecision(const engine::Vector3& v, int decimalPlaces);
    /// |a - b| <= tolerance.
    static bool ApproxEquals(float a, float b, float tolerance);
    /// Length of (a - b) <= tolerance.
    static bool ApproxEquals(const engine::Vector2& a, const engine::Vector2& b, float tolerance);
    static bool ApproxEquals(const engine::Vector3& a, const engine::Vector3& b, float tolerance);
    /// min < val < max.
    static bool IsInOpenRange(float val, float min, float max) { return min < val && val < max; }
    /// min <= val <= max.
    static bool IsInClosedRange(float val, float min, float max) { return min <= val && val <= max; }
    /// 0 < val < 1.
    static bool IsBetween01(float val) { return IsInOpenRange(val, 0.0f, 1.0f); }
    /// Both below zero or both above; zero is on neither side.
    static bool SameSideOfZero(float a, float b) { return (a < 0 && b < 0) || (a > 0 && b > 0); }
    /// One below zero and the other above.
    static bool OppositeSidesOfZero(float a, float b) { return (a < 0 && b > 0) || (a > 0 && b < 0); }
    static float Square(float n) { return n * n; }
    /// Logs the error "NaN: " + message when `num` is NaN or infinite.
    static void CheckNan(float num, std::string_view message = "");
    /// Checks each component, with "vec.x: ", "vec.y: " (, "vec.z: ") before the message.
    static void CheckNan(const engine::Vector2& vec, std::string_view message = "");
    static void CheckNan(const engine::Vector3& vec, std::string_view message = "");

    // ---- Wrapping ---------------------------------------------------------------------------

    /// `val` wrapped into [closedMin, openMax). [Limit: closedMin < openMax]
    static float Wrap(float val, float closedMin, float openMax);
    static int Wrap(int val, int closedMin, int openMax);
    static float Wrap01(float val) { return Wrap(val, 0.0f, 1.0f); }
    /// Each Euler angle in degrees wrapped into [-180, 180); 180 becomes -180.
    static engine::Vector3 WrapAngles(const engine::Vector3& angles);

    // ---- Linear maps (not clamped) ------------------------------------------------------------

    /// The line through (x1, y1) and (x2, y2) at x. [Limit: x1 != x2]
    static float Lerp(float x1, float y1, float x2, float y2, float x);
    static double Lerp(double x1, double y1, double x2, double y2, double x);
    static engine::Vector2 LerpVector2(float x1, const engine::Vector2& y1, float x2, const engine::Vector2& y2, float x);
    static engine::Vector3 LerpVector3(float x1, const engine::Vector3& y1, float x2, const engine::Vector3& y2, float x);

    // ---- Smoothing by half-life (lambda in seconds; dt in seconds) ---------------------------

    /// Fraction of the way covered in dt with half-life lambda: 1 - 2^(-dt / lambda); 1 when lambda <= 0.
    static float LambdaDecay(float lambda, float dt);
    /// value * LambdaDecay(lambda, dt).
    static float LambdaDecay(float value, float lambda, float dt);
    /// Clamped lerp from value to target by LambdaDecay(lambda, dt).
    static float LambdaApproach(float value, float target, float lambda, float dt);
    static engine::Vector2 LambdaApproach(const engine::Vector2& value, const engine::Vector2& target, float lambda, float dt);
    static engine::Vector3 LambdaApproach(const engine::Vector3& value, const engine::Vector3& target, float lambda, float dt);
    /// Normalised clamped quaternion lerp by LambdaDecay(lambda, dt).
    static engine::Quaternion LambdaApproach(const engine::Quaternion& value, const engine::Quaternion& target, float lambda, float dt);
    /// As above over the engine's frame time.
    static float LambdaApproach(float value, float target, float lambda);
    static engine::Vector2 LambdaApproach(const engine::Vector2& value, const engine::Vector2& target, float lambda);
    static engine::Vector3 LambdaApproach(const engine::Vector3& value, const engine::Vector3& target, float lambda);
    static engine::Quaternion LambdaApproach(const engine::Quaternion& value, const engine::Quaternion& target, float lambda);
    /// Cheap half-life step, linear in dt and not clamped: overshoots beyond ~1.46 half-lives.
    /// [Limit: lambda > 0]
    static float EaseTowards(float value, float to, float lambda, float dt);
    static float EaseTowards(float value, float to, float lambda);
    /// EaseTowards storing the result in `value` (C++ cannot overload on by-reference alone).
    static void EaseTowardsRef(float& value, float to, float lambda, float dt);
    static void EaseTowardsRef(float& value, float to, float lambda);
    /// One step of a damped spring (pos and vel updated); returns the change of energy.
    static float StepSpring(float& pos, float& vel, float spring, float damping, float extForce, float mass, float dt);

    // ---- Angles and rotations ----------------------------------------------------------------

    /// Signed angle in degrees from v1 to v2 about `normal`.
    static float GetAngle(const engine::Vector3& v1, const engine::Vector3& v2, const engine::Vector3& normal);
    /// Rotation axis and angle (radians) from A to B; axis (1, 0, 0) and 0 when there is none.
    static float GetAxisAndAngle(const engine::Vector3& fromVecA, const engine::Vector3& toVecB, engine::Vector3& axis);
    /// Axis and angle (radians) of `q`; axis (1, 0, 0) for no rotation.
    static void QuaternionToAxisAngleRad(engine::Quaternion q, engine::Vector3& axis, float& angle);
    /// inverse(from) * to.
    static engine::Quaternion GetRelativeQuaternion(const engine::Quaternion& from, const engine::Quaternion& to);
    /// The columns of the rotation matrix of `quat` (not normalised first).
    static void GetAxesFromQuaternion(const engine::Quaternion& quat, engine::Vector3& rightOut, engine::Vector3& upOut,
                                      engine::Vector3& forwardOut);
    /// `v` rotated by `angle` radians about the unit `axis`.
    static engine::Vector3 RotateVector3(const engine::Vector3& v, const engine::Vector3& axis, float angle);
    /// `v` rotated counter-clockwise by `angle` radians.
    static engine::Vector2 RotateVector2(const engine::Vector2& v, float angle);
    /// Half-sizes of the axis-aligned box that holds the box of half-sizes `e` rotated by `angle`.
    static engine::Vector2 RotateExtents2(const engine::Vector2& e, float angle);
    /// B placed in A's frame: posR = posA + rotA * posB, rotR = rotA * rotB.
    static void CombineTransforms(const engine::Vector3& posA, const engine::Quaternion& rotA, const engine::Vector3& posB,
                                  const engine::Quaternion& rotB, engine::Vector3& posR, engine::Quaternion& rotR);
    /// The inverse rigid transform.
    static void InvertTransform(const engine::Vector3& pos, const engine::Quaternion& rot, engine::Vector3& invPos,
                                engine::Quaternion& invRot);

    // ---- Vectors -----------------------------------------------------------------------------

    /// Component of `v` along the unit `axis`.
    static engine::Vector3 ProjectVector3(const engine::Vector3& v, const engine::Vector3& axis);
    static engine::Vector2 ProjectVector2(const engine::Vector2& v, const engine::Vector2& axis);
    /// `v` without its component along the unit `axis`.
    static engine::Vector3 ClipVector3(const engine::Vector3& v, const engine::Vector3& axis);
    static engine::Vector2 ClipVector2(const engine::Vector2& v, const engine::Vector2& axis);
    /// a.x b.y - a.y b.x.
    static float Vector2Cross(const engine::Vector2& a, const engine::Vector2& b);
    /// (-a.y, a.x).
    static engine::Vector2 Vector2Perp(const engine::Vector2& a);
    /// A unit vector perpendicular to `a`; zero for the zero vector.
    static engine::Vector3 GeneratePerpVector3(const engine::Vector3& a);
    /// a x (b x c).
    static engine::Vector3 TripleProduct(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c);
    /// The steepest rising direction along ground with this normal; zero on level ground.
    static engine::Vector3 GetUphillVector(const engine::Vector3& groundNormal);
    /// (sin(360 r), cos(360 r), 0) for a uniform r in [0, 1], 360 r taken as radians.
    static engine::Vector3 RandomOnUnitCircle();
    /// Sum of |extents_i * direction_i|: the box's reach along `direction`.
    static float ExtentInDirection(const engine::Vector2& extents, const engine::Vector2& direction);
    static float ExtentInDirection(const engine::Vector3& extents, const engine::Vector3& direction);
    /// Signs (+1 / -1) of `direction` along the box's right, up and forward axes.
    static engine::Vector3 GetBoxMaxCorner(const engine::Quaternion& boxRot, const engine::Vector3& direction);

    // ---- Bounding boxes and planes -------------------------------------------------------------

    /// World half-sizes of a box with local half-sizes `extents`.
    static engine::Vector3 TransformExtents(const engine::Transform& tm, const engine::Vector3& extents);
    static engine::Vector3 TransformExtents(const engine::Matrix4x4& m, const engine::Vector3& extents);
    static engine::Vector3 TransformExtents(const SimpleTransform& tm, const engine::Vector3& extents);
    /// A local box as a world box: centre mapped as a point, extents as above.
    static engine::Bounds TransformBounds(const engine::Transform& tm, const engine::Bounds& bounds);
    static engine::Bounds TransformBounds(const engine::Matrix4x4& m, const engine::Bounds& bounds);
    static engine::Bounds TransformBounds(const SimpleTransform& tm, const engine::Bounds& bounds);
    /// Local half-sizes of a world box (exact for rotations without scale).
    static engine::Vector3 InverseTransformExtents(const engine::Transform& tm, const engine::Vector3& extents);
    static engine::Vector3 InverseTransformExtents(const SimpleTransform& tm, const engine::Vector3& extents);
    static engine::Bounds InverseTransformBounds(const engine::Transform& tm, const engine::Bounds& bounds);
    static engine::Bounds InverseTransformBounds(const SimpleTransform& tm, const engine::Bounds& bounds);
    /// A plane mapped by `m`; normals follow the inverse transpose so scale keeps them normal.
    static engine::Plane TransformPlane(const engine::Matrix4x4& m, const engine::Plane& plane);
    /// A local plane in world space; a null transform leaves the plane unchanged.
    static engine::Plane TransformPlane(const engine::Transform* tm, const engine::Plane& plane);
    /// A world plane in the transform's local space; a null transform leaves it unchanged.
    static engine::Plane InverseTransformPlane(const engine::Transform* tm, const engine::Plane& plane);

    // ---- Closest points and equations ----------------------------------------------------------

    /// Where along the line pointB + coeffB * dirB it comes closest to pointA; false (coeffB 0)
    /// for a zero direction.
    static bool ClosestPointOnLine(const engine::Vector3& pointA, const engine::Vector3& pointB,
                                   const engine::Vector3& dirB, float& coeffB);
    /// The point of the segment nearest `point`.
    static engine::Vector3 ClosestPointOnLineSegment(const engine::Vector3& point, const engine::Vector3& segStart,
                                                     const engine::Vector3& segEnd);
    static engine::Vector2 ClosestPointOnLineSegment2D(const engine::Vector2& point, const engine::Vector2& segStart,
                                                       const engine::Vector2& segEnd);
    /// Coefficients of the closest points A + coeffA dirA and B + coeffB dirB of two lines;
    /// false (both 0) for parallel lines or a zero direction. Main thread only (shared solver).
    static bool ClosestPointOnLines(const engine::Vector3& pointA, const engine::Vector3& dirA,
                                    const engine::Vector3& pointB, const engine::Vector3& dirB, float& coeffA,
                                    float& coeffB);
    /// Real roots r1 <= r2 (for a > 0) of a x^2 + b x + c; false (both 0) for a = 0 or no real root.
    static bool SolveQuadratic(float a, float b, float c, float& r1, float& r2);

    /// A rows x columns float table, row by row: the augmented matrix of a linear system.
    struct FloatArray2D {
        int rows = 0;
        int columns = 0;
        std::vector<float> values;

        FloatArray2D() = default;
        FloatArray2D(int rowCount, int columnCount)
            : rows(rowCount), columns(columnCount), values(static_cast<std::size_t>(rowCount * columnCount), 0.0f) {}
        /// From nested rows; every row must have the first row's length.
        FloatArray2D(std::initializer_list<std::initializer_list<float>> table);
        float& operator()(int row, int column) { return values[static_cast<std::size_t>(row * columns + column)]; }
        float operator()(int row, int column) const { return values[static_cast<std::size_t>(row * columns + column)]; }
    };

    /// Solves n linear equations in n unknowns (an n x (n + 1) augmented matrix) by Gauss-Jordan
    /// elimination with full pivoting. Keeps its storage between calls.
    class SimEqSolver {
    public:
        SimEqSolver() = default;
        /// Sized for numEqs rows and (numUnknowns, or numEqs when negative) + 1 columns.
        explicit SimEqSolver(int numEqs, int numUnknowns = -1) { SetSize(numEqs, numUnknowns); }
        void SetSize(int numEqs, int numUnknowns = -1);
        /// The solution, or null when the system is singular. The array is the solver's own and
        /// the next call overwrites it. `m` must have rows + 1 columns (std::invalid_argument).
        const std::vector<float>* Solve(const FloatArray2D& m);

    private:
        void SetNumRowsColumns(int rows, int columns);
        void Initialise(const FloatArray2D& m);
        void FindPivot(int step);
        float& At(int row, int column) { return _lm(_rm[static_cast<std::size_t>(row)], _cm[static_cast<std::size_t>(column)]); }
        void NormalisePivotRow(int step);
        void EliminateBelow(int step);
        void BackSubstitute();

        FloatArray2D _lm;
        int _nr = 0;
        int _nc = 0;
        std::vector<int> _rm;
        std::vector<int> _cm;
        std::vector<int> _cmi;
        int _pr = -1;
        int _pc = -1;
        float _pv = 0.0f;
        std::vector<float> _sv;
    };

    /// Shared by ClosestPointOnLines.
    static SimEqSolver _sClosestPointOnLinesSolver;
    static FloatArray2D _sClosestPointOnLinesEqs;

    // ---- Cornering on an arc ---------------------------------------------------------------------
    // A vehicle at originPosition heading along originRotation's forward towards destinationPosition.

    /// Radius of the arc tangent to the heading through the destination: d / (2 sin theta);
    /// infinite when the destination lies straight ahead.
    static float GetCircleRadius(const engine::Vector3& originPosition, const engine::Quaternion& originRotation,
                                 const engine::Vector3& destinationPosition);
    /// Centre of that arc, on the destination's side of the heading.
    static engine::Vector3 GetCircleCenter(const engine::Vector3& originPosition, const engine::Quaternion& originRotation,
                                           const engine::Vector3& destinationPosition);
    /// Length of that arc; +infinity when the radius is not finite.
    static float GetArcDistance(const engine::Vector3& originPosition, const engine::Quaternion& originRotation,
                                const engine::Vector3& destinationPosition);
    /// Tightest radius at `maxSpeed`: |maxSpeed^2 / (grip * gravity)|.
    static float GetCircleRadius(float maxSpeed, float grip, float gravity);
    /// Fastest speed through a turn of `radius`: sqrt|radius grip gravity|; a radius that is not
    /// finite counts as 10000.
    static float GetMaxSpeed(float radius, float grip, float gravity);
    /// The speed to carry into the arc to the destination: the turn's limit, or less when braking
    /// over the arc must reach destinationSpeed; never below 1.
    static float GetMaxSpeed(const engine::Vector3& originPosition, const engine::Quaternion& originRotation,
                             const engine::Vector3& destinationPosition, float destinationSpeed, float grip,
                             float deceleration, float gravity);

private:
    static float HalfToPowerApprox(float p);
};

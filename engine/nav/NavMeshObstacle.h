#pragma once
// Something agents go around. A carving obstacle cuts its footprint (grown by the agent radius)
// out of the mesh, so paths avoid it; otherwise agents steer around it as they pass. Carving
// updates follow the mesh's rebuild delay after the obstacle moves.

#include "engine/core/Behaviour.h"
#include <vector>

#include "engine/math/Bounds.h"

namespace engine {

class NavMeshObstacle : public Behaviour {
public:
    enum class Shape { Capsule = 0, Box = 1 };

    [[nodiscard]] Shape shape() const { return _shape; }
    void shape(Shape value);
    /// Centre in the object's local space.
    [[nodiscard]] Vector3 center() const { return _center; }
    void center(const Vector3& value);
    /// Box size in local units. [Usual: one]
    [[nodiscard]] Vector3 size() const { return _size; }
    void size(const Vector3& value);
    /// Capsule radius and height in local units. [Usual: 0.5, 2]
    [[nodiscard]] float radius() const { return _radius; }
    void radius(float value);
    [[nodiscard]] float height() const { return _height; }
    void height(float value);
    [[nodiscard]] bool carving() const { return _carving; }
    void carving(bool value);

    /// The obstacle's footprint (as cut) and its world box.
    void Footprint(std::vector<Vector3>& corners, float& minY, float& maxY) const;
    [[nodiscard]] Bounds WorldBounds() const;

    ~NavMeshObstacle() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshWorld;
    void Changed();
    Shape _shape = Shape::Box;
    Vector3 _center;
    Vector3 _size = Vector3::one();
    float _radius = 0.5f;
    float _height = 2.0f;
    bool _carving = false;
    bool _registered = false;
    int _crowdIndex = -1;          // avoidance stand-in when not carving
    Bounds _builtBounds;
    Vector3 _builtPosition;
};

}  // namespace engine

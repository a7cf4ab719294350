#pragma once
// Holds the mesh a mesh renderer on the same object draws.

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class Mesh;

class MeshFilter final : public Component {
public:
    [[nodiscard]] const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void sharedMesh(std::shared_ptr<Mesh> value) { _mesh = std::move(value); _ownCopy = false; }
    /// This filter's own copy of its mesh, made on first use, for code that edits it.
    std::shared_ptr<Mesh> mesh();
    void mesh(std::shared_ptr<Mesh> value) { sharedMesh(std::move(value)); }

private:
    friend struct MeshFilterFields;
    std::shared_ptr<Mesh> _mesh;
    bool _ownCopy = false;
};

}  // namespace engine

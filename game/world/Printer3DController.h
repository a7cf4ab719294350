#pragma once
// The 3D-printer prop: the resin sinks while the print level climbs, a laser sheet sweeps and
// widens over the print, and the print material shows the level reached.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class LineRenderer;
class Material;
class SceneObject;
}  // namespace engine

class Printer3DController : public engine::Behaviour {
public:
    float _animSpeed = 0.0f;
    float _baseLazerWidth = 0.0f;
    float _baseLazerPos = 0.0f;
    float _lazerMoveDistance = 0.0f;
    engine::Vector3 _liquidResinBasePos;
    float _printLevel = 0.0f;
    engine::Ref<engine::SceneObject> _liquidResinObj;
    engine::Ref<engine::SceneObject> _3dLazerObj;
    engine::Ref<engine::Material> _3dPrintMaterial;
    engine::Ref<engine::LineRenderer> _showLaserEffect;  ///< The laser sheet; only its width is driven.

protected:
    void Start() override;
    void Update() override;
};

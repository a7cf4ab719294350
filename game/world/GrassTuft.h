#pragma once
// A grass pickup: it grows into view shortly after it appears, wobbles now and then to be
// noticed, and once collected leaves its grass on the tile to sink away.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider;
class MeshRenderer;
class SceneObject;
}  // namespace engine

class GrassTuft : public engine::Behaviour {
public:
    bool TWEENING = false;  ///< A punch of this tuft is running.
    float _targetYOffset = 0.0f;
    float _startYOffset = 0.0f;
    float _tuftAnimTime = 0.0f;    ///< Grow time left, from 1 down; 0 when idle.
    float _shrinkAnimTime = 0.0f;  ///< Shrink time, from 0 up; 1 when idle.
    engine::Ref<engine::SceneObject> _grassObj;
    engine::Ref<engine::MeshRenderer> _rend;  ///< Its material's "_Cutoff" fades the grass.
    engine::Ref<engine::BoxCollider> _box;    ///< The pickup volume, on once grown enough.

    void GrowGrass();
    void NoticeMe();
    /// The player collected the tuft: the grass stays on the tile and sinks away.
    void ShrinkGrass();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Punch(float height);
    void SetCutoff(float value);
};

#pragma once
// A world object the paint match tints: a painter (tagged "Player") standing in its trigger
// during the match turns it red and becomes its owner; the match counts the player's objects
// and greys them all again at the reset.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class MeshRenderer;
}
namespace TavikEngine {
class ReactBounce;
}

class ColorChangingMesh : public engine::Behaviour {
public:
    static constexpr engine::Color GREY{0.5f, 0.5f, 0.5f, 1.0f};

    /// Grey at once with no owner when forced; called on start and by the match reset.
    void ClearColor(bool force = false);
    engine::Routine ApplyTint(engine::Color destCol, float changeTime, bool force = false);
    /// `chunkCol`'s hue at saturation 1 and value 0.618.
    [[nodiscard]] static engine::Color GetAdjustedColorForObjTinting(const engine::Color& chunkCol);
    [[nodiscard]] int GetColorID() const { return _colorID; }

    /// Player index of the last painter; -1 when grey.
    int _colorID = -1;
    /// A tint runs; contacts wait meanwhile.
    bool _changingColor = false;
    std::vector<engine::Ref<engine::MeshRenderer>> _meshRends;
    engine::Ref<TavikEngine::ReactBounce> reactBounce;
    int _lastPlayerIndex = 0;

protected:
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
};

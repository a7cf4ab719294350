#pragma once
// Alpha, interactivity and raycast blocking for a whole branch of the UI at once. Groups
// multiply down the hierarchy until one ignores its parents.

#include "engine/core/Behaviour.h"

namespace engine {

class Transform;

class CanvasGroup final : public Behaviour {
public:
    /// Opacity multiplied into every graphic below. [Limit: 0..1]
    [[nodiscard]] float alpha() const { return _alpha; }
    void alpha(float value);
    /// Whether selectables below accept input. [Usual: true]
    [[nodiscard]] bool interactable() const { return _interactable; }
    void interactable(bool value) { _interactable = value; }
    /// Whether graphics below can be hit by pointer raycasts. [Usual: true]
    [[nodiscard]] bool blocksRaycasts() const { return _blocksRaycasts; }
    void blocksRaycasts(bool value) { _blocksRaycasts = value; }
    /// Whether groups above this one are ignored.
    [[nodiscard]] bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void ignoreParentGroups(bool value);

    void OnEnable() override;
    void OnDisable() override;

    /// The combined group state at `transform`.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    [[nodiscard]] static State At(const Transform& transform);

private:
    friend struct CanvasGroupFields;
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine

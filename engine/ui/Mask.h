#pragma once
// Clipping of a UI branch to a rectangle: the graphics below a mask draw only inside the
// mask's rectangle, and pointer raycasts outside it miss them. Mask keeps the look of the
// graphic on its own object unless told not to show it; RectMask2D has no graphic of its own.

#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

class Mask final : public Behaviour {
public:
    /// Whether the graphic on the mask's own object is drawn. [Usual: true]
    [[nodiscard]] bool showMaskGraphic() const { return _showMaskGraphic; }
    void showMaskGraphic(bool value);
    [[nodiscard]] RectTransform* rectTransform() const;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct MaskFields;
    bool _showMaskGraphic = true;
};

class RectMask2D final : public Behaviour {
public:
    [[nodiscard]] RectTransform* rectTransform() const;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

#pragma once
// Sets the scale factor of the canvas on its object from the screen: a constant factor, a
// factor that fits a reference resolution, or one that keeps physical sizes.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class CanvasScaler final : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    [[nodiscard]] ScaleMode uiScaleMode() const { return _scaleMode; }
    void uiScaleMode(ScaleMode value) { _scaleMode = value; }
    /// The factor of ConstantPixelSize. [Usual: 1]
    [[nodiscard]] float scaleFactor() const { return _scaleFactor; }
    void scaleFactor(float value) { _scaleFactor = value; }
    /// The resolution the UI was laid out for. [Usual: 800 x 600]
    [[nodiscard]] Vector2 referenceResolution() const { return _referenceResolution; }
    void referenceResolution(const Vector2& value) { _referenceResolution = value; }
    [[nodiscard]] ScreenMatchMode screenMatchMode() const { return _matchMode; }
    void screenMatchMode(ScreenMatchMode value) { _matchMode = value; }
    /// 0 fits the width, 1 the height, between them a blend in log space. [Limit: 0..1]
    [[nodiscard]] float matchWidthOrHeight() const { return _match; }
    void matchWidthOrHeight(float value) { _match = value; }
    /// Screen density assumed for a canvas unit under ConstantPhysicalSize. [Usual: 96]
    [[nodiscard]] float defaultSpriteDPI() const { return _spriteDpi; }
    void defaultSpriteDPI(float value) { _spriteDpi = value; }

    /// The factor for a screen of `width` x `height` pixels at `dpi`.
    [[nodiscard]] float ComputeScaleFactor(float width, float height, float dpi) const;
    /// Applies the factor to the canvas on this object (the canvas system calls it each frame).
    void Handle();

private:
    friend struct CanvasScalerFields;
    ScaleMode _scaleMode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1.0f;
    Vector2 _referenceResolution{800.0f, 600.0f};
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _match = 0.0f;
    float _spriteDpi = 96.0f;
};

}  // namespace engine

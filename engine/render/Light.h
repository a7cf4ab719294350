#pragma once
// A light. Lit materials are shaded by the brightest directional light plus up to four
// point or spot lights nearest the camera, over the ambient colour of RenderSettings.

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light final : public Behaviour {
public:
    [[nodiscard]] LightType type() const { return _type; }
    void type(LightType value) { _type = value; }
    [[nodiscard]] Color color() const { return _color; }
    void color(const Color& value) { _color = value; }
    /// Brightness multiplier. [Usual: 1]
    [[nodiscard]] float intensity() const { return _intensity; }
    void intensity(float value) { _intensity = value; }
    /// Reach of point and spot lights in world units. [Usual: 10]
    [[nodiscard]] float range() const { return _range; }
    void range(float value) { _range = value; }
    /// Full cone angle of spot lights in degrees. [Usual: 30]
    [[nodiscard]] float spotAngle() const { return _spotAngle; }
    void spotAngle(float value) { _spotAngle = value; }

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

private:
    friend struct LightFields;
    LightType _type = LightType::Directional;
    Color _color = Color::white();
    float _intensity = 1.0f;
    float _range = 10.0f;
    float _spotAngle = 30.0f;
};

/// Scene-wide render facts.
class RenderSettings {
public:
    /// Light added to every lit surface. [Usual: (0.4, 0.4, 0.45)]
    [[nodiscard]] static Color ambientLight();
    static void ambientLight(const Color& value);
};

}  // namespace engine

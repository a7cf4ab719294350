/*
 * Describes a light's stored fields for reflection, lists the light in the render registry while
 * it is enabled, and holds the ambient colour shared by the whole program.
 */
#include "engine/render/Light.h"

#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

struct LightFields {
    static void Describe(TypeBuilder<Light>& type) {
        type.Base<Behaviour>()
            .Field("_type", &Light::_type)
            .Field("_color", &Light::_color)
            .Field("_intensity", &Light::_intensity)
            .Field("_range", &Light::_range)
            .Field("_spotAngle", &Light::_spotAngle);
    }
};

ISLE_REGISTER_TYPE(Light, "engine.Light") { LightFields::Describe(type); }

// Removes again even after OnDisable, so no path to destruction leaves the registry pointing at a
// dead light.
Light::~Light() { RenderRegistry::Remove(*this); }
void Light::OnEnable() { RenderRegistry::Add(*this); }
void Light::OnDisable() { RenderRegistry::Remove(*this); }

namespace {
const Color kDefaultAmbient{0.4f, 0.4f, 0.45f, 1.0f};
Color& Ambient() {
    static Color ambient = kDefaultAmbient;
    return ambient;
}
// Puts the default back when Statics runs its callbacks, so an earlier ambient value does not
// carry over.
const bool s_registered = Statics::Register([] { Ambient() = kDefaultAmbient; });
}  // namespace

Color RenderSettings::ambientLight() { return Ambient(); }
void RenderSettings::ambientLight(const Color& value) { Ambient() = value; }

}  // namespace engine

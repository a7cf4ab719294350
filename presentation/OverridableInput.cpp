/*
 * Passes touch queries to a replacement function when one is set and to the base input source
 * otherwise. Awake and OnDestroy maintain one shared reference, through which callers reach the
 * instance to override.
 */
#include "presentation/OverridableInput.h"

#include "engine/base/Statics.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(OverridableInput, "TavikEngine.OverridableInput") { type.Base<engine::BaseInputSource>(); }

namespace {
engine::Ref<OverridableInput>& Instance() {
    static engine::Ref<OverridableInput> instance;
    static const bool registered = engine::Statics::Register([] { instance = nullptr; });
    (void)registered;
    return instance;
}
}  // namespace

OverridableInput* OverridableInput::_pInstance() { return Instance().get(); }

void OverridableInput::Awake() {
    engine::BaseInputSource::Awake();
    // A later instance leaves a live first one registered.
    if (!Instance()) Instance() = this;
}

void OverridableInput::OnDestroy() {
    // Destroying an unregistered instance must not clear another's registration.
    if (Instance().get() == this) Instance() = nullptr;
    engine::BaseInputSource::OnDestroy();
}

int OverridableInput::touchCount() const {
    // Copies, so an override may remove itself while it runs.
    if (DGetTouchCount getCount = _getTouchCountOverride) return getCount();
    return engine::BaseInputSource::touchCount();
}

engine::Touch OverridableInput::GetTouch(int index) const {
    // Count and touch overrides are independent; setting one leaves the other on the base source.
    if (DGetTouch getTouch = _getTouchOverride) return getTouch(index);
    return engine::BaseInputSource::GetTouch(index);
}

}  // namespace TavikEngine

/*
 * Registers the element as a Behaviour and lists no fields.
 */
#include "presentation/ButtonUI.h"

#include "engine/core/Reflection.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(ButtonUI, "TavikEngine.ButtonUI") { type.Base<engine::Behaviour>(); }

}  // namespace TavikEngine

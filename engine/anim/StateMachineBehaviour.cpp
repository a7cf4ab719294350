/*
 * Registers the behaviour base class with reflection under its engine name.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include "engine/core/Reflection.h"

namespace engine {

ISLE_REGISTER_TYPE(StateMachineBehaviour, "engine.StateMachineBehaviour") {}

}  // namespace engine

/*
 * Registers the vertical list with reflection as a kind of ScrollingPooledListBase.
 */
#include "presentation/VerticalScrollingPooledList.h"

#include "engine/core/Reflection.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(VerticalScrollingPooledList, "TavikEngine.VerticalScrollingPooledList") { type.Base<ScrollingPooledListBase>(); }

}  // namespace TavikEngine

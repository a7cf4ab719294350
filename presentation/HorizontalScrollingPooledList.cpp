/*
 * Registers the horizontal list under its pooled base and adds no fields here.
 */
#include "presentation/HorizontalScrollingPooledList.h"

#include "engine/core/Reflection.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(HorizontalScrollingPooledList, "TavikEngine.HorizontalScrollingPooledList") { type.Base<ScrollingPooledListBase>(); }

}  // namespace TavikEngine

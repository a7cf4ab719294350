/*
 * Left and bottom are stored in offsetMin as given; right and top go into offsetMax with their
 * sign flipped.
 */
#include "presentation/RectTransformExtensions.h"

#include "engine/ui/RectTransform.h"

namespace TavikEngine {

void RectTransformExtensions::SetLeft(engine::RectTransform& rt, float left) {
    rt.offsetMin({left, rt.offsetMin().y});
}

void RectTransformExtensions::SetRight(engine::RectTransform& rt, float right) {
    // An inset of 10 from the right edge is stored as x = -10.
    rt.offsetMax({-right, rt.offsetMax().y});
}

void RectTransformExtensions::SetTop(engine::RectTransform& rt, float top) {
    rt.offsetMax({rt.offsetMax().x, -top});
}

void RectTransformExtensions::SetBottom(engine::RectTransform& rt, float bottom) {
    rt.offsetMin({rt.offsetMin().x, bottom});
}

}  // namespace TavikEngine

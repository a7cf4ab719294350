/*
 * Turns each participating child's running index into an anchored position during LateUpdate.
 * Setting an anchored position sends a report even for an equal value, so the comparison before
 * the write keeps a settled layout from reporting every frame.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ISLE_REGISTER_TYPE(LayoutGroup, "engine.LayoutGroup") {
    type.Base<Behaviour>()
        .Field("_start", &LayoutGroup::_start)
        .Field("_step", &LayoutGroup::_step)
        .Field("_perLine", &LayoutGroup::_perLine)
        .Field("_lineStep", &LayoutGroup::_lineStep)
        .Field("_includeInactive", &LayoutGroup::_includeInactive);
}

void LayoutGroup::Arrange() {
    int k = 0;
    const Transform& parent = transform();
    for (int i = 0; i < parent.childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(parent.GetChild(i));
        if (child == nullptr || (!_includeInactive && !child->sceneObject().activeSelf())) continue;
        const int line = _perLine > 0 ? k / _perLine : 0;
        const int place = _perLine > 0 ? k % _perLine : k;
        ++k;
        const Vector2 at = _start + _step * static_cast<float>(place) + _lineStep * static_cast<float>(line);
        if (child->anchoredPosition() != at) child->anchoredPosition(at);
    }
}

}  // namespace engine

/*
 * Holds the opacity and input switches of a UI branch and combines them for any place in the
 * hierarchy. Changes to opacity or parent handling, and enabling or disabling, mark the root
 * canvas, because the combined alpha is baked into its vertex colours.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/UIChanges.h"

namespace engine {

struct CanvasGroupFields {
    static void Describe(TypeBuilder<CanvasGroup>& type) {
        // Unlike the plain fields, _alpha is set through alpha(), so the value is clamped and the
        // canvas marked.
        type.Base<Behaviour>()
            .Property<float>("_alpha", [](const CanvasGroup& g) { return g._alpha; }, [](CanvasGroup& g, const float& v) { g.alpha(v); })
            .Field("_interactable", &CanvasGroup::_interactable)
            .Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts)
            .Field("_ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
    }
};

ISLE_REGISTER_TYPE(CanvasGroup, "engine.CanvasGroup") { CanvasGroupFields::Describe(type); }

void CanvasGroup::alpha(float value) {
    // Clamped before the comparison, so setting 1.5 on an opaque group counts as no change.
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == _alpha) return;
    _alpha = value;
    UIChanges::GraphicChanged(transform());
}

void CanvasGroup::ignoreParentGroups(bool value) {
    _ignoreParentGroups = value;
    UIChanges::GraphicChanged(transform());
}

void CanvasGroup::OnEnable() { UIChanges::GraphicChanged(transform()); }
void CanvasGroup::OnDisable() { UIChanges::GraphicChanged(transform()); }

// Walks from the object itself upwards: two groups of alpha 0.5 give 0.25, and one false switch
// makes the result false.
CanvasGroup::State CanvasGroup::At(const Transform& transform) {
    State state;
    for (const SceneObject* object = &transform.sceneObject(); object != nullptr; object = object->parent()) {
        bool stop = false;
        for (const CanvasGroup* group : object->GetComponents<CanvasGroup>()) {
            if (!group->isActiveAndEnabled()) continue;
            state.alpha *= group->_alpha;
            state.interactable = state.interactable && group->_interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->_blocksRaycasts;
            stop = stop || group->_ignoreParentGroups;
        }
        // Tested after the object's whole list, so groups beside the one that ignores its parents
        // still count.
        if (stop) break;
    }
    return state;
}

}  // namespace engine

/*
 * Turns a left click or a direct Press call into an onClick event; both go through Press, so they
 * obey the same checks.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

struct ButtonFields {
    static void Describe(TypeBuilder<Button>& type) {
        // Only the persistent calls are exposed as a property; its setter replaces that list and
        // touches nothing else of the event.
        type.Base<Selectable>()
            .Property<std::vector<PersistentCall>>(
                "_onClick", [](const Button& b) { return b._onClick.persistentCalls; },
                [](Button& b, const std::vector<PersistentCall>& calls) { b._onClick.persistentCalls = calls; })
            .Method("Press", &Button::Press);
    }
};

ISLE_REGISTER_TYPE(Button, "engine.Button") { ButtonFields::Describe(type); }

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    _onClick.Invoke();
}

}  // namespace engine

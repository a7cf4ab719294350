/*
 * Takes, classifies and looks up the event being handled. Use() changes type but leaves rawType,
 * so isMouse and isKey still answer after a control took the event.
 */
#include "engine/gui/GUIEvent.h"

#include "engine/gui/GuiContext.h"

namespace engine {

void GUIEvent::Use() {
    // Each control needs these two, to be measured and drawn.
    if (type == EventType::Repaint || type == EventType::Layout) return;
    type = EventType::Used;
}

bool GUIEvent::isMouse() const {
    return rawType == EventType::MouseDown || rawType == EventType::MouseUp || rawType == EventType::MouseMove ||
           rawType == EventType::MouseDrag || rawType == EventType::ScrollWheel;
}

bool GUIEvent::isKey() const { return rawType == EventType::KeyDown || rawType == EventType::KeyUp; }

GUIEvent& GUIEvent::current() { return gui_internal::Context().event; }

}  // namespace engine

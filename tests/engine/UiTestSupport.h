#pragma once
// Small builders shared by the UI tests: an overlay canvas and UI objects under it.

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

inline engine::RectTransform& RectOf(engine::SceneObject* object) {
    return static_cast<engine::RectTransform&>(object->transform());
}

/// An overlay canvas covering the screen.
inline engine::Canvas* MakeCanvas(const char* name = "Canvas") {
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>(name);
    return object->AddComponent<engine::Canvas>();
}

/// A UI object under `parent` with a bottom-left pivot at `position` (parent-local), `size` big,
/// anchored to the parent's bottom-left corner.
inline engine::SceneObject* MakeUi(const char* name, engine::Transform& parent, engine::Vector2 position, engine::Vector2 size) {
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>(name);
    engine::RectTransform& rect = RectOf(object);
    rect.SetParent(&parent, false);
    rect.anchorMin({0, 0});
    rect.anchorMax({0, 0});
    rect.pivot({0, 0});
    rect.sizeDelta(size);
    rect.anchoredPosition(position);
    return object;
}

}  // namespace uitest

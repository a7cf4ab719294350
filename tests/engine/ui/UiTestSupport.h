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

/// A UI object with the default rectangle under `parent`, or a root when it is null.
inline engine::SceneObject* MakeUi(const char* name, engine::Transform* parent) {
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>(name);
    if (parent != nullptr) object->transform().SetParent(parent, false);
    return object;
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

#include <vector>

#include "engine/testing/TestRuntime.h"
#include "engine/ui/BaseInputSource.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"

namespace uitest {

/// A replaceable input source that plays scripted touches.
class ScriptedInput final : public engine::BaseInputSource {
public:
    std::vector<engine::Touch> touches;
    [[nodiscard]] int touchCount() const override { return static_cast<int>(touches.size()); }
    [[nodiscard]] engine::Touch GetTouch(int index) const override { return touches[static_cast<std::size_t>(index)]; }
    [[nodiscard]] bool mousePresent() const override { return false; }
};

/// An event system fed by scripted touches of one finger, one frame per call.
class PointerRig {
public:
    explicit PointerRig(engine::testing::TestRuntime& runtime) : _runtime(runtime) {
        engine::SceneObject* es = engine::SceneObject::Create("EventSystem");
        es->AddComponent<engine::EventSystem>();
        input = engine::SceneObject::Create("Script")->AddComponent<ScriptedInput>();
        es->AddComponent<engine::StandaloneInputModule>()->inputOverride(input);
    }
    void Touch(engine::TouchPhase phase, engine::Vector2 position) {
        input->touches = {engine::Touch{0, position, {}, 0.0f, 1, phase}};
        _runtime.StepFrames(1);
        if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled) input->touches.clear();
    }
    void Tap(engine::Vector2 position) {
        Touch(engine::TouchPhase::Began, position);
        Touch(engine::TouchPhase::Ended, position);
    }
    /// Presses at `from`, moves to `to` in `steps` frames and lifts there.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 4) {
        Touch(engine::TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) Touch(engine::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps));
        Touch(engine::TouchPhase::Ended, to);
    }
    ScriptedInput* input = nullptr;

private:
    engine::testing::TestRuntime& _runtime;
};

}  // namespace uitest

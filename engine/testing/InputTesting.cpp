/*
 * Drives the engine's input and GUI from tests by injecting events and then stepping the runtime,
 * so the events are handled by ordinary frames. Pointer helpers take GUI points and convert them
 * with FromGui before injection.
 */
#include "engine/testing/InputTesting.h"

#include "engine/core/SceneObject.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/testing/TestRuntime.h"

namespace engine::testing {

// Whatever `draw` captures by reference must stay alive while frames can still run the probe.
OnGuiProbe* AddOnGui(std::function<void()> draw) {
    GUI::Install();
    auto* probe = SceneObject::Create("OnGuiProbe")->AddComponent<OnGuiProbe>();
    probe->draw = std::move(draw);
    return probe;
}

std::shared_ptr<RecordingGuiBackend> RecordGui() {
    auto backend = std::make_shared<RecordingGuiBackend>();
    GUI::SetBackend(backend);
    return backend;
}

// Only y flips: on a screen 600 high, GUI y 25 becomes input y 575.
Vector2 FromGui(Vector2 guiPoint) { return {guiPoint.x, static_cast<float>(Input::screenHeight()) - guiPoint.y}; }

void ClickGui(TestRuntime& runtime, Vector2 guiPoint) {
    InputInjector::MouseMove(FromGui(guiPoint));
    InputInjector::MouseDown(0);
    // Stepping between press and release gives each its own frame instead of putting both into
    // one.
    runtime.StepFrames(1);
    InputInjector::MouseUp(0);
    runtime.StepFrames(1);
}

void DragGui(TestRuntime& runtime, Vector2 from, Vector2 to, int steps) {
    InputInjector::MouseMove(FromGui(from));
    InputInjector::MouseDown(0);
    runtime.StepFrames(1);
    // Counting from 1 makes the last fraction exactly 1, so the drag ends on `to`: 4 steps over
    // 100 units stop at 25, 50, 75 and 100. With 0 steps the pointer never leaves `from`.
    for (int i = 1; i <= steps; ++i) {
        InputInjector::MouseMove(FromGui(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps))));
        runtime.StepFrames(1);
    }
    InputInjector::MouseUp(0);
    runtime.StepFrames(1);
}

void TapGui(TestRuntime& runtime, Vector2 guiPoint) {
    InputInjector::TouchBegin(0, FromGui(guiPoint));
    runtime.StepFrames(1);
    InputInjector::TouchEnd(0);
    runtime.StepFrames(1);
}

void PressKey(TestRuntime& runtime, KeyCode key) {
    InputInjector::KeyDown(key);
    runtime.StepFrames(1);
    InputInjector::KeyUp(key);
    runtime.StepFrames(1);
}

void TypeText(TestRuntime& runtime, std::string_view text) {
    InputInjector::Text(text);
    runtime.StepFrames(1);
}

}  // namespace engine::testing

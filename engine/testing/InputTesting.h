#pragma once
// Test helpers for input and the immediate-mode GUI: clicks and taps at GUI points, key
// presses and typing over frames, a recording GUI backend, and a behaviour that runs any
// function as its OnGUI.
//
//     engine::testing::TestRuntime runtime;
//     auto gui = engine::testing::RecordGui();
//     bool clicked = false;
//     engine::testing::AddOnGui([&] { clicked |= engine::GUI::Button({10, 10, 100, 30}, "Go"); });
//     engine::testing::ClickGui(runtime, {50, 25});

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/gui/RecordingGuiBackend.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine::testing {

class TestRuntime;

/// A behaviour whose OnGUI calls `draw`.
class OnGuiProbe : public Behaviour {
public:
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

/// A new object with an OnGuiProbe running `draw`.
OnGuiProbe* AddOnGui(std::function<void()> draw);
/// Installs and returns a recording backend for the GUI.
std::shared_ptr<RecordingGuiBackend> RecordGui();

/// A GUI point (origin top-left) in input space (origin bottom-left).
[[nodiscard]] Vector2 FromGui(Vector2 guiPoint);
/// Moves the mouse to `guiPoint`, presses (one frame), releases (next frame).
void ClickGui(TestRuntime& runtime, Vector2 guiPoint);
/// Presses at `from`, drags to `to` in `steps` frames, releases there.
void DragGui(TestRuntime& runtime, Vector2 from, Vector2 to, int steps = 4);
/// Puts finger 0 down at `guiPoint` for one frame and lifts it the next.
void TapGui(TestRuntime& runtime, Vector2 guiPoint);
/// Presses `key` for one frame and releases it the next.
void PressKey(TestRuntime& runtime, KeyCode key);
/// Types `text` in one frame.
void TypeText(TestRuntime& runtime, std::string_view text);

}  // namespace engine::testing

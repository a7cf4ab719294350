/*
 * Forwards section calls to a profiler that Awake creates, dropping them while the object is
 * inactive or no profiler exists yet. Start opens the first tree, and each repaint then closes,
 * draws and resets it, so one tree covers the time from one repaint to the next.
 */
#include "devtools/DebugProfilerBase.h"

#include "engine/core/Reflection.h"
#include "engine/device/Screen.h"
#include "engine/gui/GUIEvent.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(DebugProfilerBase, "TavikEngine.DebugProfilerBase") {
    // The reflection registry has no rectangle field type; the box's rectangle is set in code.
    type.Base<engine::Behaviour>().Field("_maxSections", &DebugProfilerBase::_maxSections);
}

bool DebugProfilerBase::_pIsEnabled() const { return sceneObject().activeSelf(); }

void DebugProfilerBase::_pIsEnabled(bool value) { sceneObject().SetActive(value); }

bool DebugProfilerBase::_pIsShowAccumulated() const {
    return _profiler != nullptr && _profiler->IsShowAccumulated();
}

// The flag lives in the profiler, so a value set before Awake is lost and the profiler starts with
// it on.
void DebugProfilerBase::_pIsShowAccumulated(bool value) {
    if (_profiler != nullptr) _profiler->IsShowAccumulated(value);
}

void DebugProfilerBase::BeginSection(std::string_view label, std::string_view firstSplitLabel) {
    if (Measuring()) _profiler->BeginSection(label, firstSplitLabel);
}

void DebugProfilerBase::EndSection(bool isDumpToConsole) {
    if (Measuring()) _profiler->EndSection(isDumpToConsole);
}

void DebugProfilerBase::SplitSection(std::string_view splitLabel) {
    if (Measuring()) _profiler->SplitSection(splitLabel);
}

void DebugProfilerBase::SetInt(std::string_view data, int value) {
    if (Measuring()) _profiler->SetInt(data, value);
}

void DebugProfilerBase::Increment(std::string_view data) {
    if (Measuring()) _profiler->Increment(data);
}

// Unlike the section calls, this also works while the object is inactive.
std::string DebugProfilerBase::Dump() const { return _profiler != nullptr ? _profiler->Dump() : std::string(); }

// The pool size is read once here; changing _maxSections later has no effect on this profiler.
void DebugProfilerBase::Awake() { _profiler = std::make_unique<DebugProfiler>(_maxSections); }

void DebugProfilerBase::Start() {
    _hasStarted = true;
    if (_profiler != nullptr) _profiler->Reset();
}

void DebugProfilerBase::OnEnable() {
    // Turned on again: the open root would otherwise span all the time it was off.
    if (_hasStarted && _profiler != nullptr) _profiler->Reset();
}

void DebugProfilerBase::OnGUI() {
    // Other GUI events must leave the tree alone, or one frame's measure would be cut into pieces.
    if (engine::GUIEvent::current().type != engine::EventType::Repaint || _profiler == nullptr) return;
    _profiler->FinalizeFrame();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Recomputed per repaint to follow the screen size: x 0.5 with width 0.5 on 1920 pixels spans
    // 960 to 1920.
    _outputRectScreen = engine::Rect::MinMaxRect(_outputRectNorm.xMin() * w, _outputRectNorm.yMin() * h,
                                                 _outputRectNorm.xMax() * w, _outputRectNorm.yMax() * h);
    _profiler->RenderGui(_outputRectScreen);
    // Must come after drawing, since it hands the drawn sections back to the pool.
    _profiler->Reset();
}

}  // namespace TavikEngine

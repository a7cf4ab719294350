#pragma once
// A component that owns one DebugProfiler, closes and draws its tree in every repaint of the
// immediate-mode GUI pass, then opens the next frame's "root". Sections are taken only while
// the component's object is active.

#include <memory>
#include <string>
#include <string_view>

#include "devtools/DebugProfiler.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rect.h"

namespace TavikEngine {

class DebugProfilerBase : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[DebugProfilerBase] ";

    /// Whether the component's own object is active; setting it activates or deactivates it.
    /// Turning it on again starts a fresh measure rather than one spanning the time it was off.
    [[nodiscard]] bool _pIsEnabled() const;
    void _pIsEnabled(bool value);
    [[nodiscard]] bool _pIsShowAccumulated() const;
    void _pIsShowAccumulated(bool value);

    void BeginSection(std::string_view label, std::string_view firstSplitLabel = {});
    void EndSection(bool isDumpToConsole = false);
    void SplitSection(std::string_view splitLabel);
    void SetInt(std::string_view data, int value);
    void Increment(std::string_view data);
    /// The profiler's dump; empty without a profiler.
    [[nodiscard]] std::string Dump() const;
    [[nodiscard]] DebugProfiler* _pProfiler() const { return _profiler.get(); }

    /// Makes `instance` when missing: a new object named `typeName` holding a T, then
    /// deactivated (its profiler exists already).
    template <typename T>
    static void EnsureInstance(engine::Ref<T>& instance, std::string_view typeName);

    /// Size of the section pool. [Usual: 128]
    int _maxSections = 128;
    /// Where the box goes, in screen fractions: x, y from the top, width, height.
    engine::Rect _outputRectNorm{0.0f, 0.0f, 1.0f, 1.0f};

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnGUI() override;

private:
    bool Measuring() const { return _profiler != nullptr && _pIsEnabled(); }

    std::unique_ptr<DebugProfiler> _profiler;
    engine::Rect _outputRectScreen;
    bool _hasStarted = false;
};

template <typename T>
void DebugProfilerBase::EnsureInstance(engine::Ref<T>& instance, std::string_view typeName) {
    if (instance) return;
    engine::SceneObject* object = engine::SceneObject::Create(typeName);
    instance = object->AddComponent<T>();
    object->SetActive(false);
}

}  // namespace TavikEngine

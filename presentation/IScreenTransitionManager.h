#pragma once
// What a screen leaving as part of a change tells the change: it begins both jobs as it
// starts to exit, ends the exit job at its hard exit and the block job at its soft exit.

namespace TavikEngine {

class IScreenTransitionManager {
public:
    virtual ~IScreenTransitionManager() = default;
    virtual void BeginExitScreenJob() = 0;
    virtual void EndExitScreenJob() = 0;
    /// The next screen waits until this job ends.
    virtual void BeginBlockNextScreenJob() = 0;
    virtual void EndBlockNextScreenJob() = 0;
};

}  // namespace TavikEngine

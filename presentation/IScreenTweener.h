#pragma once
// An animation part of a screen: the screen finds every part under it at its first show,
// starts the auto parts when it shows or exits and polls them every frame until none still
// animates.

namespace TavikEngine {

class IScreenTweener {
public:
    virtual ~IScreenTweener() = default;
    /// The part animates in by itself when its screen is shown.
    [[nodiscard]] virtual bool _pIsAutoTweenIn() const = 0;
    /// The part animates out by itself when its screen exits.
    [[nodiscard]] virtual bool _pIsAutoTweenOut() const = 0;
    /// The screen's soft exit (the next screen may come in) waits for this out-animation.
    [[nodiscard]] virtual bool _pIsAutoTweenOutBlocking() const = 0;
    /// The in-animation is running.
    [[nodiscard]] virtual bool _pIsTweeningIn() const = 0;
    /// The out-animation is running.
    [[nodiscard]] virtual bool _pIsTweeningOut() const = 0;
    virtual void BeginAutoTweenIn() = 0;
    virtual void BeginAutoTweenOut() = 0;
    /// Stops whatever animation runs.
    virtual void ForceEndTween() = 0;
};

}  // namespace TavikEngine

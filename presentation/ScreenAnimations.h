#pragma once
// A screen's show and exit animations as named clips of the clip player on the same object.
// An empty clip name takes no part in that direction.

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "presentation/IScreenTweener.h"

namespace TavikEngine {

class ScreenAnimations : public engine::Behaviour, public IScreenTweener {
public:
    static constexpr const char* LOG_TAG = "[ScreenAnimations] ";
    enum class EAnimState { NULL_ = 0, SHOW = 1, EXIT = 2 };

    // ---- Editor settings ----
    /// The clip played when the screen is shown; empty: no in-animation.
    std::string _showScreenAnimID;
    /// The clip played when the screen exits; empty: no out-animation.
    std::string _exitScreenAnimID;
    /// The exit clip holds back the next screen.
    bool _isExitScreenAnimBlocking = true;

    [[nodiscard]] EAnimState _pAnimState() const { return _animState; }

    [[nodiscard]] bool _pIsAutoTweenIn() const override { return !_showScreenAnimID.empty(); }
    [[nodiscard]] bool _pIsAutoTweenOut() const override { return !_exitScreenAnimID.empty(); }
    [[nodiscard]] bool _pIsAutoTweenOutBlocking() const override { return _isExitScreenAnimBlocking; }
    [[nodiscard]] bool _pIsTweeningIn() const override;
    [[nodiscard]] bool _pIsTweeningOut() const override;
    void BeginAutoTweenIn() override;
    void BeginAutoTweenOut() override;
    void ForceEndTween() override;

protected:
    void Awake() override;

private:
    [[nodiscard]] bool IsPlaying() const;

    engine::Ref<engine::Animation> _animation;
    EAnimState _animState = EAnimState::NULL_;
};

}  // namespace TavikEngine

#pragma once
// A health bar floating above a character: the fill follows the value quickly and the trail
// slowly, the trail flashes white on every change, the bar bounces, and it grows and fades in
// while shown and shrinks and fades out while hidden. It always faces away from the main
// camera's view direction, so it reads flat on screen.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace TavikEngine {

class ReactBounce;

class HealthBar : public engine::Behaviour {
public:
    enum class DisplayStatus { Hidden = 0, Showing = 1 };

    /// Faded in and out. Set in the editor.
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    /// The fill, scaled on x. Set in the editor.
    engine::Ref<engine::RectTransform> _layoutPanel;
    /// The trail, scaled on x. Set in the editor.
    engine::Ref<engine::RectTransform> _layoutTrailPanel;
    /// The icon. Set in the editor.
    engine::Ref<engine::Image> _spriteDisplay;
    /// The trail's image, flashed white. Set in the editor.
    engine::Ref<engine::Image> _trailImage;
    /// The bounce of the bar. Set in the editor.
    engine::Ref<ReactBounce> _reactBounce;

    float _targetXScale = 0.0f;
    float _targetXTrailScale = 0.0f;
    float damageUIVel = 0.0f;
    float damageUITrailVel = 0.0f;
    /// Seconds before the trail follows; counts down to 0.
    float _trailDelay = 0.0f;

    /// Gives the parent its display scale, bounces and shows the bar.
    void Show();
    void Hide() { _displayStatus = DisplayStatus::Hidden; }
    /// Sets both targets, bounces, flashes the trail (when active) and shows the bar unless frac is 0.
    void SetHealthFrac(float frac);
    /// The trail's current x scale: the value as the player sees it catching up.
    [[nodiscard]] float GetAnimatedHealthFrac() const;
    [[nodiscard]] DisplayStatus GetStatus() const { return _displayStatus; }
    /// Sets the icon, then shows the bar.
    void ShowSprite(std::shared_ptr<engine::Sprite> sprite);
    /// While set, every bar fades and shrinks as if hidden.
    static void HideAll(bool hide);
    [[nodiscard]] static bool _pHideAll();
    /// Whitens the trail for 0.18 seconds.
    engine::Routine Flash();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    // Takes the trail's resting colour once; a flash before the first frame takes it too, so
    // the trail returns to its own colour and not to an untaken one.
    void TakeBaseTrailColor();

    DisplayStatus _displayStatus = DisplayStatus::Hidden;
    engine::Color _baseTrailColor;
    bool _baseTrailColorTaken = false;
};

}  // namespace TavikEngine

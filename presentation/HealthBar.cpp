/*
 * Drives the bar from two kinds of state. SetHealthFrac stores the targets, and Update eases the x
 * scale of the fill and the trail towards them; Show and Hide switch a status, and LateUpdate
 * turns it into scale and alpha frame by frame. One static flag shared by all bars overrides that
 * status without changing it, so a bar goes back to its own state once the flag is cleared.
 */
#include "presentation/HealthBar.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "presentation/ReactBounce.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(HealthBar, "TavikEngine.HealthBar") {
    type.Base<engine::Behaviour>()
        .Field("_canvasGroup", &HealthBar::_canvasGroup)
        .Field("_layoutPanel", &HealthBar::_layoutPanel)
        .Field("_layoutTrailPanel", &HealthBar::_layoutTrailPanel)
        .Field("_spriteDisplay", &HealthBar::_spriteDisplay)
        .Field("_trailImage", &HealthBar::_trailImage)
        .Field("_reactBounce", &HealthBar::_reactBounce)
        .Field("_trailDelay", &HealthBar::_trailDelay)
        .Method("Show", &HealthBar::Show)
        .Method("Hide", &HealthBar::Hide)
        .Method("SetHealthFrac", &HealthBar::SetHealthFrac);
}

namespace {
constexpr float kFillSmoothTime = 0.125f;
constexpr float kTrailSmoothTime = 0.5f;
constexpr float kFlashSeconds = 0.18f;

bool& HideAllFlag() {
    static bool hideAll = false;
    // Runs once, on the first call, so a single reset is registered however often the flag is
    // read.
    static const bool registered = engine::Statics::Register([] { hideAll = false; });
    (void)registered;
    return hideAll;
}

void SmoothX(engine::RectTransform* rect, float target, float& velocity, float smoothTime) {
    if (rect == nullptr) return;
    engine::Vector3 scale = rect->localScale();
    // SmoothDamp keeps its speed in velocity from frame to frame, so each panel needs a variable
    // of its own.
    scale.x = engine::Mathf::SmoothDamp(scale.x, target, velocity, smoothTime, engine::Time::deltaTime());
    rect->localScale(scale);
}
}  // namespace

void HealthBar::HideAll(bool hide) { HideAllFlag() = hide; }
bool HealthBar::_pHideAll() { return HideAllFlag(); }

void HealthBar::Awake() { transform().localScale(engine::Vector3::zero()); }

void HealthBar::Start() { TakeBaseTrailColor(); }

void HealthBar::TakeBaseTrailColor() {
    // Without this test, a flash that starts while the trail is still white would record white as
    // the resting colour.
    if (_baseTrailColorTaken) return;
    if (_trailImage) _baseTrailColor = _trailImage->color();
    _baseTrailColorTaken = true;
}

void HealthBar::Show() {
    if (engine::Transform* parent = transform().parent()) parent->localScale({0.18f, 0.382f, 0.18f});
    if (_reactBounce) _reactBounce->Bounce();
    _displayStatus = DisplayStatus::Showing;
}

void HealthBar::SetHealthFrac(float frac) {
    _targetXScale = frac;
    _targetXTrailScale = frac;
    if (_reactBounce) _reactBounce->Bounce();
    if (isActiveAndEnabled()) StartCoroutine(Flash());
    // A value of 0 leaves the status as it is; it does not hide the bar.
    if (frac > 0.0f) Show();
}

float HealthBar::GetAnimatedHealthFrac() const { return _layoutTrailPanel ? _layoutTrailPanel->localScale().x : 0.0f; }

void HealthBar::ShowSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (_spriteDisplay) _spriteDisplay->sprite(std::move(sprite));
    Show();
}

engine::Routine HealthBar::Flash() {
    TakeBaseTrailColor();
    if (_trailImage) _trailImage->color(engine::Color::white());
    co_await engine::WaitForSeconds(kFlashSeconds);
    if (_trailImage) _trailImage->color(_baseTrailColor);
}

void HealthBar::Update() {
    SmoothX(_layoutPanel.get(), _targetXScale, damageUIVel, kFillSmoothTime);
    // With a delay of 0.05 and frames of 0.02 seconds, this leaves 0.03, then 0.01, then -0.01, so
    // the trail first moves in the third frame.
    if (_trailDelay > 0.0f) _trailDelay -= engine::Time::deltaTime();
    if (_trailDelay <= 0.0f) {
        _trailDelay = 0.0f;
        SmoothX(_layoutTrailPanel.get(), _targetXTrailScale, damageUITrailVel, kTrailSmoothTime);
    }
}

void HealthBar::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    const float direction = (_displayStatus == DisplayStatus::Hidden || HideAllFlag()) ? -1.0f : 1.0f;
    // Scale changes by 4 per second and alpha by 2, so a full change takes 0.25 and 0.5 seconds:
    // the bar has its full size when the fade is halfway.
    float s = transform().localScale().x + direction * 4.0f * dt;
    if (_canvasGroup) _canvasGroup->alpha(std::clamp(_canvasGroup->alpha() + direction * 2.0f * dt, 0.0f, 1.0f));
    s = std::clamp(s, 0.0f, 1.0f);
    transform().localScale({s, s, s});
    if (const engine::Camera* camera = engine::Camera::main()) transform().forward(-camera->transform().forward());
}

}  // namespace TavikEngine

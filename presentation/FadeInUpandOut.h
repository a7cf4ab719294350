#pragma once
// Makes a UI image, or a world-space text label, rise into place while fading in, hold, then
// rise further while fading out; then it destroys its object, or starts again when set to
// repeat.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Image;
class TextLabel;
class Transform;
}  // namespace engine

namespace TavikEngine {

class FadeInUpandOut : public engine::Behaviour {
public:
    float _fadeInAnimTime = 1.0f;
    float _fadeOutAnimTime = 0.0f;
    float _textHoldAnimTime = 0.0f;
    float _fadeInLength = 0.5f;
    float _fadeOutLength = 0.5f;
    float _textHoldLength = 1.0f;
    /// Start again instead of destroying the object.
    bool _repeat = false;
    float _fadeInTimeFrac = 1.0f;
    float _fadeOutTimeFrac = 1.0f;
    float _textHoldTimeFrac = 1.0f;
    /// World units risen while fading in.
    float _fadeInDistance = 2.0f;
    /// World units risen while fading out.
    float _fadeOutDistance = 2.0f;
    /// When set, the label moves and fades instead of the object. Set in the editor.
    engine::Ref<engine::TextLabel> _textWorldSpace;
    engine::Vector3 _startPos;
    engine::Vector3 _holdPos;

protected:
    void Start() override;
    void Update() override;

private:
    void Repeat();
    [[nodiscard]] engine::Transform* Mover() const;
    void SetHeight(float y);
    void SetAlpha(float alpha);

    engine::Ref<engine::Image> _image;
};

}  // namespace TavikEngine

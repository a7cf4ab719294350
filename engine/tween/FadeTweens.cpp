/*
 * Builds tweens that read and write one alpha value through a getter and setter pair. Each DOFade
 * overload wraps its object in a weak handle and passes both closures to Alpha, which fills a
 * ValueTween and registers it through AddTween. The closures look the object up again on every
 * call, so a vanished one reads as 0 and is never written.
 */
#include "engine/tween/FadeTweens.h"

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenPlugins.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
Tween Alpha(std::function<float()> get, std::function<void(float)> set, float end, float duration, const Object* target) {
    auto core = std::make_unique<detail::ValueTween<float>>();
    core->getter = std::move(get);
    core->setter = [set = std::move(set)](const float& v) { set(v); };
    core->endInput = end;
    return detail::AddTween(std::move(core), duration, target);
}
}  // namespace

Tween DOFade(Graphic& graphic, float endAlpha, float duration) {
    Ref<Graphic> ref(&graphic);
    return Alpha([ref] { return ref ? ref->color().a : 0.0f; },
                 [ref](float a) {
                     if (Graphic* g = ref.get()) {
                         // Reads the colour afresh on each step and replaces just the alpha, so
                         // red, green and blue changed by other code during the fade are kept.
                         Color c = g->color();
                         c.a = a;
                         g->color(c);
                     }
                 },
                 endAlpha, duration, &graphic);
}

Tween DOFade(CanvasGroup& group, float endAlpha, float duration) {
    Ref<CanvasGroup> ref(&group);
    return Alpha([ref] { return ref ? ref->alpha() : 0.0f; },
                 [ref](float a) {
                     if (CanvasGroup* g = ref.get()) g->alpha(a);
                 },
                 endAlpha, duration, &group);
}

Tween DOFade(const std::shared_ptr<Material>& material, float endAlpha, float duration) {
    // A shared_ptr captured here would keep the material alive as long as the tween; with the weak
    // one, lock() returns null once the last owner is gone.
    std::weak_ptr<Material> weak = material;
    return Alpha([weak] {
                     auto m = weak.lock();
                     return m ? m->color().a : 0.0f;
                 },
                 [weak](float a) {
                     if (auto m = weak.lock()) {
                         Color c = m->color();
                         c.a = a;
                         m->color(c);
                     }
                 },
                 endAlpha, duration, material.get());
}

}  // namespace engine

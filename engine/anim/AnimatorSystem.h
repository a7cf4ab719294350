#pragma once
// Engine-internal: the animators and clip players that are enabled, advanced once a frame in
// the Animation phase (animators first). The first one enabled registers the hook.

#include <cstddef>
#include <vector>

namespace engine {

class Animator;
class Animation;

class AnimatorSystem {
public:
    static void Add(Animator& animator);
    static void Remove(Animator& animator);
    static void Add(Animation& animation);
    static void Remove(Animation& animation);
    static void Update(float deltaTime, float unscaledDeltaTime);

    /// A member's slot in its list (the lists live in the source file).
    template <typename T>
    static std::size_t& Slot(T& item) {
        return item._listIndex;
    }
};

}  // namespace engine

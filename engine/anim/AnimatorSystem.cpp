/*
 * Advances the enabled animators and clip players from two lists, animators first. A member stores
 * its own list position, so leaving needs no search: its entry becomes null at once and Update
 * closes the gaps after both passes. The first join hooks Update into the Animation phase.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct Lists {
    std::vector<Animator*> animators;
    std::vector<Animation*> animations;
    bool hooked = false;
    bool updating = false;
};

Lists& L() {
    static Lists lists;
    return lists;
}

// Members may outlive the reset, so their slots go back to -1; otherwise Join would take them as
// listed and return early. Replacing the lists also clears `hooked`, so the next Join adds the
// hook again.
const bool s_registered = Statics::Register([] {
    Lists& l = L();
    for (Animator* a : l.animators) {
        if (a != nullptr) AnimatorSystem::Slot(*a) = static_cast<std::size_t>(-1);
    }
    for (Animation* a : l.animations) {
        if (a != nullptr) AnimatorSystem::Slot(*a) = static_cast<std::size_t>(-1);
    }
    l = Lists{};
});

void Hook() {
    if (L().hooked) return;
    L().hooked = true;
    Runtime::AddHook(FramePhase::Animation, HookOrder::Animators, [] { AnimatorSystem::Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

// Slots are cleared during a pass and compacted after it, so members may leave mid-pass.
template <typename T>
void Join(std::vector<T*>& list, T& item) {
    if (AnimatorSystem::Slot(item) != static_cast<std::size_t>(-1)) return;
    AnimatorSystem::Slot(item) = list.size();
    list.push_back(&item);
    Hook();
}

template <typename T>
void Leave(std::vector<T*>& list, T& item) {
    const std::size_t i = AnimatorSystem::Slot(item);
    // A slot of -1 converts to the largest size_t, so the range test also turns away items that
    // never joined.
    if (i >= list.size() || list[i] != &item) return;
    list[i] = nullptr;
    AnimatorSystem::Slot(item) = static_cast<std::size_t>(-1);
}

template <typename T>
void Compact(std::vector<T*>& list) {
    // `out` never passes the read position, so compacting in place is sound: [A, null, C] becomes
    // [A, C] and C's slot drops from 2 to 1.
    std::size_t out = 0;
    for (T* item : list) {
        if (item == nullptr) continue;
        AnimatorSystem::Slot(*item) = out;
        list[out++] = item;
    }
    list.resize(out);
}
}  // namespace

void AnimatorSystem::Add(Animator& animator) { Join(L().animators, animator); }
void AnimatorSystem::Remove(Animator& animator) { Leave(L().animators, animator); }
void AnimatorSystem::Add(Animation& animation) { Join(L().animations, animation); }
void AnimatorSystem::Remove(Animation& animation) { Leave(L().animations, animation); }

void AnimatorSystem::Update(float deltaTime, float unscaledDeltaTime) {
    Lists& l = L();
    // The count is fixed before the pass, so a member joining during it waits for the next Update.
    // Indexing is needed because a join may reallocate the vector.
    const std::size_t animators = l.animators.size();
    for (std::size_t i = 0; i < animators && i < l.animators.size(); ++i) {
        Animator* animator = l.animators[i];
        if (animator == nullptr) continue;
        animator->Advance(animator->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime);
    }
    const std::size_t animations = l.animations.size();
    for (std::size_t i = 0; i < animations && i < l.animations.size(); ++i) {
        if (Animation* animation = l.animations[i]) animation->Advance(deltaTime);
    }
    Compact(l.animators);
    Compact(l.animations);
}

}  // namespace engine

/*
 * Hands out, takes back and searches a fixed set of voices by moving their indices between two
 * arrays, a stack of free ones and an ordered list of playing ones. Each array has a head, the
 * position of its last valid entry, with -1 for empty. An index is in one of the two at a time, so
 * the used and free counts add up to the pool size and neither array can overflow. Stopping and
 * searching share three templates that walk the playing list with a test supplied by the caller.
 */
#include "presentation/SoundFacadePool.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"

namespace TavikEngine {

SoundFacadePool::SoundFacadePool(engine::Transform& parent, int poolSize, std::string_view poolName)
    : _poolSize(std::max(0, poolSize)) {
    const auto size = static_cast<std::size_t>(_poolSize);
    _poolElements.reserve(size);
    _unusedElements.resize(size);
    // The value -1 marks an empty slot, and element() turns it into null.
    _usedElements.assign(size, -1);
    for (int i = 0; i < _poolSize; ++i) {
        _dummySB.assign(poolName).append("SFXPool").append(std::to_string(i));
        engine::SceneObject* object = engine::SceneObject::Create(_dummySB);
        object->transform().SetParent(&parent, false);
        auto* voice = object->AddComponent<SoundFacadePooledElement>();
        // Voice and audio source sit on the same object, and the voice is given its source here,
        // before it can be handed out.
        voice->_pAudioSource(object->AddComponent<engine::AudioSource>());
        _poolElements.emplace_back(voice);
        _unusedElements[static_cast<std::size_t>(i)] = i;
    }
    // The whole stack starts out free. With three voices it holds 0, 1, 2 and the head is 2, so
    // voice 2 is handed out first. A size of 0 gives -1, the empty stack.
    _unusedElementHead = _poolSize - 1;
}

SoundFacadePooledElement* SoundFacadePool::element(int index) const {
    // The range test lets callers pass the -1 of an empty slot. A destroyed voice gives null too,
    // so callers have to test the result.
    if (index < 0 || index >= static_cast<int>(_poolElements.size())) return nullptr;
    return _poolElements[static_cast<std::size_t>(index)].get();
}

SoundFacadePooledElement* SoundFacadePool::GetFreeElement(int priority) {
    if (_unusedElementHead >= 0) {
        // Pops the free stack and appends to the playing list, which keeps that list ordered from
        // oldest to newest.
        const int index = _unusedElements[static_cast<std::size_t>(_unusedElementHead--)];
        _usedElements[static_cast<std::size_t>(++_usedElementHead)] = index;
        return element(index);
    }
    // Full: the oldest voice of the lowest priority below the request's gives way.
    SoundFacadePooledElement* chosen = nullptr;
    // Starting from the request's own priority with a strict comparison shuts out equals, and
    // later ties do not replace the first match. For a request of 2 with voices of 3, 1, 1
    // playing, the second is chosen; for a request of 1 nothing is, and the result is null.
    int lowest = priority;
    for (int slot = 0; slot <= _usedElementHead; ++slot) {
        SoundFacadePooledElement* voice = Used(slot);
        if (voice != nullptr && voice->_pPriority() < lowest) {
            lowest = voice->_pPriority();
            chosen = voice;
        }
    }
    // The voice is told before the caller loads new audio into it. Neither index array is changed
    // here, as the voice passes straight from one use to the next.
    if (chosen != nullptr) chosen->OnHijack();
    return chosen;
}

void SoundFacadePool::ReturnToPool(SoundFacadePooledElement& voice) {
    for (int slot = 0; slot <= _usedElementHead; ++slot) {
        const int index = _usedElements[static_cast<std::size_t>(slot)];
        // Compares addresses, so a voice of another pool, or one already returned, matches nothing
        // and the call has no effect. That keeps an index from being pushed onto the free stack
        // twice.
        if (element(index) != &voice) continue;
        // Closes the gap by shifting instead of swapping in the last entry, because GetFreeElement
        // relies on the order to find the oldest voice. Returning voice 1 from 2, 1, 0 leaves 2,
        // 0.
        for (int later = slot; later < _usedElementHead; ++later) {
            _usedElements[static_cast<std::size_t>(later)] = _usedElements[static_cast<std::size_t>(later + 1)];
        }
        _usedElements[static_cast<std::size_t>(_usedElementHead--)] = -1;
        // The voice goes on top of the free stack, so the one returned last is the next to be
        // handed out.
        _unusedElements[static_cast<std::size_t>(++_unusedElementHead)] = index;
        return;
    }
}

SoundFacadePooledElement* SoundFacadePool::GetExistingElementByGroupName(std::string_view groupName) const {
    return FirstWhere([groupName](const SoundFacadePooledElement& voice) {
        // A voice may have no sound info, so that is tested before its name is read.
        return voice._pSoundEffectInfo() != nullptr && voice._pSoundEffectInfo()->soundGroupName == groupName;
    });
}

void SoundFacadePool::UpdateUsedElements() {
    // The head is read at each step because a voice may leave the list during its own update. If
    // the voice in slot 1 of three leaves, the third moves to slot 1 and the loop ends without
    // reading the emptied slot 2.
    for (int slot = 0; slot <= _usedElementHead; ++slot) {
        if (SoundFacadePooledElement* voice = Used(slot)) voice->UpdateElement();
    }
}

void SoundFacadePool::LateUpdateUsedElements() {
    for (int slot = 0; slot <= _usedElementHead; ++slot) {
        if (SoundFacadePooledElement* voice = Used(slot)) voice->LateUpdateElement();
    }
}

// [SECTION] Stopping and finding -------------------------------------------------------

bool SoundFacadePool::PlaysClip(const SoundFacadePooledElement& voice, std::string_view clipName) {
    const engine::AudioSource* source = voice._pAudioSource();
    const engine::AudioClip* clip = source != nullptr ? source->clip() : nullptr;
    // A voice without a source or clip matches no name at all.
    return clip != nullptr && clip->name() == clipName;
}

// This template and the two below are private and defined here, so they can be used only from this
// file; a use elsewhere would need their bodies in the header.
template <typename Match>
void SoundFacadePool::StopWhere(Match match) {
    for (int slot = 0; slot <= _usedElementHead; ++slot) {
        SoundFacadePooledElement* voice = Used(slot);
        if (voice != nullptr && match(*voice)) voice->Stop();
    }
}

// Walks from the oldest slot, so the match earliest in the playing list wins.
template <typename Match>
SoundFacadePooledElement* SoundFacadePool::FirstWhere(Match match) const {
    for (int slot = 0; slot <= _usedElementHead; ++slot) {
        SoundFacadePooledElement* voice = Used(slot);
        if (voice != nullptr && match(*voice)) return voice;
    }
    return nullptr;
}

template <typename Match>
void SoundFacadePool::CollectWhere(Match match, std::vector<engine::Ref<engine::AudioSource>>& list, bool shouldFlush) const {
    // The flush happens only while the playing list has entries; otherwise the caller's list keeps
    // what it held. Callers that join the results of several pools pass false and clear the list
    // themselves.
    if (shouldFlush && _usedElementHead >= 0) list.clear();
    for (int slot = 0; slot <= _usedElementHead; ++slot) {
        SoundFacadePooledElement* voice = Used(slot);
        if (voice != nullptr && match(*voice)) list.emplace_back(voice->_pAudioSource());
    }
}

void SoundFacadePool::StopAll() {
    StopWhere([](const SoundFacadePooledElement&) { return true; });
}

void SoundFacadePool::StopAllByGroupName(std::string_view groupName) {
    StopWhere([groupName](const SoundFacadePooledElement& voice) {
        // The same test as in GetExistingElementByGroupName, so both agree on which voices belong
        // to a group.
        return voice._pSoundEffectInfo() != nullptr && voice._pSoundEffectInfo()->soundGroupName == groupName;
    });
}

void SoundFacadePool::StopAllByTag(std::string_view tag) {
    StopWhere([tag](const SoundFacadePooledElement& voice) { return voice._pTag() == tag; });
}

void SoundFacadePool::StopAllByClipName(std::string_view clipName) {
    StopWhere([clipName](const SoundFacadePooledElement& voice) { return PlaysClip(voice, clipName); });
}

void SoundFacadePool::StopAllByTransform(const engine::Transform* target) {
    // Null is compared like any other target and so matches the voices that follow nothing.
    StopWhere([target](const SoundFacadePooledElement& voice) { return voice._pTrackableTransform() == target; });
}

SoundFacadePooledElement* SoundFacadePool::FindActiveAudioElementByTransform(const engine::Transform* target) const {
    // Unlike StopAllByTransform, null finds nothing here, so a voice without a target is never
    // returned.
    if (target == nullptr) return nullptr;
    return FirstWhere([target](const SoundFacadePooledElement& voice) { return voice._pTrackableTransform() == target; });
}

engine::AudioSource* SoundFacadePool::FindActiveAudioSourceByTag(std::string_view tag) const {
    SoundFacadePooledElement* voice = FirstWhere([tag](const SoundFacadePooledElement& v) { return v._pTag() == tag; });
    return voice != nullptr ? voice->_pAudioSource() : nullptr;
}

void SoundFacadePool::FindActiveAudioSourcesByTag(std::string_view tag, std::vector<engine::Ref<engine::AudioSource>>& list,
                                                  bool shouldFlush) const {
    CollectWhere([tag](const SoundFacadePooledElement& voice) { return voice._pTag() == tag; }, list, shouldFlush);
}

engine::AudioSource* SoundFacadePool::FindActiveAudioSource(std::string_view clipName) const {
    SoundFacadePooledElement* voice = FirstWhere([clipName](const SoundFacadePooledElement& v) { return PlaysClip(v, clipName); });
    return voice != nullptr ? voice->_pAudioSource() : nullptr;
}

void SoundFacadePool::FindActiveAudioSources(std::string_view clipName, std::vector<engine::Ref<engine::AudioSource>>& list,
                                             bool shouldFlush) const {
    CollectWhere([clipName](const SoundFacadePooledElement& voice) { return PlaysClip(voice, clipName); }, list, shouldFlush);
}

std::string SoundFacadePool::ReportPools() const {
    // The buffer is a mutable member that the constructor also uses for names. This const method
    // therefore writes to shared state and must not run on two threads at once.
    _dummySB = "Unused Elements\n";
    // Lists the stack from the bottom up, so the last name in this part is the voice handed out
    // next. A destroyed voice leaves a blank line.
    for (int i = 0; i <= _unusedElementHead; ++i) {
        const SoundFacadePooledElement* voice = element(_unusedElements[static_cast<std::size_t>(i)]);
        _dummySB.append(voice != nullptr ? voice->name() : std::string()).append("\n");
    }
    _dummySB.append("\n\nUsed Elements\n");
    for (int slot = 0; slot <= _usedElementHead; ++slot) {
        const SoundFacadePooledElement* voice = Used(slot);
        _dummySB.append(voice != nullptr ? voice->name() : std::string()).append("\n");
    }
    // Returns a copy, so a later report does not change the text a caller holds.
    return _dummySB;
}

}  // namespace TavikEngine

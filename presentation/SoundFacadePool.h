#pragma once
// A fixed pool of sound-effect voices, created once under the sound facade's object. Free
// voices sit on a stack of indices (the first handed out is the last created); taken voices
// sit in a playing list in the order they were taken. A full pool lets a request take over
// the oldest voice of the lowest priority strictly below its own.
//
// Loops over the playing list read its end anew at each step, so a voice that completes
// during a pass leaves the list at once and the voice moving into its place waits a frame.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "presentation/SoundFacadePooledElement.h"

namespace TavikEngine {

class SoundFacadePool {
public:
    /// Creates `poolSize` voices (negative counts as 0) under `parent`, named `poolName` +
    /// "SFXPool" + index from 0, each with a voice component and an audio source; all free.
    SoundFacadePool(engine::Transform& parent, int poolSize, std::string_view poolName);
    SoundFacadePool(const SoundFacadePool&) = delete;
    SoundFacadePool& operator=(const SoundFacadePool&) = delete;

    /// A free voice (now in the playing list); else the playing voice of the lowest priority
    /// strictly below `priority`, the oldest among equals, taken over; else null.
    SoundFacadePooledElement* GetFreeElement(int priority);
    /// Takes `element` out of the playing list onto the free stack; nothing when it is not in
    /// this pool's playing list.
    void ReturnToPool(SoundFacadePooledElement& element);
    /// The first playing voice of the sound group `groupName`, or null.
    [[nodiscard]] SoundFacadePooledElement* GetExistingElementByGroupName(std::string_view groupName) const;

    /// The per-frame step of every playing voice.
    void UpdateUsedElements();
    /// The after-frame step of every playing voice (following transforms).
    void LateUpdateUsedElements();

    /// Stops every playing voice.
    void StopAll();
    void StopAllByGroupName(std::string_view groupName);
    void StopAllByTag(std::string_view tag);
    void StopAllByClipName(std::string_view clipName);
    /// Stops the playing voices following `target` (null: those following nothing).
    void StopAllByTransform(const engine::Transform* target);

    /// The first playing voice following `target`; null for no target or none.
    [[nodiscard]] SoundFacadePooledElement* FindActiveAudioElementByTransform(const engine::Transform* target) const;
    /// The audio source of the first playing voice tagged `tag`, or null.
    [[nodiscard]] engine::AudioSource* FindActiveAudioSourceByTag(std::string_view tag) const;
    /// Appends the audio sources of the playing voices tagged `tag`; with `shouldFlush` the
    /// list is cleared first when any voice plays.
    void FindActiveAudioSourcesByTag(std::string_view tag, std::vector<engine::Ref<engine::AudioSource>>& list,
                                     bool shouldFlush = true) const;
    /// The audio source of the first playing voice whose clip is named `clipName`, or null.
    [[nodiscard]] engine::AudioSource* FindActiveAudioSource(std::string_view clipName) const;
    /// As FindActiveAudioSourcesByTag, matching clip names.
    void FindActiveAudioSources(std::string_view clipName, std::vector<engine::Ref<engine::AudioSource>>& list,
                                bool shouldFlush = true) const;

    /// "Unused Elements\n", each free voice's name and "\n", "\n\nUsed Elements\n", each
    /// playing voice's name and "\n".
    [[nodiscard]] std::string ReportPools() const;

    [[nodiscard]] int _pPoolSize() const { return _poolSize; }
    /// Voice `index` in creation order; null when out of range or destroyed.
    [[nodiscard]] SoundFacadePooledElement* element(int index) const;
    /// Number of voices in the playing list.
    [[nodiscard]] int usedCount() const { return _usedElementHead + 1; }
    /// Number of free voices.
    [[nodiscard]] int unusedCount() const { return _unusedElementHead + 1; }

private:
    [[nodiscard]] SoundFacadePooledElement* Used(int slot) const { return element(_usedElements[static_cast<std::size_t>(slot)]); }
    [[nodiscard]] static bool PlaysClip(const SoundFacadePooledElement& voice, std::string_view clipName);
    template <typename Match>
    void StopWhere(Match match);
    template <typename Match>
    [[nodiscard]] SoundFacadePooledElement* FirstWhere(Match match) const;
    template <typename Match>
    void CollectWhere(Match match, std::vector<engine::Ref<engine::AudioSource>>& list, bool shouldFlush) const;

    std::vector<engine::Ref<SoundFacadePooledElement>> _poolElements;
    std::vector<int> _unusedElements;
    int _unusedElementHead = -1;
    std::vector<int> _usedElements;
    int _usedElementHead = -1;
    int _poolSize = 0;
    mutable std::string _dummySB;
};

}  // namespace TavikEngine

#pragma once
// One sound-effect voice of the sound facade: a component on its own child object of the
// facade, beside the audio source it plays through. Its pool hands it out, loads it with a
// request and steps it every frame until its sound is over, then takes it back.
//
// States: free (in its pool's free stack), waiting (start time ahead), playing, complete
// (the audio source stopped; returned at the next per-frame step). Times are the engine's
// unscaled time in seconds.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "presentation/SoundFacadeSoundEffectInfo.h"
#include "presentation/SoundSpawnBehaviourBase.h"

namespace TavikEngine {

class SoundFacadePooledElement : public engine::Behaviour {
public:
    /// Returns the voice to its pool.
    using DOnCompleted = std::function<void(SoundFacadePooledElement&)>;
    /// The requester's completion callback, given the sound group.
    using DOnCompletedBespoke = std::function<void(const SoundFacadeSoundEffectInfo&)>;

    [[nodiscard]] engine::AudioSource* _pAudioSource() const { return _audioSource.get(); }
    void _pAudioSource(engine::AudioSource* source) { _audioSource = source; }
    /// The requester's tag; empty for none.
    [[nodiscard]] const std::string& _pTag() const { return _tag; }
    void _pTag(std::string_view tag) { _tag = tag; }
    /// The sound group's poolPriority; 0 before the first load.
    [[nodiscard]] int _pPriority() const { return _soundEffectInfo ? _soundEffectInfo->poolPriority : 0; }
    /// The sound group last loaded; null before the first load.
    [[nodiscard]] const SoundFacadeSoundEffectInfo* _pSoundEffectInfo() const { return _soundEffectInfo.get(); }
    /// The transform the voice follows after every frame; null for none or once destroyed.
    [[nodiscard]] engine::Transform* _pTrackableTransform() const { return _trackableTransform.get(); }
    /// When the sound starts; -1 marks a voice stopped before it started. [Units: s]
    [[nodiscard]] float _pStartTime() const { return _startTime; }
    [[nodiscard]] bool _pStartedPlaying() const { return _startedPlaying; }
    [[nodiscard]] SoundSpawnBehaviourBase* _pSpawnBehaviour() const { return _spawnBehaviour.get(); }

    /// Loads a request: a clip of `src` (a continued voice keeps the clip it plays), its mixer
    /// group and `isLoop`, the callbacks, tag and behaviour, the place (`position`, then the
    /// follow transform `tf` when alive). A new or retriggered voice starts at now + `delay`,
    /// at once when `delay` is 0; a modified voice whose behaviour does not retrigger plays on
    /// and gets OnSoundContinue. Returns the audio source.
    engine::AudioSource* LoadAudio(std::shared_ptr<const SoundFacadeSoundEffectInfo> src, float delay,
                                   DOnCompleted onCompleted, DOnCompletedBespoke onCompletedBespoke, std::string_view tagName,
                                   std::shared_ptr<SoundSpawnBehaviourBase> soundSpawnBehaviour,
                                   const engine::Vector3& position, engine::Transform* tf, bool isModified, bool isLoop);
    /// The per-frame step: starts a waiting voice when its time has come; completes a voice
    /// whose audio source no longer plays (requester's callback, then the return to the pool).
    void UpdateElement();
    /// Moves the voice to its follow transform, when that is alive.
    void LateUpdateElement();
    /// Stops the sound; a voice that had not started is marked so its next step completes it.
    void Stop();
    /// Readies the voice for another request: stops it and drops the requester's callback.
    void OnHijack();

private:
    void ApplyGroupSettings();
    void StartPlaying();

    engine::Ref<engine::AudioSource> _audioSource;
    std::shared_ptr<const SoundFacadeSoundEffectInfo> _soundEffectInfo;
    DOnCompleted _onCompleted;
    DOnCompletedBespoke _onCompletedBespoke;
    std::string _tag;
    float _startTime = 0.0f;
    bool _startedPlaying = false;
    engine::Ref<engine::Transform> _trackableTransform;
    std::shared_ptr<SoundSpawnBehaviourBase> _spawnBehaviour;
};

}  // namespace TavikEngine

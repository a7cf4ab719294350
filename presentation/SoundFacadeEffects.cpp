// Sound-effect requests, queries and stopping of the sound facade.
#include "engine/core/Log.h"
#include "presentation/SoundFacade.h"
#include "presentation/SoundSpawnBehaviourBase.h"

namespace TavikEngine {

using Creation = SoundSpawnBehaviourBase::CREATION_BEHAVIOUR;

// [SECTION] Requests ---------------------------------------------------------------------

engine::AudioSource* SoundFacade::PlaySFX(SoundFacadePool* pool, bool isLoop, std::string_view soundGroupID,
                                          const engine::Vector3& location, engine::Transform* followTarget, float delay,
                                          DOnSoundCompleted onCompletedAction, std::string_view tagName,
                                          std::string_view spawnBehaviour) {
    // Early callers (objects created in the same frame as the facade) are expected; one note
    // is enough.
    if (!_initialised) {
        // The flag limits the warning to one per facade, while requests that come too early still
        // return null without a log line.
        if (!_warnedNotInitialised) {
            engine::Log::Warning(std::string(LOG_TAG) + "Sound request before the facade has initialised; skipped: " +
                                 std::string(soundGroupID));
            _warnedNotInitialised = true;
        }
        // Leaving here also keeps the code below from using the pool pointer, which may still be
        // null before initialisation. As on the other early null returns, the completion action is
        // dropped without being called.
        return nullptr;
    }
    auto found = _sfxLookup.find(soundGroupID);
    // An unknown ID is logged on each request, unlike the early-call warning above, and no voice
    // is taken from the pool.
    if (found == _sfxLookup.end()) {
        engine::Log::Error(std::string(LOG_TAG) + "No SFX with Group ID Key: " + std::string(soundGroupID));
        return nullptr;
    }
    const std::shared_ptr<const SoundFacadeSoundEffectInfo>& group = found->second;
    std::shared_ptr<SoundSpawnBehaviourBase> behaviour = SoundSpawnBehaviourBase::Get(spawnBehaviour);

    SoundFacadePooledElement* voice = nullptr;
    bool isModified = false;
    // Read before the behaviour is moved into LoadAudio at the end, since the pointer must not be
    // used after that.
    const Creation creation = behaviour->_pCreationBehaviour();
    if (creation != Creation::CREATE_NEW) {
        // Only the given pool is searched, so a looping request never modifies a one-shot voice of
        // the same group, nor the other way round. With several voices of the group playing, the
        // one earliest in the playing list is modified.
        voice = pool->GetExistingElementByGroupName(soundGroupID);
        isModified = voice != nullptr;
    }
    // CREATE_NEW gets here without a search and ALWAYS_MODIFY never takes a new voice. The
    // remaining case modifies a playing voice if there is one and otherwise takes a voice here.
    // With nothing of the group playing, ALWAYS_MODIFY therefore ends in the null return below. In
    // a full pool, GetFreeElement may take over a playing voice of a priority below the group's
    // poolPriority.
    if (voice == nullptr && creation != Creation::ALWAYS_MODIFY) voice = pool->GetFreeElement(group->poolPriority);
    if (voice == nullptr) {
        // A one-shot without a voice is dropped silently, while a loop leaves an error in the log.
        if (isLoop) engine::Log::Error(std::string(LOG_TAG) + "No free elements!");
        return nullptr;
    }
    // The callback holds the raw pool pointer, so the pool must outlive each voice that keeps it.
    // It names the same pool the voice came from, which matters because ReturnToPool ignores
    // voices that are not in its own playing list.
    auto returnToPool = [pool](SoundFacadePooledElement& done) { pool->ReturnToPool(done); };
    return voice->LoadAudio(group, delay, returnToPool, std::move(onCompletedAction), tagName, std::move(behaviour), location,
                            followTarget, isModified, isLoop);
}

engine::AudioSource* SoundFacade::PlayOneShotSFX(std::string_view soundGroupID, float delay, DOnSoundCompleted onCompletedAction,
                                                 std::string_view tagName, std::string_view spawnBehaviour) {
    // The zero vector and null target stand for a request with no place and nothing to follow. The
    // false flag and the one-shot pool must go together: the flag decides looping, the pool
    // decides where the voice is counted and later searched.
    return PlaySFX(_oneShotPool.get(), false, soundGroupID, engine::Vector3::zero(), nullptr, delay, std::move(onCompletedAction),
                   tagName, spawnBehaviour);
}

engine::AudioSource* SoundFacade::PlayOneShotSFX(std::string_view soundGroupID, const engine::Vector3& location, float delay,
                                                 DOnSoundCompleted onCompletedAction, std::string_view tagName,
                                                 std::string_view spawnBehaviour) {
    // The location is passed on with no follow target.
    return PlaySFX(_oneShotPool.get(), false, soundGroupID, location, nullptr, delay, std::move(onCompletedAction), tagName,
                   spawnBehaviour);
}

engine::AudioSource* SoundFacade::PlayOneShotSFX(std::string_view soundGroupID, engine::Transform* followTarget, float delay,
                                                 DOnSoundCompleted onCompletedAction, std::string_view tagName,
                                                 std::string_view spawnBehaviour) {
    // The target is passed with a zero location.
    return PlaySFX(_oneShotPool.get(), false, soundGroupID, engine::Vector3::zero(), followTarget, delay,
                   std::move(onCompletedAction), tagName, spawnBehaviour);
}

engine::AudioSource* SoundFacade::PlayLoopingSFX(std::string_view soundGroupID, float delay, DOnSoundCompleted onCompletedAction,
                                                 std::string_view tagName, std::string_view spawnBehaviour) {
    // The looping pool is what the StopAllLoopingAudio methods search, so a loop started from the
    // one-shot pool would be out of their reach.
    return PlaySFX(_loopingPool.get(), true, soundGroupID, engine::Vector3::zero(), nullptr, delay, std::move(onCompletedAction),
                   tagName, spawnBehaviour);
}

engine::AudioSource* SoundFacade::PlayLoopingSFX(std::string_view soundGroupID, const engine::Vector3& location, float delay,
                                                 DOnSoundCompleted onCompletedAction, std::string_view tagName,
                                                 std::string_view spawnBehaviour) {
    return PlaySFX(_loopingPool.get(), true, soundGroupID, location, nullptr, delay, std::move(onCompletedAction), tagName,
                   spawnBehaviour);
}

engine::AudioSource* SoundFacade::PlayLoopingSFX(std::string_view soundGroupID, engine::Transform* followTarget, float delay,
                                                 DOnSoundCompleted onCompletedAction, std::string_view tagName,
                                                 std::string_view spawnBehaviour) {
    // The same target can later be given to StopAllLoopingAudioByTrackedTransform to end the loop.
    return PlaySFX(_loopingPool.get(), true, soundGroupID, engine::Vector3::zero(), followTarget, delay,
                   std::move(onCompletedAction), tagName, spawnBehaviour);
}

// [SECTION] Queries ----------------------------------------------------------------------
// Before initialisation there are no pools: queries find nothing and stopping does nothing.

engine::AudioSource* SoundFacade::GetPlayingAudioSourceByTag(std::string_view tagName) const {
    // This one test covers both pools, so the two must be created together: the looping pool is
    // used below without a test of its own.
    if (!_oneShotPool) return nullptr;
    // One-shot voices take precedence, and a looping voice with the same tag is returned only when
    // no one-shot matches.
    if (engine::AudioSource* source = _oneShotPool->FindActiveAudioSourceByTag(tagName)) return source;
    return _loopingPool->FindActiveAudioSourceByTag(tagName);
}

// Cleared here rather than by the first pool, which would leave an earlier call's results in
// the list whenever no one-shot plays.
void SoundFacade::GetAllPlayingAudioSourcesByTag(std::string_view tagName, std::vector<engine::Ref<engine::AudioSource>>& list) const {
    // Comes before the pool test, so a caller gets an empty list before initialisation too.
    list.clear();
    if (!_oneShotPool) return;
    // With false the pools only append. If the looping pool flushed, it would wipe the one-shot
    // results whenever a loop plays. Two matching one-shots and one matching loop give a list of
    // three, one-shots first.
    _oneShotPool->FindActiveAudioSourcesByTag(tagName, list, false);
    _loopingPool->FindActiveAudioSourcesByTag(tagName, list, false);
}

engine::AudioSource* SoundFacade::GetPlayingAudioSourceByClipName(std::string_view clipName) const {
    if (!_oneShotPool) return nullptr;
    // Matches the name of the clip on the audio source, not the sound group ID, so different
    // groups sharing a clip are found alike.
    if (engine::AudioSource* source = _oneShotPool->FindActiveAudioSource(clipName)) return source;
    return _loopingPool->FindActiveAudioSource(clipName);
}

void SoundFacade::GetAllPlayingAudioSourcesByClipName(std::string_view clipName,
                                                      std::vector<engine::Ref<engine::AudioSource>>& list) const {
    // Emptied once here for both pools, since both are told not to flush.
    list.clear();
    if (!_oneShotPool) return;
    _oneShotPool->FindActiveAudioSources(clipName, list, false);
    _loopingPool->FindActiveAudioSources(clipName, list, false);
}

// [SECTION] Stopping looping voices ------------------------------------------------------

void SoundFacade::StopAllLoopingAudio() {
    if (_loopingPool) _loopingPool->StopAll();
}

void SoundFacade::StopAllLoopingAudioByGroupName(std::string_view soundGroupID) {
    if (_loopingPool) _loopingPool->StopAllByGroupName(soundGroupID);
}

void SoundFacade::StopAllLoopingAudioByClipName(std::string_view clipName) {
    if (_loopingPool) _loopingPool->StopAllByClipName(clipName);
}

void SoundFacade::StopAllLoopingAudioByTag(std::string_view tagName) {
    if (_loopingPool) _loopingPool->StopAllByTag(tagName);
}

void SoundFacade::StopAllLoopingAudioByTrackedTransform(const engine::Transform* followTarget) {
    // A null target is not ignored: it stops the loops that follow nothing.
    if (_loopingPool) _loopingPool->StopAllByTransform(followTarget);
}

void SoundFacade::StopLoopingAudioByAudioSource(const engine::Ref<engine::AudioSource>& source) {
    // Works on the source itself, without asking the looping pool whether it owns it. A reference
    // whose source is gone gives null and is skipped.
    if (engine::AudioSource* alive = source.get()) alive->Stop();
}

}  // namespace TavikEngine

/*
 * Keeps the table that turns a behaviour name into a shared rule object, and implements the rules
 * that change a continued sound. The registrar calls each class's Register, which passes a new
 * instance to Store; Find and Get then read the table. Registration has to come before Get, and
 * again after a statics reset has emptied the table.
 */
#include "presentation/SoundSpawnBehaviourBase.h"

#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Statics.h"

namespace TavikEngine {

namespace {
SoundSpawnBehaviourBase::Table& MutableTable() {
    static SoundSpawnBehaviourBase::Table table;
    // A static initialiser runs once, so the reset hook is added on the first call only.
    static const bool registered = engine::Statics::Register([] { table.clear(); });
    (void)registered;
    return table;
}
}  // namespace

const SoundSpawnBehaviourBase::Table& SoundSpawnBehaviourBase::_allBehaviours() { return MutableTable(); }

void SoundSpawnBehaviourBase::Store(std::shared_ptr<SoundSpawnBehaviourBase> behaviour) {
    // The key comes from the virtual name, so a subclass that does not override it would replace
    // its parent's entry.
    const std::string name = behaviour->_pBehaviourName();
    MutableTable()[name] = std::move(behaviour);
}

std::shared_ptr<SoundSpawnBehaviourBase> SoundSpawnBehaviourBase::Find(std::string_view name) {
    const Table& table = MutableTable();
    // Uses find because operator[] would insert a null entry for an unknown name.
    auto it = table.find(name);
    return it != table.end() ? it->second : nullptr;
}

std::shared_ptr<SoundSpawnBehaviourBase> SoundSpawnBehaviourBase::Get(std::string_view name) {
    std::shared_ptr<SoundSpawnBehaviourBase> behaviour = Find(name);
    if (behaviour == nullptr) {
        throw std::invalid_argument(std::string(LOG_TAG) + "Get: no spawn behaviour registered as '" + std::string(name) + "'");
    }
    return behaviour;
}

// Register is static, not virtual: a subclass without its own would inherit this one and store a
// plain base instance.
void SoundSpawnBehaviourBase::Register() { Store(std::make_shared<SoundSpawnBehaviourBase>()); }
void SoundSpawnBehaviourRetrigger::Register() { Store(std::make_shared<SoundSpawnBehaviourRetrigger>()); }
void SoundSpawnBehaviourIncreaseExistingVolume::Register() { Store(std::make_shared<SoundSpawnBehaviourIncreaseExistingVolume>()); }
void SoundSpawnBehaviourIncreasePitch::Register() { Store(std::make_shared<SoundSpawnBehaviourIncreasePitch>()); }

// No upper bound of their own: the source clamps, and the next start copies the group's values.
void SoundSpawnBehaviourIncreaseExistingVolume::OnSoundContinue(engine::AudioSource& source) {
    // A group at volume 0.5 that is continued twice reaches 0.7.
    source.volume(source.volume() + 0.1f);
}

void SoundSpawnBehaviourIncreasePitch::OnSoundContinue(engine::AudioSource& source) { source.pitch(source.pitch() + 0.1f); }

void SoundSpawnBehaviourRegistrar::Register() {
    SoundSpawnBehaviourBase::Register();
    SoundSpawnBehaviourRetrigger::Register();
    SoundSpawnBehaviourIncreaseExistingVolume::Register();
    SoundSpawnBehaviourIncreasePitch::Register();
}

}  // namespace TavikEngine

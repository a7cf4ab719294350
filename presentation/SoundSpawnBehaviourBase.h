#pragma once
// Spawn behaviours: named rules the sound facade applies to each sound-effect request. A rule
// says whether the request takes a new voice or modifies a playing voice of the same sound
// group, whether a modified voice starts its sound again, and what happens to the voice's
// audio source when it starts or is continued. Requests name their rule by text; the table
// is filled by SoundSpawnBehaviourRegistrar::Register, which the facade calls whenever it
// initialises.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class AudioSource;
}

namespace TavikEngine {

class SoundSpawnBehaviourBase {
public:
    static constexpr const char* LOG_TAG = "[SoundSpawnBehaviourBase] ";

    /// What a request does with the voices of its pool.
    enum class CREATION_BEHAVIOUR {
        CREATE_NEW = 0,                        ///< Always take a voice (free, or taken over by priority).
        MODIFY_THEN_CREATE_IF_NONE_EXIST = 1,  ///< Modify the first playing voice of the group, else take one.
        ALWAYS_MODIFY = 2,                     ///< Modify the first playing voice of the group, else no voice.
    };

    virtual ~SoundSpawnBehaviourBase() = default;

    /// The name the behaviour is registered and requested under.
    [[nodiscard]] virtual std::string _pBehaviourName() const { return "SoundSpawnBehaviourBase"; }
    [[nodiscard]] virtual CREATION_BEHAVIOUR _pCreationBehaviour() const { return CREATION_BEHAVIOUR::CREATE_NEW; }
    /// True: a modified voice starts its sound again; false: it plays on and OnSoundContinue runs.
    [[nodiscard]] virtual bool _pRetrigger() const { return true; }
    /// Called with the voice's audio source each time the voice starts playing.
    virtual void OnSoundPlay(engine::AudioSource& /*source*/) {}
    /// Called with the voice's audio source when a request continues the voice without restarting it.
    virtual void OnSoundContinue(engine::AudioSource& /*source*/) {}

    /// Stores a new instance under its name, replacing the one stored there.
    static void Register();

    /// The behaviour registered under `name`, or null.
    [[nodiscard]] static std::shared_ptr<SoundSpawnBehaviourBase> Find(std::string_view name);
    /// The behaviour registered under `name`; an unregistered name is a programming error and
    /// throws std::invalid_argument.
    [[nodiscard]] static std::shared_ptr<SoundSpawnBehaviourBase> Get(std::string_view name);

    /// Hashes names for lookups by std::string_view without a copy.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    /// Shared, so voices keep the behaviour they were given when a new registration replaces it.
    using Table = std::unordered_map<std::string, std::shared_ptr<SoundSpawnBehaviourBase>, NameHash, std::equal_to<>>;
    /// Behaviour name to behaviour; empty until the first Register, emptied when the statics reset.
    [[nodiscard]] static const Table& _allBehaviours();

protected:
    /// Stores `behaviour` under its own name, replacing the one stored there.
    static void Store(std::shared_ptr<SoundSpawnBehaviourBase> behaviour);
};

/// Restarts the playing voice of the group instead of taking a second one.
class SoundSpawnBehaviourRetrigger : public SoundSpawnBehaviourBase {
public:
    [[nodiscard]] std::string _pBehaviourName() const override { return "SoundSpawnBehaviourRetrigger"; }
    [[nodiscard]] CREATION_BEHAVIOUR _pCreationBehaviour() const override {
        return CREATION_BEHAVIOUR::MODIFY_THEN_CREATE_IF_NONE_EXIST;
    }
    static void Register();
};

/// Each further request while the group plays makes the playing voice louder by 0.1.
class SoundSpawnBehaviourIncreaseExistingVolume : public SoundSpawnBehaviourBase {
public:
    [[nodiscard]] std::string _pBehaviourName() const override { return "SoundSpawnBehaviourIncreaseExistingVolume"; }
    [[nodiscard]] CREATION_BEHAVIOUR _pCreationBehaviour() const override {
        return CREATION_BEHAVIOUR::MODIFY_THEN_CREATE_IF_NONE_EXIST;
    }
    [[nodiscard]] bool _pRetrigger() const override { return false; }
    void OnSoundContinue(engine::AudioSource& source) override;
    static void Register();
};

/// Each further request while the group plays raises the playing voice's pitch by 0.1.
class SoundSpawnBehaviourIncreasePitch : public SoundSpawnBehaviourBase {
public:
    [[nodiscard]] std::string _pBehaviourName() const override { return "SoundSpawnBehaviourIncreasePitch"; }
    [[nodiscard]] CREATION_BEHAVIOUR _pCreationBehaviour() const override {
        return CREATION_BEHAVIOUR::MODIFY_THEN_CREATE_IF_NONE_EXIST;
    }
    [[nodiscard]] bool _pRetrigger() const override { return false; }
    void OnSoundContinue(engine::AudioSource& source) override;
    static void Register();
};

/// Fills the behaviour table.
class SoundSpawnBehaviourRegistrar {
public:
    /// Registers, in order, the base, retrigger, increase-volume and increase-pitch behaviours,
    /// replacing any registered before.
    static void Register();
};

}  // namespace TavikEngine

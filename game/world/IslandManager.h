#pragma once
// The islands helicopters can fly to and the index of the active one.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Island;

class IslandManager : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ParticleManager] ";
    static engine::Ref<IslandManager> _instance;
    /// Nothing changes it: island 0 is always the active one.
    static int ACTIVE_ISLAND_INDEX;

    /// The island at `index`, or null when there is none.
    [[nodiscard]] static Island* GetIsland(int index);

    // --- Scene data ---
    std::vector<engine::Ref<Island>> _islands;

protected:
    void Start() override;
    void OnDestroy() override;
};

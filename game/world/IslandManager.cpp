/*
 * Gives static access to the island list of the first manager that starts. Lookups return null
 * until one has started and after that one is destroyed.
 */
#include "game/world/IslandManager.h"

#include "engine/base/Statics.h"
#include "engine/core/Reflection.h"
#include "game/world/Island.h"

engine::Ref<IslandManager> IslandManager::_instance;
int IslandManager::ACTIVE_ISLAND_INDEX = 0;

namespace {
const bool s_registered = engine::Statics::Register([] {
    IslandManager::_instance.reset();
    IslandManager::ACTIVE_ISLAND_INDEX = 0;
});
}

ISLE_REGISTER_TYPE(IslandManager, "IslandManager") {
    type.Base<engine::Behaviour>().Field("_islands", &IslandManager::_islands);
}

void IslandManager::Start() {
    if (!_instance) _instance = this;
}

void IslandManager::OnDestroy() {
    // A second manager that was not registered must not clear the instance when it goes.
    if (_instance.get() == this) _instance.reset();
}

Island* IslandManager::GetIsland(int index) {
    IslandManager* manager = _instance.get();
    // The range check comes before the cast, since a negative index would turn into a huge one.
    if (manager == nullptr || index < 0 || index >= static_cast<int>(manager->_islands.size())) return nullptr;
    return manager->_islands[static_cast<std::size_t>(index)].get();
}

#pragma once
// Shows its objects only while every listed tile is unlocked.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class SceneObject; }
class LevelChunk;

class ShowOnUnlock : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> _show;
    std::vector<engine::Ref<LevelChunk>> _unlockChunks;

    /// True when every listed tile is unlocked (also for none).
    [[nodiscard]] bool CheckUnlocked() const;
    void Show(bool value);

protected:
    void Update() override { Show(CheckUnlocked()); }
};

#pragma once
// A computer rival of the paint match: a character that loads and saves nothing, with a name
// label over its head.

#include <string>

#include "engine/core/Ref.h"
#include "game/characters/Player.h"

namespace engine {
class TextLabel;
}

class Opponent : public Player {
public:
    void SetPVPName(const std::string& pvpName);
    void StartMatch();
    /// Stands still with "RUN" cleared.
    void StopMatch();
    [[nodiscard]] bool IsAIActive() const { return _aiActive; }
    void HidePVPName();
    /// Body, label and colliders off: a hidden rival neither shows nor blocks.
    void Hide();
    /// Body, label and colliders on again.
    void Show();

    // --- Scene data ---
    engine::Ref<engine::TextLabel> _pvpNameText;

protected:
    /// Replaces the character's start: a rival keeps no save and no autosave.
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void SetCollidersEnabled(bool enabled);
};

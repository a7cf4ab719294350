#pragma once
// An item of a tile that is highlighted while the character stands on the tile.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class ParticleSystem; }

class ChunkItem : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ChunkItem] ";

    engine::Ref<engine::ParticleSystem> _interactPfx;  ///< Played on interaction. Set in the editor.

    /// Switches the highlight on or off.
    void ToggleHighlight(bool isAcive) { _highlighted = isAcive; }
    [[nodiscard]] bool IsHighlighted() const { return _highlighted; }
    virtual void OnInteract();

protected:
    void Awake() override { ToggleHighlight(false); }

private:
    // The engine has no outline effect yet; the flag is the highlight's state.
    bool _highlighted = false;
};

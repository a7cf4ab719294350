#pragma once
// An item of a tile that is outlined while the character stands on the tile.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Outline.h"

namespace engine { class ParticleSystem; }

class ChunkItem : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ChunkItem] ";

    engine::Ref<engine::ParticleSystem> _interactPfx;  ///< Played on interaction. Set in the editor.
    engine::Ref<engine::Outline> _outline;              ///< The highlight on this object; taken or added when created.

    /// Switches the outline on or off; nothing without one.
    void ToggleHighlight(bool isAcive);
    virtual void OnInteract();

protected:
    void Awake() override;
};

#pragma once
// A tile's buy pad: a child object of the tile with the label of the remaining cost.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class TextLabel; }

class LockedChunk : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[LockedChunk] ";

    engine::Ref<engine::TextLabel> _costText;  ///< Shows the remaining cost. Set in the editor.

    /// Shows `amount` as a whole number with thousands separators ("1,250").
    void UpdateCostText(double amount);
};

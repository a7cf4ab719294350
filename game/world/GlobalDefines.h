#pragma once
// Game-wide constants (tile size, trigger tags, save keys) and the money text formatter.

#include <array>
#include <optional>
#include <string>

#include "engine/math/Color.h"

class GlobalDefines {
public:
    /// Edge of a tile in world units; tile positions are multiples of it.
    static constexpr int CHUNK_SIZE = 15;
    /// Overhang of a tile's collider, world units.
    static constexpr float CHUNK_COLLIDER_OVERHANG = 1.5f;
    /// Strength of a guest throw.
    static constexpr float THROW_POWER = 1.0f;
    /// Seconds before a speech bubble hides.
    static constexpr float HIDE_BUBBLE_DELAY = 2.0f;
    /// Seconds the camera waits on a tile that unlocks.
    static constexpr float UNLOCK_CAM_WAIT_TIME = 1.0f;

    static constexpr const char* TAG_PLAYER = "Player";
    static constexpr const char* TAG_ENEMY = "Enemy";
    static constexpr const char* TAG_ITEM = "PickupItem";
    static constexpr const char* TAG_EMPTY_SEAT = "SeatEmpty";
    static constexpr const char* TAG_OCCUPIED_SEAT = "SeatTaken";
    static constexpr const char* TAG_DANCE_AREA = "DanceArea";
    static constexpr const char* TAG_MERGE_AREA = "CouplingPoint";
    static constexpr const char* TAG_MATCHING_AREA = "MatchingPoint";

    static constexpr const char* SAVE_KEY_CURR_MONEY = "skcm";
    static constexpr const char* SAVE_KEY_CURR_GEMS = "skcg";
    static constexpr const char* SAVE_KEY_LEVEL = "sklv";
    static constexpr const char* SAVE_KEY_XP = "skxp";

    /// Suffixes of the short money form: "M", "B", "T", "Q", then "AA" to "DZ" without a W second letter.
    static const std::array<std::string, 104> MONEY_SUFFIX;

    /// The display text of an amount: "N0" (whole, grouped: 999.5 gives "1,000"), or "N2" below
    /// 1,000 with `useDecimalUnderThousand`. The suffix form applies only once thresholds exist.
    [[nodiscard]] static std::string DoubleToFormattedString(double value, std::optional<engine::Color> valueColour = std::nullopt,
                                                             bool useShortFormat = false, bool useDecimalUnderThousand = false,
                                                             int decimalPlaces = 2);
};

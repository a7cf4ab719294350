#pragma once
// Collision layers by name and layer masks (bit i set = layer i included).

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}  // NOLINT: masks read as ints
    constexpr operator int() const { return value; }

    /// Number of layers. Layers are 0..31.
    static constexpr int kLayerCount = 32;

    /// The layer named `name`, or -1 when no layer has that name.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    /// The name of `layer`; empty for unnamed layers and out-of-range indices.
    [[nodiscard]] static std::string LayerToName(int layer);
    /// The mask of the named layers; unknown names are skipped.
    [[nodiscard]] static int GetMask(std::initializer_list<std::string_view> names);
    /// Names layer `layer` (game data sets its own layers; 0 "Default", 2 "Ignore Raycast" and
    /// 5 "UI" are built in). An index outside 0..31 logs an error.
    static void SetLayerName(int layer, std::string_view name);

    static constexpr const char* LOG_TAG = "[LayerMask] ";
};

}  // namespace engine

/*
 * Keeps one table of 32 layer names and turns names into indices and bit masks. Lookups and
 * SetLayerName share the table, which is filled on first use and set back to the built-in names by
 * the callback given to Statics.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"

namespace engine {

namespace {
std::array<std::string, LayerMask::kLayerCount> BuiltInNames() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[2] = "Ignore Raycast";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = BuiltInNames();
    return names;
}
const bool s_registered = Statics::Register([] { Names() = BuiltInNames(); });
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so with the built-in names an empty query would otherwise
    // match layer 1.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        // When two layers share a name, the lower index wins.
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // The shift is unsigned so that layer 31 can set the top bit. "Default" and "UI" give 1 |
        // 32 = 33.
        if (layer >= 0) mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error(std::string(LOG_TAG) + "SetLayerName: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = std::string(name);
}

}  // namespace engine

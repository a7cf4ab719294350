/*
 * Keeps named sprites in the order they were added and finds them by index or by name. One
 * process-wide default asset is held beside them, shared by the static getter and setter.
 */
#include "engine/ui/SpriteAsset.h"

#include "engine/base/Statics.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {
// The holder is allocated once and never deleted, so it outlives static destructors; the
// registered callback empties it instead.
std::shared_ptr<SpriteAsset>& Default() {
    static auto* asset = new std::shared_ptr<SpriteAsset>();
    return *asset;
}
const bool s_registered = Statics::Register([] { Default().reset(); });
}  // namespace

std::shared_ptr<SpriteAsset> SpriteAsset::Create(std::string_view assetName) {
    auto asset = std::make_shared<SpriteAsset>();
    asset->name(assetName);
    return asset;
}

std::shared_ptr<SpriteAsset> SpriteAsset::defaultAsset() { return Default(); }
void SpriteAsset::defaultAsset(std::shared_ptr<SpriteAsset> asset) { Default() = std::move(asset); }

void SpriteAsset::Add(std::string_view entryName, std::shared_ptr<Sprite> sprite) {
    _entries.push_back({std::string(entryName), std::move(sprite)});
}

std::shared_ptr<Sprite> SpriteAsset::Find(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _entries.size()) return nullptr;
    return _entries[static_cast<std::size_t>(index)].sprite;
}

std::shared_ptr<Sprite> SpriteAsset::Find(std::string_view entryName) const {
    // A linear search in insertion order, so the first of two entries with the same name wins.
    for (const Entry& e : _entries) {
        if (e.name == entryName) return e.sprite;
    }
    return nullptr;
}

}  // namespace engine

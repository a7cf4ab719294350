#pragma once
// The pictures a text label may show inline (<sprite name="coin"> or <sprite=0>), in order.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Asset.h"

namespace engine {

class Sprite;

class SpriteAsset final : public Asset {
public:
    struct Entry {
        std::string name;
        std::shared_ptr<Sprite> sprite;
    };

    [[nodiscard]] static std::shared_ptr<SpriteAsset> Create(std::string_view name = "Sprite Asset");
    /// The asset labels use when they have none of their own; may be null.
    [[nodiscard]] static std::shared_ptr<SpriteAsset> defaultAsset();
    static void defaultAsset(std::shared_ptr<SpriteAsset> asset);

    void Add(std::string_view name, std::shared_ptr<Sprite> sprite);
    [[nodiscard]] const std::vector<Entry>& entries() const { return _entries; }
    /// The sprite at `index` or called `name`; null when there is none.
    [[nodiscard]] std::shared_ptr<Sprite> Find(int index) const;
    [[nodiscard]] std::shared_ptr<Sprite> Find(std::string_view name) const;

private:
    std::vector<Entry> _entries;
};

}  // namespace engine

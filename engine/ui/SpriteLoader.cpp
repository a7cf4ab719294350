/*
 * Turns a resource path into a sprite, using an optional JSON description next to the image. Load
 * asks the asset cache, which is given ReadSprite as the loader; ReadSprite starts from a default
 * Cut, lets ParseCut overwrite it, then loads the texture, checks the rectangle and creates the
 * sprite. Each step that fails gives null.
 */
#include "engine/ui/SpriteLoader.h"

#include "engine/core/Resources.h"
#include "engine/core/ContentErrors.h"
#include "engine/render/AssetCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Registered during static initialisation, which lets Resources reach this loader by the Sprite
// type alone.
[[maybe_unused]] static const bool s_loaderRegistered =
    Resources::RegisterLoader(typeid(Sprite), [](std::string_view path) -> Object* { return SpriteLoader::Load(path); });

namespace {
// The initial values are what a sprite without a description gets; an empty rect means the whole
// texture, whose size is not known until it is loaded.
struct Cut {
    std::string texture;
    std::optional<Rect> rect;
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border;
    float pixelsPerUnit = 100.0f;
};

// On failure, out may already hold the numbers before the bad one, so callers use it only when
// this returns true.
bool Numbers(const ContentJson& json, std::size_t count, const std::string& place, ContentErrors& errors, float* out) {
    if (!json.is_array() || json.size() != count) {
        errors.Add(place, "expected an array of " + std::to_string(count) + " numbers, got " + ContentErrors::KindOf(json));
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!json[i].is_number()) {
            errors.Add(place + "[" + std::to_string(i) + "]", "expected a number, got " + ContentErrors::KindOf(json[i]));
            return false;
        }
        out[i] = json[i].get<float>();
    }
    return true;
}

// A bad key does not stop the loop, so one pass reports every faulty key; the caller checks
// errors.any() afterwards.
void ParseCut(const ContentJson& json, Cut& cut, ContentErrors& errors) {
    if (!json.is_object()) return errors.Add("", "expected an object, got " + ContentErrors::KindOf(json));
    for (const auto& item : json.items()) {
        const std::string& key = item.key();
        const ContentJson& value = item.value();
        float v[4] = {};
        if (key == "texture") {
            if (!value.is_string()) errors.Add(key, "expected a texture path, got " + ContentErrors::KindOf(value));
            else cut.texture = value.get<std::string>();
        } else if (key == "rect") {
            if (Numbers(value, 4, key, errors, v)) cut.rect = Rect(v[0], v[1], v[2], v[3]);
        } else if (key == "pivot") {
            if (Numbers(value, 2, key, errors, v)) cut.pivot = Vector2(v[0], v[1]);
        } else if (key == "border") {
            if (Numbers(value, 4, key, errors, v)) cut.border = Vector4(v[0], v[1], v[2], v[3]);
        } else if (key == "pixelsPerUnit") {
            if (!value.is_number() || value.get<float>() <= 0.0f) errors.Add(key, "expected a number above 0, got " + value.dump());
            else cut.pixelsPerUnit = value.get<float>();
        } else {
            errors.Add("", "unknown key '" + key + "'");
        }
    }
}

std::shared_ptr<Sprite> ReadSprite(std::string_view path) {
    const std::string key(path);
    Cut cut;
    // Without a "texture" key the sprite uses the image at its own path.
    cut.texture = key;
    const std::string file = key + std::string(SpriteLoader::kSuffix);
    auto text = ContentErrors::ReadFile(Resources::rootPath() + "/" + file);
    ContentErrors errors("resources/" + file);
    // A missing description is not an error and leaves the defaults in place.
    if (text) {
        auto json = errors.Parse(*text);
        if (!json) return nullptr;
        ParseCut(*json, cut, errors);
        if (errors.any()) return nullptr;
    }
    auto texture = TextureLoader::LoadShared(cut.texture);
    if (!texture) {
        // With no description, a missing image returns null quietly; once a description exists,
        // the failed texture is reported against it.
        if (text) errors.Add("texture", "no texture '" + cut.texture + "' in resources");
        return nullptr;
    }
    const Rect rect = cut.rect.value_or(Rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())));
    // Sprite::Create checks the bounds too, but testing here first ties the error to the
    // description file and its "rect" key.
    if (rect.width <= 0.0f || rect.height <= 0.0f || rect.x < 0.0f || rect.y < 0.0f ||
        rect.x + rect.width > static_cast<float>(texture->width()) || rect.y + rect.height > static_cast<float>(texture->height())) {
        errors.Add("rect", "the rectangle is not inside the " + std::to_string(texture->width()) + " x " +
                               std::to_string(texture->height()) + " texture '" + cut.texture + "'");
        return nullptr;
    }
    auto sprite = Sprite::Create(std::move(texture), rect, cut.pivot, cut.pixelsPerUnit, cut.border);
    if (!sprite) return nullptr;
    // The name is the last part of the path: "Icons/Coin" becomes "Coin", and a path without a
    // slash is kept whole. This replaces the texture's name set by the constructor.
    const auto slash = key.rfind('/');
    sprite->name(slash == std::string::npos ? key : key.substr(slash + 1));
    return sprite;
}
}  // namespace

Sprite* SpriteLoader::Load(std::string_view path) { return AssetCache::FindOrLoad<Sprite>(path, ReadSprite); }

}  // namespace engine

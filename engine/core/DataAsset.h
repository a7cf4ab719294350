#pragma once
// Base of data assets: engine objects that hold tuning and definitions (items, interests,
// tiles) rather than living in a scene. Loaded from resources (see Resources.h) or created
// empty; hold them by Ref<T> like any engine object.
//
//     class ItemData : public engine::DataAsset { public: int _price = 0; };
//     ISLE_REGISTER_TYPE(ItemData, "TavikEngine.ItemData") {
//         type.Base<engine::DataAsset>().Field("_price", &ItemData::_price);
//     }

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class TypeInfo;

class DataAsset : public Object {
public:
    DataAsset() = default;
    ~DataAsset() override = default;

    /// A new empty asset of type T (registered or not), named "". The engine keeps it until
    /// the run's statics reset; Destroy makes its handles read null.
    template <typename T>
    static T* CreateInstance() {
        static_assert(std::is_base_of_v<DataAsset, T>, "CreateInstance needs a DataAsset type");
        auto asset = std::make_unique<T>();
        T* raw = asset.get();
        Keep(std::move(asset));
        return raw;
    }
    /// A new empty asset of a registered data asset type; null (with an error) when `type` is
    /// not one or can't be created.
    static DataAsset* CreateInstance(const TypeInfo& type);

    /// Makes a new asset of `type` whose lifetime the caller owns (the resource cache uses it);
    /// null when `type` is not a creatable data asset type.
    [[nodiscard]] static std::unique_ptr<DataAsset> Create(const TypeInfo& type);

private:
    static void Keep(std::unique_ptr<DataAsset> asset);
};

}  // namespace engine

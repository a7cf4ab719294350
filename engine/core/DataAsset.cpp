/*
 * Creates data assets from registered type information. CreateInstance builds on Create and hands
 * the result to a static list that owns it until the reset callback clears the list, while Create
 * leaves ownership with its caller.
 */
#include "engine/core/DataAsset.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/base/Statics.h"

namespace engine {

ISLE_REGISTER_TYPE(DataAsset, "engine.DataAsset") {}

namespace {
struct Created {
    std::vector<std::unique_ptr<DataAsset>> assets;
};

Created& TheCreated() {
    // The object table must outlive this list: touch it first so it is destroyed last.
    static Created created = (static_cast<void>(Object::LiveCount()), Created{});
    return created;
}

const bool s_registered = Statics::Register([] { TheCreated().assets.clear(); });
}  // namespace

std::unique_ptr<DataAsset> DataAsset::Create(const TypeInfo& type) {
    const TypeInfo* base = TypeRegistry::Of<DataAsset>();
    // Checked before construction, so no object of an unrelated type is built.
    if (!type.Is(base)) return nullptr;
    std::unique_ptr<Object> object(type.CreateObject());
    auto* asset = dynamic_cast<DataAsset*>(object.get());
    if (asset == nullptr) return nullptr;
    // Ownership is let go only after the cast succeeded; on the failure path above, `object` still
    // frees the instance.
    object.release();
    return std::unique_ptr<DataAsset>(asset);
}

DataAsset* DataAsset::CreateInstance(const TypeInfo& type) {
    std::unique_ptr<DataAsset> asset = Create(type);
    if (!asset) {
        Log::Error("DataAsset::CreateInstance: '" + type.fullName() + "' is not a data asset type that can be created");
        return nullptr;
    }
    // Taken before the move, which leaves `asset` empty.
    DataAsset* raw = asset.get();
    Keep(std::move(asset));
    return raw;
}

void DataAsset::Keep(std::unique_ptr<DataAsset> asset) { TheCreated().assets.push_back(std::move(asset)); }

}  // namespace engine

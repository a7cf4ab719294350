#pragma once
// A data asset that wraps one serialisable value, set in the editor (or in the asset file).
// Each concrete wrapper registers its own type so assets can name it:
//
//     class NamesAsset : public TavikEngine::SerializableWrapper<std::vector<std::string>> {};
//     ISLE_REGISTER_TYPE(NamesAsset, "NamesAsset") {
//         type.Base<engine::DataAsset>().Field(
//             "_data", static_cast<std::vector<std::string> NamesAsset::*>(&NamesAsset::_data));
//     }

#include "engine/core/DataAsset.h"

namespace TavikEngine {

template <typename T>
class SerializableWrapper : public engine::DataAsset {
public:
    /// The wrapped value.
    [[nodiscard]] const T& _pData() const { return _data; }

    T _data{};
};

}  // namespace TavikEngine

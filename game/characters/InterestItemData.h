#pragma once
// A guest interest: a data asset under "InterestItemData/<name>" with its bubble icon.

#include <memory>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/ui/Sprite.h"

class InterestItemData : public engine::DataAsset {
public:
    /// Sort key; the sorted list is indexed by the guest's interest type.
    std::string name;
    /// Shown in the guest's interest bubble.
    std::shared_ptr<engine::Sprite> icon;
};

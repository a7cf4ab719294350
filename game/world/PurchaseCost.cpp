/*
 * Turns a purchase cost into what a buy button shows and into short text forms.
 * SetupPurchaseButtonHelper picks the sprites and the label text by cost type, while ToString
 * joins a type prefix with the amount or id that belongs to that type. TypeName supplies the
 * type's name for their error messages.
 */
#include "game/world/PurchaseCost.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"

namespace TavikEngine {

const PurchaseCost PurchaseCost::NULL_VALUE{};

std::string PurchaseCost::TypeName(EType type) {
    switch (type) {
        case EType::NULL_COST: return "NULL";
        case EType::SOFT_CURRENCY: return "SOFT_CURRENCY";
        case EType::HARD_CURRENCY: return "HARD_CURRENCY";
        case EType::REAL_CURRENCY: return "REAL_CURRENCY";
        case EType::REWARD_VIDEO_AD: return "REWARD_VIDEO_AD";
    }
    // Reached by a value outside the enumeration, which is given as its number so that error
    // messages can still show it.
    return std::to_string(static_cast<int>(type));
}

void PurchaseCost::SetupPurchaseButtonHelper(const std::vector<engine::Image*>* buttonImages, const SpriteMap* buttonSprites,
                                             engine::TextLabel* costText, const PurchaseCost& cost, const std::string& rvAdText) {
    if (buttonImages != nullptr && !buttonImages->empty()) {
        std::vector<std::shared_ptr<engine::Sprite>> sprites;
        if (buttonSprites != nullptr) {
            const auto found = buttonSprites->find(cost._type);
            if (found != buttonSprites->end()) sprites = found->second;
        }
        // With no sprites for this type, the list is filled with nulls, so every image is cleared
        // and disabled below. A list that is merely too short does the same to the rest: 3 images
        // with 2 sprites leave the third disabled.
        if (sprites.empty()) sprites.resize(buttonImages->size());
        for (std::size_t i = 0; i < buttonImages->size(); ++i) {
            engine::Image* image = (*buttonImages)[i];
            if (image == nullptr) continue;
            image->sprite(i < sprites.size() ? sprites[i] : nullptr);
            image->enabled(image->sprite() != nullptr);
        }
    }
    std::string text;
    switch (cost._type) {
        case EType::SOFT_CURRENCY:
        case EType::HARD_CURRENCY: text = std::to_string(cost._hardSoftCurrencyAmount); break;
        case EType::REAL_CURRENCY: text = "$2.99"; break;
        case EType::REWARD_VIDEO_AD: text = rvAdText; break;
        // NULL_COST lands here too, so a null cost logs an error and blanks the label instead of
        // keeping its old text.
        default:
            engine::Log::Error(std::string(LOG_TAG) + "SetupPurchaseButtonHelper: Unexpected cost type: " + TypeName(cost._type));
            break;
    }
    if (costText != nullptr) costText->text(text);
}

std::string PurchaseCost::ToString() const {
    switch (_type) {
        case EType::NULL_COST: return "NULL";
        case EType::SOFT_CURRENCY: return "SOFT:" + std::to_string(_hardSoftCurrencyAmount);
        case EType::HARD_CURRENCY: return "HARD:" + std::to_string(_hardSoftCurrencyAmount);
        case EType::REAL_CURRENCY: return "REAL:" + _realCurrencyPurchaseId;
        case EType::REWARD_VIDEO_AD: return "RVAD:" + _rewardAdPlacementId;
    }
    // Unlike the button helper, which logs and carries on, an unlisted type throws here.
    throw std::logic_error("Unhandled type: " + TypeName(_type));
}

}  // namespace TavikEngine

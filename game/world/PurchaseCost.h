#pragma once
// What something costs: soft or hard currency, a store purchase, or a rewarded advert; with a
// helper that dresses a purchase button for a cost and a text form for logs.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class Sprite;
class TextLabel;
}  // namespace engine

namespace TavikEngine {

class PurchaseCost {
public:
    enum class EType : std::int32_t {
        NULL_COST = 0,  ///< "NULL": no cost.
        SOFT_CURRENCY = 1,
        HARD_CURRENCY = 2,
        REAL_CURRENCY = 3,
        REWARD_VIDEO_AD = 4,
    };

    static constexpr const char* LOG_TAG = "[PurchaseCost] ";
    /// The all-default cost.
    static const PurchaseCost NULL_VALUE;

    EType _type = EType::NULL_COST;
    std::int32_t _hardSoftCurrencyAmount = 0;
    std::string _realCurrencyPurchaseId;
    std::string _rewardAdPlacementId;

    [[nodiscard]] EType _pType() const { return _type; }
    void _pType(EType value) { _type = value; }
    [[nodiscard]] std::int32_t _pHardSoftCurrencyAmount() const { return _hardSoftCurrencyAmount; }
    void _pHardSoftCurrencyAmount(std::int32_t value) { _hardSoftCurrencyAmount = value; }
    [[nodiscard]] const std::string& _pRealCurrencyPurchaseId() const { return _realCurrencyPurchaseId; }
    void _pRealCurrencyPurchaseId(std::string value) { _realCurrencyPurchaseId = std::move(value); }
    [[nodiscard]] const std::string& _pRewardAdPlacementId() const { return _rewardAdPlacementId; }
    void _pRewardAdPlacementId(std::string value) { _rewardAdPlacementId = std::move(value); }

    using SpriteMap = std::map<EType, std::vector<std::shared_ptr<engine::Sprite>>>;

    /// Gives each image the sprite registered for the cost's kind at its index (enabled only
    /// with a sprite), and writes the cost's text into `costText`. Expects one sprite per image.
    static void SetupPurchaseButtonHelper(const std::vector<engine::Image*>* buttonImages, const SpriteMap* buttonSprites,
                                          engine::TextLabel* costText, const PurchaseCost& cost, const std::string& rvAdText);

    /// "NULL", "SOFT:250", "HARD:5", "REAL:<id>", "RVAD:<placement>"; throws for an unknown kind.
    [[nodiscard]] std::string ToString() const;

    /// The kind's name as written in code ("SOFT_CURRENCY"); "NULL" for none.
    [[nodiscard]] static std::string TypeName(EType type);
};

}  // namespace TavikEngine

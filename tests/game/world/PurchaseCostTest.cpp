/*
 * Checks how a price is shown on a purchase button and how it reads as text, for soft and hard
 * currency, real money, a reward video and the null cost. The button test dresses the same two
 * images and label again and again, so each call must also clear away what the one before it left.
 * The Cost helper fills in just the fields that a kind needs.
 */
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "game/world/PurchaseCost.h"

using TavikEngine::PurchaseCost;
using EType = PurchaseCost::EType;

namespace {

class PurchaseCostTest : public engine::testing::RuntimeTest {
protected:
    std::vector<engine::Image*> images;
    engine::TextLabel* label = nullptr;

    void SetUp() override {
        for (int i = 0; i < 2; ++i) images.push_back(engine::SceneObject::Create("Image")->AddComponent<engine::Image>());
        label = engine::SceneObject::Create("Label")->AddComponent<engine::TextLabel>();
    }

    static PurchaseCost Cost(EType type, int amount = 0, std::string purchase = {}, std::string placement = {}) {
        PurchaseCost cost;
        cost._pType(type);
        cost._pHardSoftCurrencyAmount(amount);
        cost._pRealCurrencyPurchaseId(std::move(purchase));
        cost._pRewardAdPlacementId(std::move(placement));
        return cost;
    }
};

TEST_F(PurchaseCostTest, DressesTheButtonWithTheSpritesAndTextOfItsKind) {
    PurchaseCost::SpriteMap sprites;
    auto texture = engine::Texture2D::Create(32, 16);
    // The two sprites are the left and right halves of one 32 by 16 texture, one for each image.
    sprites[EType::SOFT_CURRENCY] = {engine::Sprite::Create(texture, {0, 0, 16, 16}, {0.5f, 0.5f}),
                                     engine::Sprite::Create(texture, {16, 0, 16, 16}, {0.5f, 0.5f})};
    PurchaseCost::SetupPurchaseButtonHelper(&images, &sprites, label, Cost(EType::SOFT_CURRENCY, 250), "Watch");
    EXPECT_EQ(label->text(), "250");
    for (engine::Image* image : images) {
        EXPECT_NE(image->sprite(), nullptr);
        EXPECT_TRUE(image->enabled());
    }

    // The map has no entry for hard currency, so the sprites from the call before must be removed
    // and the images disabled, while the label still shows the amount.
    PurchaseCost::SetupPurchaseButtonHelper(&images, &sprites, label, Cost(EType::HARD_CURRENCY, 5), "Watch");
    for (engine::Image* image : images) {
        EXPECT_EQ(image->sprite(), nullptr);
        EXPECT_FALSE(image->enabled());
    }
    EXPECT_EQ(label->text(), "5");

    // Images and sprite map may both be null; the label is still written, here with a price
    // instead of the purchase id.
    PurchaseCost::SetupPurchaseButtonHelper(nullptr, nullptr, label, Cost(EType::REAL_CURRENCY, 0, "com.isle.gems"), "Watch");
    EXPECT_EQ(label->text(), "$2.99");
    PurchaseCost::SetupPurchaseButtonHelper(&images, nullptr, label, Cost(EType::REWARD_VIDEO_AD), "Watch");
    EXPECT_EQ(label->text(), "Watch");

    // The null cost is reported as an error, and the label is blanked so that the earlier text
    // doesn't stay.
    PurchaseCost::SetupPurchaseButtonHelper(&images, nullptr, label, PurchaseCost::NULL_VALUE, "Watch");
    EXPECT_EQ(label->text(), "");
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[PurchaseCost] SetupPurchaseButtonHelper: Unexpected cost type: NULL"));
}

TEST_F(PurchaseCostTest, ReadsAsItsKindAndValue) {
    EXPECT_EQ(PurchaseCost::NULL_VALUE.ToString(), "NULL");
    EXPECT_EQ(Cost(EType::SOFT_CURRENCY, 250).ToString(), "SOFT:250");
    EXPECT_EQ(Cost(EType::HARD_CURRENCY, 5).ToString(), "HARD:5");
    EXPECT_EQ(Cost(EType::REAL_CURRENCY, 0, "com.isle.gems").ToString(), "REAL:com.isle.gems");
    EXPECT_EQ(Cost(EType::REWARD_VIDEO_AD, 0, {}, "daily").ToString(), "RVAD:daily");
    // The cast makes a value outside the named kinds, for which ToString throws instead of
    // returning some text.
    EXPECT_THROW((void)Cost(static_cast<EType>(9)).ToString(), std::logic_error);
}

}  // namespace

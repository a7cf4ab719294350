#pragma once
// A small world-space panel over a character or sign: one sprite (an animal's emoji) or a
// request row of items with counts or prices and the rewards. It faces the camera and pops in
// and out. Of several bubbles showing a request, only the one nearest the character keeps it.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/world/ItemStack.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
class TextLabel;
}  // namespace engine

class SpeechBubble : public engine::Behaviour {
public:
    enum class DisplayStatus { Hidden = 0, Showing = 1 };

    /// What a request asks for: a Sell request shows prices and the sell caption.
    struct Request {
        bool isSell = false;
        /// Price factor of a Sell request over each item's default money value.
        double saleMultiplierCoin = 1.0;
    };

    // --- Scene data ---
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> _layoutPanel;
    engine::Ref<engine::RectTransform> _itemUiPrefab;
    engine::Ref<engine::Image> _goldIcon;
    engine::Ref<engine::Image> _rewardIcon;
    engine::Ref<engine::Image> _spriteDisplay;
    engine::Ref<engine::TextLabel> _goldText;
    engine::Ref<engine::TextLabel> _rewardText;
    engine::Ref<engine::TextLabel> _sellText;

    /// Distance to the character at which the closest bubble made its claim.
    static float _closestBubbleDist;
    static engine::Ref<SpeechBubble> _closestBubble;
    /// While set every bubble fades out, keeping its status.
    static bool _hideAll;

    DisplayStatus _displayStatus = DisplayStatus::Hidden;

    void Show() { _displayStatus = DisplayStatus::Showing; }
    /// Hides; the holder of the closest claim gives it up.
    void Hide();
    [[nodiscard]] DisplayStatus GetStatus() const { return _displayStatus; }
    static void HideAll(bool hide) { _hideAll = hide; }
    void ShowSprite(std::shared_ptr<engine::Sprite> sprite, bool show = true);
    /// Shows a request when this bubble is (or becomes) the one nearest the character.
    void ShowRequest(const Request& quest, const std::vector<Inventory::ItemStack>& items, double goldReward = 0.0,
                     double treasureReward = 0.0, bool onlyUpdate = false);

protected:
    void Awake() override;
    void LateUpdate() override;
};

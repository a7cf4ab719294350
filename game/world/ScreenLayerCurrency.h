#pragma once
// The currency HUD layer of the game screen: money and gem counters, star level, experience
// text and bar, the crowd counter, the fly targets of the reward bursts, the paint bars of the
// paint match and a level-up popup. It follows the economy's static events; every counter
// change is a text update and the alerts are short punch-scale pulses.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Sprite.h"
#include "presentation/ScreenBase.h"

namespace engine {
class Image;
class RectTransform;
class TextLabel;
class Transform;
}  // namespace engine

class ScreenLayerCurrency : public TavikEngine::ScreenBase<ScreenLayerCurrency> {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenLayerCurrency] ";
    /// Step between two paint bars, HUD units; the leader's target height is 0.
    static constexpr float PAINT_BAR_SPACING = 104.725f;

    /// One paint-match bar, set up in scene data.
    struct PaintBar {
        int _index = 0;  ///< 0 is the player character, k is opponent k - 1
        float _sortOrder = 0.0f;
        engine::Ref<engine::RectTransform> _rectTransform;
        engine::Ref<engine::TextLabel> _barText;
        float _paintFrac = 0.0f;  ///< The player's share. [Limit: 0..1]
        float _targetYPos = 0.0f;
        engine::Vector3 _moveVel;
    };

    /// True while the level-up popup shows.
    static bool LEVEL_UP_POPUP_VISIBLE;

    // Economy event handlers (also callable directly).
    void UpdateText();
    void UpdateLevelStarText();
    void UpdateLevelProgressText();
    void UpdateLevelCapText();
    void UpdateXPBar();
    void AlertNoMoney();
    void AlertCoinsAdded();
    void AlertLevelUp();
    void AlertMobCapChanged();
    void AlertMobling();
    void DoGeneralImpact();

    // Fly targets and getters for the reward bursts.
    [[nodiscard]] engine::Transform* GetGoldTransform() const;
    [[nodiscard]] engine::Transform* GetXPTransform() const;
    [[nodiscard]] engine::Transform* GetGemsTransform() const;
    [[nodiscard]] engine::Sprite* GetGoldSprite() const { return _goldSprite.get(); }
    [[nodiscard]] engine::Sprite* GetGemSprite() const { return _gemSprite.get(); }
    [[nodiscard]] engine::Canvas* GetCanvas() const { return _currencyCanvas.get(); }

    // Paint bars.
    /// Larger whole percentage first: the sign of floor(b x 100) - floor(a x 100).
    [[nodiscard]] static int Compare(const PaintBar& a, const PaintBar& b);
    /// Sorts a copy of the bars, gives each its target height and crowns the leader.
    void UpdatePaintBarOrdering();
    /// Shows or hides the first bar with `_index` == index; hiding resets it first.
    void SetPaintBarByIndexVisible(int index, bool visible);
    [[nodiscard]] static std::vector<PaintBar>* GetPaintBars();

    // Level-up popup.
    void ShowPopupLevelUp();
    void HidePopupLevelUp();
    /// Sets the plain text of the scene object `name`, enabling its label.
    void SetTextContentByName(const std::string& name, const std::string& contentText);
    void SetDebugText(const std::string& text);
    /// Sets the experience bar's target fill. [Limit: clamped to 0..1]
    void UpdateLevelBar(double frac);

    // --- Scene data ---
    engine::Ref<engine::TextLabel> _debugText;
    engine::Ref<engine::TextLabel> _moneyText;
    engine::Ref<engine::TextLabel> _gemsText;
    engine::Ref<engine::TextLabel> _levelCapText;
    engine::Ref<engine::TextLabel> _levelProgressText;
    engine::Ref<engine::TextLabel> _levelStarText;
    engine::Ref<engine::RectTransform> _levelProgressRect;
    /// Its horizontal scale is the experience bar's fill.
    engine::Ref<engine::RectTransform> _xpLevelBarRect;
    engine::Ref<engine::RectTransform> _moblingCountRect;
    engine::Ref<engine::RectTransform> _currencyRect;
    engine::Ref<engine::Image> _coinRect;
    engine::Ref<engine::Image> _xpRect;
    engine::Ref<engine::Sprite> _goldSprite;
    engine::Ref<engine::Sprite> _gemSprite;
    engine::Ref<engine::Image> _goldImage;
    engine::Ref<engine::Image> _XPImage;
    std::vector<PaintBar> _paintAmountBars;

    // --- State ---
    engine::Ref<engine::Canvas> _currencyCanvas;
    /// Target fill of the experience bar. [Limit: 0..1]
    float _targetBarFrac = 0.0f;
    /// The money counter's rise pulse runs.
    bool CURRENCY_RECT_TWEENING = false;
    double _prevMoneyUpdateAmount = 0.0;

protected:
    void OnRegisterScreen() override;
    void OnShowScreen() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    std::vector<std::pair<engine::Event<>*, engine::EventToken>> _subscriptions;
};

// Paint bars are editor data: {"_index": 1, "_rectTransform": {"ref": ...}, "_barText": {"ref": ...}}.
namespace engine {
template <>
struct VariantTraits<ScreenLayerCurrency::PaintBar> : PlainStructTraits<ScreenLayerCurrency::PaintBar> {};
}  // namespace engine

#pragma once
// Shows the frame rate: as an immediate-mode GUI label at a screen anchor, or written into a
// text label placed in the scene.

#include <map>
#include <memory>
#include <string>

#include "devtools/FrameRateTracker.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/gui/TextAnchor.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class GUISkin;
class SceneObject;
class TextLabel;
}  // namespace engine

class DebugFPSDisplay : public engine::Behaviour {
public:
    enum class EDisplayType { NULL_ = 0, ONGUI = 1, UITEXT = 2, RICHLABEL_3D = 3, RICHLABEL_UI = 4 };

    static constexpr const char* LOG_TAG = "[DebugFPSDisplay] ";
    static constexpr float FPS_MEASURE_PERIOD_DEFAULT = 0.5f;
    static constexpr int FPS_DECIMAL_PLACES_DEFAULT = 0;
    static constexpr engine::TextAnchor FPS_ONGUI_TEXT_POS_DEFAULT = engine::TextAnchor::UpperCenter;
    static constexpr int FPS_ONGUI_FONT_SIZE_DEFAULT = 40;
    static const engine::Color FPS_ONGUI_TEXT_COLOUR_DEFAULT;
    /// Each anchor's point in screen fractions (x from the left, y from the top).
    static const std::map<engine::TextAnchor, engine::Vector2> _sOnGuiTextPosNorm;

    /// The rate with `_decimalPlaces` decimals ("60").
    [[nodiscard]] std::string _pCurrentFpsString() const;
    [[nodiscard]] const TavikEngine::FrameRateTracker& _pFrameRateTracker() const { return _frameRateTracker; }

    float _measurePeriod = FPS_MEASURE_PERIOD_DEFAULT;
    int _decimalPlaces = FPS_DECIMAL_PLACES_DEFAULT;
    EDisplayType _displayType = EDisplayType::ONGUI;
    engine::TextAnchor _onGuiTextPos = FPS_ONGUI_TEXT_POS_DEFAULT;
    /// Added to the anchor's point. [Units: screen fractions]
    engine::Vector2 _onGuiTextPosAdjustNorm;
    int _onGuiFontSize = FPS_ONGUI_FONT_SIZE_DEFAULT;
    engine::Color _onGuiTextColour = engine::Color::white();
    engine::Ref<engine::TextLabel> _engineUIText;
    engine::Ref<engine::TextLabel> _richLabelText3D;
    engine::Ref<engine::TextLabel> _richLabelTextUi;
    engine::Ref<engine::SceneObject> _uiRoot;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnGUI() override;

private:
    TavikEngine::FrameRateTracker _frameRateTracker;
    std::shared_ptr<engine::GUISkin> _onGuiSkin;
};

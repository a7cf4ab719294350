/*
 * Measures the frame rate once per LateUpdate and shows it as text. In the label modes LateUpdate
 * writes that text into the chosen scene label; in ONGUI mode OnGUI draws it through a private
 * skin. Awake has to run first, since it sets up both the tracker and that skin from the
 * component's fields.
 */
#include "devtools/DebugFPSDisplay.h"

#include "engine/core/Format.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/ui/TextLabel.h"

using engine::TextAnchor;

const engine::Color DebugFPSDisplay::FPS_ONGUI_TEXT_COLOUR_DEFAULT = engine::Color::white();

const std::map<TextAnchor, engine::Vector2> DebugFPSDisplay::_sOnGuiTextPosNorm = {
    {TextAnchor::UpperLeft, {0.0f, 0.0f}},   {TextAnchor::UpperCenter, {0.5f, 0.0f}},
    {TextAnchor::UpperRight, {1.0f, 0.0f}},  {TextAnchor::MiddleLeft, {0.0f, 0.5f}},
    {TextAnchor::MiddleCenter, {0.5f, 0.5f}}, {TextAnchor::MiddleRight, {1.0f, 0.5f}},
    {TextAnchor::LowerLeft, {0.0f, 1.0f}},   {TextAnchor::LowerCenter, {0.5f, 1.0f}},
    {TextAnchor::LowerRight, {1.0f, 1.0f}},
};

ISLE_REGISTER_TYPE(DebugFPSDisplay, "DebugFPSDisplay") {
    type.Base<engine::Behaviour>()
        .Field("_measurePeriod", &DebugFPSDisplay::_measurePeriod)
        .Field("_decimalPlaces", &DebugFPSDisplay::_decimalPlaces)
        .Field("_displayType", &DebugFPSDisplay::_displayType)
        .Field("_onGuiTextPos", &DebugFPSDisplay::_onGuiTextPos)
        .Field("_onGuiTextPosAdjustNorm", &DebugFPSDisplay::_onGuiTextPosAdjustNorm)
        .Field("_onGuiFontSize", &DebugFPSDisplay::_onGuiFontSize)
        .Field("_onGuiTextColour", &DebugFPSDisplay::_onGuiTextColour)
        .Field("_engineUIText", &DebugFPSDisplay::_engineUIText)
        .Field("_richLabelText3D", &DebugFPSDisplay::_richLabelText3D)
        .Field("_richLabelTextUi", &DebugFPSDisplay::_richLabelTextUi)
        .Field("_uiRoot", &DebugFPSDisplay::_uiRoot);
}

std::string DebugFPSDisplay::_pCurrentFpsString() const {
    // Keeps the format string valid for whatever number the field holds: -1 becomes "F0" and 20
    // becomes "F15".
    const int places = std::clamp(_decimalPlaces, 0, 15);
    return engine::Format::ToString(static_cast<double>(_frameRateTracker._pCurrentFps()), "F" + std::to_string(places));
}

void DebugFPSDisplay::Awake() {
    _frameRateTracker = TavikEngine::FrameRateTracker(_measurePeriod);
    _frameRateTracker.Reset();
    // A copy of the built-in skin, so the label settings below stay out of the skin that other GUI
    // code shares.
    _onGuiSkin = std::make_shared<engine::GUISkin>(*engine::GUISkin::builtin());
    _onGuiSkin->label.fontSize = _onGuiFontSize;
    _onGuiSkin->label.alignment = _onGuiTextPos;
    _onGuiSkin->label.normal.textColor = _onGuiTextColour;
}

void DebugFPSDisplay::LateUpdate() {
    // Runs in all display modes, and before the text is made, so the string already counts this
    // frame.
    _frameRateTracker.Update();
    engine::TextLabel* target = nullptr;
    switch (_displayType) {
        case EDisplayType::RICHLABEL_UI: target = _richLabelTextUi.get(); break;
        case EDisplayType::RICHLABEL_3D: target = _richLabelText3D.get(); break;
        case EDisplayType::UITEXT: target = _engineUIText.get(); break;
        case EDisplayType::ONGUI:
        case EDisplayType::NULL_: break;
    }
    // Null for ONGUI, which draws in OnGUI, for NULL_, and for a label mode whose reference is not
    // set.
    if (target != nullptr) target->text(_pCurrentFpsString());
}

void DebugFPSDisplay::OnGUI() {
    if (_displayType != EDisplayType::ONGUI) return;
    const auto previous = engine::GUI::skin();
    engine::GUI::skin(_onGuiSkin);
    const auto found = _sOnGuiTextPosNorm.find(_onGuiTextPos);
    // On a 1920x1080 screen UpperCenter with an adjustment of (0, 0.1) gives (0.5, 0.1), so the
    // label sits at pixel (960, 108). An anchor missing from the map counts as the upper left
    // corner.
    const engine::Vector2 norm = (found != _sOnGuiTextPosNorm.end() ? found->second : engine::Vector2()) +
                                 _onGuiTextPosAdjustNorm;
    // A rectangle of no size at the point: the label's alignment lays the text around it.
    const engine::Rect at(norm.x * static_cast<float>(engine::Screen::width()),
                          norm.y * static_cast<float>(engine::Screen::height()), 0.0f, 0.0f);
    engine::GUI::Label(at, engine::GUIContent(_pCurrentFpsString()));
    // The current skin is shared GUI state; without this, later GUI code would draw with our font
    // size and colour.
    engine::GUI::skin(previous);
}

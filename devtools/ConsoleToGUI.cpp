/*
 * Gathers log messages into one bounded string and paints it with the immediate-mode GUI. The
 * handler is subscribed only between OnEnable and OnDisable, and it appends and trims whether or
 * not the text is shown, so reopening the view shows what arrived while it was hidden.
 */
#include "devtools/ConsoleToGUI.h"

#include "engine/core/Reflection.h"
#include "engine/device/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/math/Matrix4x4.h"

ISLE_REGISTER_TYPE(ConsoleToGUI, "ConsoleToGUI") {
    type.Base<engine::Behaviour>()
        .Field("myLog", &ConsoleToGUI::myLog)
        .Field("filename", &ConsoleToGUI::filename)
        .Field("doShow", &ConsoleToGUI::doShow)
        .Field("kChars", &ConsoleToGUI::kChars);
}

void ConsoleToGUI::OnEnable() {
    // The lambda captures this, so the token must be kept for OnDisable to remove the handler.
    _logToken = engine::Log::MessageReceived().Add(
        [this](const std::string& message, const std::string& stack, engine::LogType type) { Log(message, stack, type); });
}

void ConsoleToGUI::OnDisable() {
    engine::Log::MessageReceived().Remove(_logToken);
    _logToken = 0;
}

void ConsoleToGUI::Log(const std::string& logString, const std::string& /*stackTrace*/, engine::LogType type) {
    if (type == engine::LogType::Warning) return;
    myLog += "\n";
    myLog += logString;
    // A negative kChars counts as 0, which leaves the log empty.
    const auto limit = static_cast<std::size_t>(std::max(kChars, 0));
    // Drops the oldest bytes: at 710 with a limit of 700, the first 10 go.
    if (myLog.size() > limit) myLog.erase(0, myLog.size() - limit);
}

void ConsoleToGUI::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) doShow = !doShow;
}

void ConsoleToGUI::OnGUI() {
    if (!doShow) return;
    const engine::Matrix4x4 previous = engine::GUI::matrix();
    // Laid out on a virtual 600 by 800 screen, scaled to the real one.
    engine::GUI::matrix(engine::Matrix4x4::Scale(engine::Vector3(static_cast<float>(engine::Screen::width()) / 600.0f,
                                                                 static_cast<float>(engine::Screen::height()) / 800.0f,
                                                                 1.0f)));
    engine::GUI::TextArea(engine::Rect(0.0f, 0.0f, 600.0f, 370.0f), myLog);
    // Puts the matrix back so that later GUI drawing is not scaled.
    engine::GUI::matrix(previous);
}

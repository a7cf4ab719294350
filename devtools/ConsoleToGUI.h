#pragma once
// Shows the tail of the engine log over the top of the screen: the last 700 characters of
// every message but warnings, in a text area on a virtual 600 by 800 screen. Space shows and
// hides it. Messages logged while the component is disabled are not received.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

class ConsoleToGUI : public engine::Behaviour {
public:
    std::string myLog = "*begin log";
    std::string filename;
    bool doShow = true;
    /// Most characters kept. [Units: bytes of UTF-8]
    int kChars = 700;

    /// The message handler: appends every kind but warnings on a new line.
    void Log(const std::string& logString, const std::string& stackTrace, engine::LogType type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGUI() override;

private:
    engine::EventToken _logToken = 0;
};

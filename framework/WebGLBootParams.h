#pragma once
// The boot-parameter start-up job. On this platform there are no page parameters to read, so
// it finishes as soon as it may start and stays for the rest of the run.

#include <string>

#include "framework/InitialisationObject.h"

class WebGLBootParams : public InitialisationObject {
public:
    static constexpr const char* LOG_TAG = "[WebGLBootParams] ";
    static constexpr const char* DEFAULT_JAVASCRIPT_GET_BOOT_PARAMS = "GetBootParams";
    static constexpr const char* DEFAULT_EDITOR_BOOT_PARAMS = "lang=EN";

    /// Parameters used when run from the editor. Not read on this platform.
    std::string _editorBootParams = DEFAULT_EDITOR_BOOT_PARAMS;

protected:
    void Awake() override;
    void startInitialising() override { _currentState = InitialisationState::FINISHED; }
};

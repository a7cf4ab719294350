#pragma once
// A start-up job that instantiates its screen templates through the screen facade, one per
// frame inside one registration batch (so the facade's end-of-registration work runs once,
// after the last), then shows the first template marked to show on load. It finishes in the
// frame after the last template.

#include <vector>

#include "framework/InitialisationObject.h"
#include "presentation/ScreenLoaderInfo.h"

namespace TavikEngine {

class ScreenLoader : public InitialisationObject {
public:
    static constexpr const char* LOG_TAG = "[ScreenLoader] ";

    // ---- Editor settings ----
    /// No code reads it.
    bool initialiseGameSceneAfterScreenLoad = true;
    /// Keep the loader's object across scene loads.
    bool dontDestroyOnLoad = true;
    /// No code reads it.
    bool emulateLowMemInEditor = false;
    /// The templates, in order.
    std::vector<ScreenLoaderInfo> screensToLoad;
    /// No code reads it.
    bool showScreens = false;

    /// Starts loading from the first entry.
    void LoadScreens();
    [[nodiscard]] bool _pIsLoading() const { return _isLoading; }

protected:
    void Awake() override;
    void startInitialising() override;
    void Update() override;

private:
    void FinishLoading();

    int _currentScreenLoad = 0;
    int _numScreensToLoad = 0;
    bool _isLoading = false;
};

}  // namespace TavikEngine

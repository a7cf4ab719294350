#pragma once
// Loads one named scene, single or additive, blocking or asynchronous, from the build list or
// from a scene bundle file ("<folder>/Android/<levelName>.assetbundle" in the packaged
// streaming folder, else in the persistent data folder), and keeps the run-long list of the
// scenes it loaded. Placed in a scene and driven as a start-up job through an
// InitialisationProxy: the job starts the load and finishes when the load is complete.
//
// A loader that is not kept across loads is removed by its own single load; it guards
// itself, and its completion callback still runs.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/net/ContentBundle.h"
#include "framework/InitialisationProxy.h"

namespace TavikEngine {

class SceneLoader : public engine::Behaviour, public InitialisationProxy::ITarget {
public:
    static constexpr const char* LOG_TAG = "[SceneLoader] ";
    /// Frames waited before an asynchronous load starts.
    static constexpr int DELAY_FRAMES = 2;

    /// Told once per attempt whether the scene was loaded.
    using DOnLoadComplete = std::function<void(bool success)>;

    // ---- Editor settings ----
    /// The scene to load: a build-list name, or the bundle's scene entry.
    std::string levelName;
    /// Load the scene from a scene bundle file.
    bool assetbundle = false;
    /// Load even when levelName is already in the loaded list.
    bool forceLoadIfAlreadyLoaded = false;
    /// Add the scene to the loaded ones instead of replacing them.
    bool loadAdditively = false;
    /// Load asynchronously (else blocking).
    bool loadAsync = true;
    /// Release unused resources after the load.
    bool _isClearResourcesOnLoadComplete = false;
    /// Keep the loader's object across scene loads.
    bool _dontDestroyOnLoad = true;

    /// Frames still to wait before the asynchronous load starts; consumed by the load.
    int _delayFrames = DELAY_FRAMES;
    /// The running asynchronous scene load, or null.
    std::shared_ptr<engine::AsyncOperation> levelLoader;

    /// Starts a load of levelName; true when one was started. A pending callback of an earlier
    /// attempt is told false first. A scene already loaded (and not forced) reports true at once
    /// and returns false; a bundle file that is at neither path returns false and keeps
    /// `onLoadComplete` pending.
    bool AttemptLoadLevel(DOnLoadComplete onLoadComplete = nullptr);

    /// A load operation exists and is not done.
    [[nodiscard]] bool isLoading() const;
    /// The running operation's progress in [0, 1]; 0 when none runs.
    [[nodiscard]] float _pLoadingProgress() const;

    /// The scene loaded last, or "" when none has been.
    [[nodiscard]] static std::string _pLastLoadedSceneName();
    [[nodiscard]] static bool IsSceneLoaded(std::string_view sceneName);
    /// The last loaded scene is `sceneName` (false when none has been).
    [[nodiscard]] static bool IsSceneLoadedLast(std::string_view sceneName);
    /// The loaded scenes' names, the last loaded last.
    [[nodiscard]] static const std::vector<std::string>& _sLoadedSceneNames();

    /// The packaged bundle file of levelName.
    [[nodiscard]] std::string StreamingBundlePath() const;
    /// The downloaded bundle file of levelName.
    [[nodiscard]] std::string PersistentBundlePath() const;

    // ---- InitialisationProxy::ITarget ----
    [[nodiscard]] InitialisationState _pInitialisationState() const override { return _initialisationState; }
    void _pInitialisationState(InitialisationState state) override { _initialisationState = state; }
    /// Starts the load; the job finishes when it completes (whatever the outcome) or at once
    /// when no load was started.
    void OnStartInitialising() override;
    InitialisationState OnUpdateInitialising() override { return _initialisationState; }

    /// Diagnostics of the loader; they are not written anywhere.
    static void Log(std::string_view message, const engine::Object* context = nullptr);

protected:
    void Awake() override;

private:
    void LoadWithoutBundle();
    void LoadBlocking();
    engine::Routine LoadAsyncRoutine(std::shared_ptr<const engine::ContentBundle> bundle);
    engine::Routine LoadBundleRoutine(std::string path);
    void PostLoad(bool loaded);
    void ReportPendingFailed();
    [[nodiscard]] static std::string GetPlatformFolder() { return "Android"; }
    [[nodiscard]] engine::LoadSceneMode Mode() const;
    static void RecordLoaded(const std::string& sceneName, bool additively);
    static void TakeAndCall(DOnLoadComplete& pending, bool success);

    InitialisationState _initialisationState = InitialisationState::WAITING_TO_START;
    DOnLoadComplete _onLoadCompleteAction;
};

}  // namespace TavikEngine

#pragma once
// One screen change of a flow, in two stages: OUT (the outgoing screen and its layers leave,
// until each has reached its soft exit) and IN (the incoming screen and its layers are shown,
// until each has completed its show). Layers both screens share stay up through the change.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "presentation/IScreenTransitionManager.h"
#include "presentation/ScreenBase.h"

namespace TavikEngine {

class JobCounter;
class ScreenFlow;

class ScreenTransition : public IScreenTransitionManager, public std::enable_shared_from_this<ScreenTransition> {
public:
    static constexpr const char* LOG_TAG = "[ScreenTransition] ";
    using Callback = std::function<void()>;

    enum class EStage { NULL_ = 0, OUT = 1, IN = 2 };
    [[nodiscard]] static const char* StageName(EStage stage);

    ScreenTransition();
    ~ScreenTransition() override;

    /// Forgets the change: no screens, no callback, no jobs, stage NULL_.
    void Reset();
    /// A change with nothing going out: stage IN begins at once.
    void Init(const std::shared_ptr<ScreenFlow>& screenFlow, ScreenBase<>* screenIn, Callback onComplete);
    /// A full change from `screenOut` (shown on the flow the change runs on) to `screenIn`.
    void Init(ScreenBase<>* screenOut, ScreenBase<>* screenIn, Callback onComplete);
    /// In stage OUT only: a new incoming screen and callback.
    void Modify(ScreenBase<>* screenIn, Callback onComplete);
    /// In stage OUT only: a new incoming screen.
    void Modify(ScreenBase<>* screenIn);
    /// A new callback, in any stage.
    void Modify(Callback onComplete);
    /// In stage IN only: the incoming screens leave at once and the callback is dropped. Kept
    /// layers that `nextScreenIn` (the screen about to come in instead) lacks leave too.
    void Cancel(ScreenBase<>* nextScreenIn = nullptr);

    [[nodiscard]] EStage _pCurrentStage() const { return _currStage; }
    /// The outgoing screen in OUT, the incoming one in IN, else null.
    [[nodiscard]] ScreenBase<>* _pCurrentScreen() const;
    [[nodiscard]] ScreenBase<>* _pScreenOut() const { return _screenOut.get(); }
    [[nodiscard]] ScreenBase<>* _pScreenIn() const { return _screenIn.get(); }

    // ---- IScreenTransitionManager ----
    void BeginExitScreenJob() override {}
    void EndExitScreenJob() override {}
    void BeginBlockNextScreenJob() override;
    void EndBlockNextScreenJob() override;

private:
    void FindPersistantLayers();
    [[nodiscard]] bool IsKept(const ScreenBase<>* layer) const;
    void BeginStageOut();
    void EndStageOut();
    void BeginStageIn();
    void EndStageIn();
    void ModifyScreenIn(ScreenBase<>* screenIn);
    void CancelStageIn(ScreenBase<>* nextScreenIn);

    std::weak_ptr<ScreenFlow> _screenFlow;
    engine::Ref<ScreenBase<>> _screenOut;
    engine::Ref<ScreenBase<>> _screenIn;
    std::vector<engine::Ref<ScreenBase<>>> _keepLayers;
    Callback _onComplete;
    EStage _currStage = EStage::NULL_;
    std::shared_ptr<JobCounter> _currJobs;
    int _generation = 0;  // counts changes, so callbacks of an earlier one are recognised
};

}  // namespace TavikEngine

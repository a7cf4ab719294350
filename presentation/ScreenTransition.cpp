/*
 * Takes a flow from an outgoing screen to an incoming one. Init clears the old state and enters
 * stage OUT, where a JobCounter waits for the exits; its completion runs EndStageOut and
 * BeginStageIn, where a second counter waits for the shows before EndStageIn calls the callback.
 * Both completions remember the _generation they started with and are ignored once Reset or
 * CancelStageIn has raised it. They reach the object through weak_from_this, so a ScreenTransition
 * must be owned by a shared_ptr to advance.
 */
#include "presentation/ScreenTransition.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "framework/JobCounter.h"
#include "presentation/ScreenFlow.h"

using engine::Log;

namespace TavikEngine {

using Screen = ScreenBase<>;

const char* ScreenTransition::StageName(EStage stage) {
    switch (stage) {
        case EStage::NULL_: return "NULL";
        case EStage::OUT: return "OUT";
        case EStage::IN: return "IN";
    }
    return "?";
}

ScreenTransition::ScreenTransition() = default;
ScreenTransition::~ScreenTransition() = default;

// Exits and hides no screen. The generation is raised rather than zeroed, since a repeated number
// could match a completion still pending from an earlier change.
void ScreenTransition::Reset() {
    ++_generation;  // callbacks of the change being forgotten no longer reach this one
    _screenFlow.reset();
    _screenOut = nullptr;
    _screenIn = nullptr;
    _keepLayers.clear();
    _onComplete = nullptr;
    _currJobs.reset();
    _currStage = EStage::NULL_;
}

Screen* ScreenTransition::_pCurrentScreen() const {
    if (_currStage == EStage::OUT) return _screenOut.get();
    if (_currStage == EStage::IN) return _screenIn.get();
    return nullptr;
}

// [SECTION] Starting and changing a change -------------------------------------------------

void ScreenTransition::Init(const std::shared_ptr<ScreenFlow>& screenFlow, Screen* screenIn, Callback onComplete) {
    Reset();
    _screenFlow = screenFlow;
    _screenIn = screenIn;
    _onComplete = std::move(onComplete);
    BeginStageIn();
}

void ScreenTransition::Init(Screen* screenOut, Screen* screenIn, Callback onComplete) {
    // Comes before the null check, so a null screenOut still drops the earlier change; the new
    // onComplete is then never called.
    Reset();
    if (screenOut == nullptr) {
        Log::Error(std::string(LOG_TAG) + "Null screenOut");
        return;
    }
    _screenFlow = screenOut->_pScreenFlow();
    _screenOut = screenOut;
    _screenIn = screenIn;
    // Needs both screens set and must precede BeginStageOut, which exits the layers that are not
    // in _keepLayers.
    FindPersistantLayers();
    _onComplete = std::move(onComplete);
    BeginStageOut();
}

// Outside OUT both arguments are dropped: the old callback stays in place and the new one is not
// called.
void ScreenTransition::Modify(Screen* screenIn, Callback onComplete) {
    if (_currStage != EStage::OUT) {
        Log::Error(std::string(LOG_TAG) + "Can only modify transition in OUT stage!");
        return;
    }
    _onComplete = std::move(onComplete);
    ModifyScreenIn(screenIn);
}

void ScreenTransition::Modify(Screen* screenIn) {
    if (_currStage != EStage::OUT) {
        Log::Error(std::string(LOG_TAG) + "Can only modify transition in OUT stage!");
        return;
    }
    ModifyScreenIn(screenIn);
}

// The callback being replaced is not called. One set while the stage is NULL_ is cleared by the
// next Init.
void ScreenTransition::Modify(Callback onComplete) { _onComplete = std::move(onComplete); }

void ScreenTransition::Cancel(Screen* nextScreenIn) {
    if (_currStage != EStage::IN) {
        Log::Error(std::string(LOG_TAG) + "Can only cancel transition in IN stage!");
        return;
    }
    CancelStageIn(nextScreenIn);
}

// With outgoing layers A and B and incoming layers B and C, B is kept: A exits, B stays untouched
// and C is shown.
void ScreenTransition::FindPersistantLayers() {
    _keepLayers.clear();
    if (!_screenIn || !_screenOut || _screenIn->_pLayers().empty() || _screenOut->_pLayers().empty()) return;
    for (const engine::Ref<Screen>& layer : _screenOut->_pLayers()) {
        if (layer && _screenIn->HasLayer(layer.get())) _keepLayers.push_back(layer);
    }
}

bool ScreenTransition::IsKept(const Screen* layer) const {
    return std::any_of(_keepLayers.begin(), _keepLayers.end(),
                       [layer](const engine::Ref<Screen>& kept) { return kept.get() == layer; });
}

void ScreenTransition::ModifyScreenIn(Screen* screenIn) {
    _screenIn = screenIn;
    // Copied because FindPersistantLayers rewrites the list. If A and B were kept and the new
    // screen has just A, B must exit here, since BeginStageOut already passed over it.
    const std::vector<engine::Ref<Screen>> oldKeep = _keepLayers;
    FindPersistantLayers();
    for (const engine::Ref<Screen>& layer : oldKeep) {
        if (layer && !IsKept(layer.get())) layer->ExitScreen(true);
    }
}

// [SECTION] Stage OUT ----------------------------------------------------------------------

void ScreenTransition::BeginStageOut() {
    _currStage = EStage::OUT;
    if (!_screenOut) {
        _currStage = EStage::NULL_;
        _currJobs.reset();
        BeginStageIn();
        return;
    }
    // The counter belongs to this object and holds the completion, so a strong pointer in it would
    // make a cycle that keeps both alive.
    const std::weak_ptr<ScreenTransition> weak = weak_from_this();
    const int generation = _generation;
    auto jobs = std::make_shared<JobCounter>([weak, generation] {
        if (auto self = weak.lock(); self && self->_generation == generation) self->EndStageOut();
    });
    // Stored before the first exit, because BeginBlockNextScreenJob refuses to add a job without a
    // current counter.
    _currJobs = jobs;
    jobs->BeginJob();  // the guard: exits that end at once must not finish the stage early
    const engine::Ref<Screen> out = _screenOut;
    out->ExitScreen(true);
    // Copied after the exit, which may have removed the screen or changed its layers; the loop
    // then runs on a list that further exits cannot alter.
    const std::vector<engine::Ref<Screen>> layers = out ? out->_pLayers() : std::vector<engine::Ref<Screen>>{};
    for (const engine::Ref<Screen>& layer : layers) {
        if (layer && !IsKept(layer.get())) layer->ExitScreen(true);
    }
    // Drops the guard. With no other job open, the stage ends inside this call and the incoming
    // screen starts to show.
    jobs->EndJob();
}

void ScreenTransition::EndStageOut() {
    _currStage = EStage::NULL_;
    _currJobs.reset();
    BeginStageIn();
}

// [SECTION] Stage IN -----------------------------------------------------------------------

void ScreenTransition::BeginStageIn() {
    _currStage = EStage::IN;
    // A null incoming screen is valid: the change then just closes the outgoing screen and
    // completes at once.
    if (!_screenIn) {
        EndStageIn();
        return;
    }
    const std::shared_ptr<ScreenFlow> flow = _screenFlow.lock();
    const std::weak_ptr<ScreenTransition> weak = weak_from_this();
    const int generation = _generation;
    // Kept layers are filtered out, as they are already up. If the shows all complete at once,
    // EndStageIn has run before this returns, and the stage check below then discards the counter.
    std::shared_ptr<JobCounter> jobs = _screenIn->ForEachLayerAsync(
        true, [flow](Screen* screen, const Callback& done) { screen->ShowScreen(flow, true, done); },
        [weak, generation] {
            if (auto self = weak.lock(); self && self->_generation == generation) self->EndStageIn();
        },
        [this](Screen* layer) { return !IsKept(layer); });
    // A show callback may already have started another change; that one owns the jobs now.
    if (jobs && _generation == generation && _currStage == EStage::IN) _currJobs = std::move(jobs);
}

void ScreenTransition::EndStageIn() {
    _currJobs.reset();
    _currStage = EStage::NULL_;
    const Callback onComplete = _onComplete;  // it may start the next change, which resets this one
    if (onComplete) onComplete();
}

// Kept layers that the next incoming screen lacks leave too: nothing would exit them later,
// and they would stay up without their screen.
void ScreenTransition::CancelStageIn(Screen* nextScreenIn) {
    // Screen and layers are copied and the state is cleared before any CancelShowScreen call, so a
    // change started from one of those calls is not overwritten afterwards.
    const engine::Ref<Screen> in = _screenIn;
    const std::vector<engine::Ref<Screen>> kept = _keepLayers;
    ++_generation;  // the cancelled shows' completions no longer count
    _onComplete = nullptr;
    _currJobs.reset();
    _currStage = EStage::NULL_;
    if (in) {
        in->CancelShowScreen();
        const std::vector<engine::Ref<Screen>> layers = in->_pLayers();
        for (const engine::Ref<Screen>& layer : layers) {
            if (layer && std::none_of(kept.begin(), kept.end(), [&](const engine::Ref<Screen>& k) { return k == layer; })) {
                layer->CancelShowScreen();
            }
        }
    }
    for (const engine::Ref<Screen>& layer : kept) {
        // With A and B kept and a next screen that has just B, A leaves and B stays. A layer that
        // is itself the next screen is spared too; with no next screen, all of them leave.
        if (!layer || layer.get() == nextScreenIn) continue;
        if (nextScreenIn == nullptr || !nextScreenIn->HasLayer(layer.get())) layer->CancelShowScreen();
    }
}

// [SECTION] Transition-manager jobs --------------------------------------------------------

void ScreenTransition::BeginBlockNextScreenJob() {
    // Holds stage OUT open. Each call needs one EndBlockNextScreenJob while the stage lasts, or
    // the incoming screen never starts.
    if (_currStage != EStage::OUT || !_currJobs) {
        Log::Error(std::string(LOG_TAG) + "Unexpected stage: " + StageName(_currStage));
        return;
    }
    _currJobs->BeginJob();
}

void ScreenTransition::EndBlockNextScreenJob() {
    if (_currStage != EStage::OUT || !_currJobs) {
        Log::Error(std::string(LOG_TAG) + "Unexpected stage: " + StageName(_currStage));
        return;
    }
    const std::shared_ptr<JobCounter> jobs = _currJobs;  // ending the stage drops the counter
    jobs->EndJob();
}

}  // namespace TavikEngine

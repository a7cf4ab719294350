/*
 * Shows a named screen through the registered ScreenFacade as a start-up job, unless a shared flag
 * suspends all such jobs. DisableAll and ReenableAll do not write that flag themselves: they file
 * requests with one lazily built BooleanStateRequests, which sets it through a callback. The flag
 * is read once, when a job starts, so suspending later does not undo a show.
 */
#include "presentation/ScreenFlowInit.h"

#include <memory>

#include "engine/base/Statics.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "framework/BooleanStateRequests.h"
#include "framework/Facades.h"
#include "presentation/ObjectText.h"
#include "presentation/ScreenFacade.h"

namespace TavikEngine {

namespace {
bool s_isDisableAll = false;
std::unique_ptr<BooleanStateRequests> s_disableAddRequests;

const bool s_registered = engine::Statics::Register([] {
    // Requests go first and the flag last, so it ends false whatever destroying the requests does
    // to it.
    s_disableAddRequests.reset();
    s_isDisableAll = false;
});

BooleanStateRequests& DisableRequests() {
    if (!s_disableAddRequests) {
        s_disableAddRequests = std::make_unique<BooleanStateRequests>([](bool state) { s_isDisableAll = state; },
                                                                      [] { return s_isDisableAll; }, false,
                                                                      BooleanStateRequests::ERequestField::SOURCE);
    }
    return *s_disableAddRequests;
}
}  // namespace

ISLE_REGISTER_TYPE(ScreenFlowInit, "TavikEngine.ScreenFlowInit") {
    type.Base<InitialisationObject>()
        .Field("_screenName", &ScreenFlowInit::_screenName)
        .Field("_screenPrefabEditorOnly", &ScreenFlowInit::_screenPrefabEditorOnly)
        .Field("_doClearHistory", &ScreenFlowInit::_doClearHistory);
}

bool ScreenFlowInit::_pIsDisableAll() { return s_isDisableAll; }

void ScreenFlowInit::DisableAll(const void* requester, std::string_view requesterText) {
    engine::Log::Info(std::string(LOG_TAG) + "DisableAll: " + std::string(requesterText));
    DisableRequests().RequestState(true, requester, 0, true);
}

// The key is the address of the engine::Object part. Under multiple inheritance a derived pointer
// passed as void* can differ, so withdraw a suspension through the same overload that made it.
void ScreenFlowInit::DisableAll(const engine::Object* requester) { DisableAll(requester, detail::ObjectText(requester)); }

void ScreenFlowInit::ReenableAll(const void* requester, std::string_view requesterText) {
    engine::Log::Info(std::string(LOG_TAG) + "ReenableAll: " + std::string(requesterText));
    DisableRequests().RequestState(false, requester, 0, true);
}

void ScreenFlowInit::ReenableAll(const engine::Object* requester) { ReenableAll(requester, detail::ObjectText(requester)); }

void ScreenFlowInit::startInitialising() {
    _currentState = InitialisationState::INITIALISING;
    if (!s_isDisableAll) {
        ScreenFacade* facade = Facades<ScreenFacade>::Instance();
        if (facade == nullptr) {
            // Left unfinished: the start-up waits, and the error says why.
            engine::Log::Error(std::string(LOG_TAG) + "Screen Facade not found!", this);
            return;
        }
        facade->ShowScreen(_screenName, _doClearHistory, true);
    }
    // Reached when suspended and also right after ShowScreen returns: no completion callback is
    // passed, so the job does not wait for the screen change to end.
    _currentState = InitialisationState::FINISHED;
}

}  // namespace TavikEngine

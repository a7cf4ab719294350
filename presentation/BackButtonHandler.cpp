/*
 * Keeps one live component as the reader of the Escape key and turns a key-down into the static
 * event. Awake claims the shared slot, Update polls the key only while this component holds the
 * slot and no block is set, and OnDestroy gives the slot up. Blocking goes through static calls to
 * the slot holder's request object, which writes the flag that Update tests. The slot and the
 * listener list sit in one function-local static.
 */
#include "presentation/BackButtonHandler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/input/Input.h"
#include "presentation/ObjectText.h"

using engine::Log;

namespace {
struct HandlerState {
    engine::Ref<BackButtonHandler> instance;
    engine::Event<bool&> onPressed;
};

// Built on first use, so a call made during another file's static initialisation still finds it
// constructed.
HandlerState& State() {
    static HandlerState state;
    return state;
}

// Assigning a fresh state drops the subscribed listeners along with the instance reference.
const bool s_registered = engine::Statics::Register([] { State() = HandlerState{}; });
}  // namespace

ISLE_REGISTER_TYPE(BackButtonHandler, "BackButtonHandler") { type.Base<engine::Behaviour>(); }

BackButtonHandler* BackButtonHandler::_pInstance() { return State().instance.get(); }

engine::Event<bool&>& BackButtonHandler::_pOnDeviceBackButtonPressed() { return State().onPressed; }

void BackButtonHandler::Awake() {
    // The duplicate returns before it makes a request object, so the slot and the blocks held by
    // the first handler stay as they were.
    if (State().instance && State().instance.get() != this) {
        Log::Error(std::string(LOG_TAG) + "Instance already exists");
        engine::Destroy(this);
        return;
    }
    State().instance = this;
    // Both lambdas capture this; the component owns the request object, so they do not outlive it.
    _backButtonDisableRequests = std::make_unique<BooleanStateRequests>(
        [this](bool disabled) { _isBackButtonDisabled = disabled; }, [this] { return _isBackButtonDisabled; }, false,
        BooleanStateRequests::ERequestField::SOURCE);
}

void BackButtonHandler::Update() {
    // A duplicate waiting for its end-of-frame removal reads nothing.
    if (State().instance.get() != this || _isBackButtonDisabled) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) RaisePress();
}

void BackButtonHandler::RaisePress() {
    bool isHandled = false;
    engine::Event<bool&>& event = State().onPressed;
    if (!event.IsEmpty()) event.Invoke(isHandled);
}

void BackButtonHandler::OnDestroy() {
    // A duplicate on its way out must not empty the slot that the first handler holds.
    if (State().instance.get() == this) State().instance.reset();
}

void BackButtonHandler::BlockBackButton(bool wantBlocked, const void* source, std::string_view sourceText) {
    BackButtonHandler* handler = _pInstance();
    if (handler == nullptr || !handler->_backButtonDisableRequests) {
        Log::Warning(std::string(LOG_TAG) + "BlockBackButton: No handler");
        return;
    }
    Log::Info(std::string(LOG_TAG) + "BlockBackButton: " + (wantBlocked ? "True" : "False") + ", " +
              std::string(sourceText));
    handler->_backButtonDisableRequests->RequestState(wantBlocked, source, 0, true);
}

// The key is the address of the Object base. With multiple inheritance, a derived pointer passed
// straight as const void* can differ from it, so block and withdraw through the same overload.
void BackButtonHandler::BlockBackButton(bool wantBlocked, const engine::Object* source) {
    BlockBackButton(wantBlocked, static_cast<const void*>(source), TavikEngine::detail::ObjectText(source));
}

void BackButtonHandler::BlockBackButton(bool wantBlocked, const BooleanStateRequests::Context* source) {
    // The temporary string lives until the call returns, which keeps the view on it valid.
    BlockBackButton(wantBlocked, static_cast<const void*>(source), source != nullptr ? source->ToString() : std::string());
}

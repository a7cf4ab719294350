/*
 * Forwards the queue's start and update calls to a component that is bound once in Awake. Until
 * that binding succeeds, target() is null and the forwarding methods leave the current state as it
 * was. The target keeps a state of its own, which the proxy sets on waking and on destruction and
 * copies back while the job runs.
 */
#include "framework/InitialisationProxy.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

ISLE_REGISTER_TYPE(InitialisationProxy, "InitialisationProxy") {
    type.Base<InitialisationObject>().Field("_targetScript", &InitialisationProxy::_targetScript);
}

InitialisationProxy::ITarget* InitialisationProxy::target() const { return dynamic_cast<ITarget*>(_target.get()); }

// Compares _targetScript rather than _target, so the answer is already true before the proxy's
// Awake, and also for a script that turns out not to be an ITarget.
bool InitialisationProxy::IsProxied(const engine::Component* script) {
    if (!engine::IsAlive(script)) return false;
    for (auto* proxy : script->sceneObject().GetComponents<InitialisationProxy>()) {
        if (proxy->_targetScript.get() == script) return true;
    }
    return false;
}

void InitialisationProxy::Awake() {
    if (engine::Component* script = _targetScript.get()) {
        auto* asTarget = dynamic_cast<ITarget*>(script);
        if (asTarget == nullptr) {
            const engine::TypeInfo* type = script->GetTypeInfo();
            const std::string text = script->name() + " (" + (type != nullptr ? type->fullName() : "Component") + ")";
            engine::Log::Error(std::string(LOG_TAG) + "Target script '" + text + "' does not implement ITarget interface");
            return;
        }
        _target = script;
        // The target learns that it is waiting before the base Awake runs. A script of the wrong
        // type has returned above, skipping the base Awake, whereas an unset script still reaches
        // it.
        asTarget->_pInitialisationState(InitialisationState::WAITING_TO_START);
    }
    InitialisationObject::Awake();
}

void InitialisationProxy::startInitialising() {
    ITarget* t = target();
    if (t == nullptr) return;
    t->OnStartInitialising();
    // Read back after the call, because OnStartInitialising returns nothing and may have changed
    // the target's state.
    _currentState = t->_pInitialisationState();
}

InitialisationState InitialisationProxy::updateInitialisation() {
    if (ITarget* t = target()) _currentState = t->OnUpdateInitialising();
    return _currentState;
}

void InitialisationProxy::OnDestroy() {
    if (ITarget* t = target()) t->_pInitialisationState(InitialisationState::FINISHED);
    InitialisationObject::OnDestroy();
}

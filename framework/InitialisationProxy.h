#pragma once
// A start-up job that drives another component of the same object through ITarget, for
// components that can't derive from InitialisationObject.

#include "engine/core/Ref.h"
#include "framework/InitialisationObject.h"

class InitialisationProxy : public InitialisationObject {
public:
    static constexpr const char* LOG_TAG = "[InitialisationProxy] ";

    /// What a proxied component offers the queue.
    class ITarget {
    public:
        virtual ~ITarget() = default;
        [[nodiscard]] virtual InitialisationState _pInitialisationState() const = 0;
        virtual void _pInitialisationState(InitialisationState state) = 0;
        virtual void OnStartInitialising() = 0;
        virtual InitialisationState OnUpdateInitialising() = 0;
    };

    /// The component to drive. Set in the editor.
    engine::Ref<engine::Component> _targetScript;

    /// True when a proxy on the object of `script` drives `script`.
    [[nodiscard]] static bool IsProxied(const engine::Component* script);

protected:
    void Awake() override;
    void OnDestroy() override;
    void startInitialising() override;
    InitialisationState updateInitialisation() override;

private:
    ITarget* target() const;
    engine::Ref<engine::Component> _target;  // _targetScript, once it proved to be an ITarget
};

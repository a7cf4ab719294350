#pragma once
// The one reader of the device back key (Escape on this platform). Placed once in the start-up
// scene; every frame it raises the static back-key event with one isHandled flag that all
// listeners share, unless some party blocks the key.

#include <memory>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/BooleanStateRequests.h"

class BackButtonHandler : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[BackButtonHandler] ";

    /// A back-key listener: sets isHandled when it acted, and reads what earlier listeners left.
    using DOnDeviceBackButtonPressed = engine::Event<bool&>::Handler;

    /// The live handler, or null.
    [[nodiscard]] static BackButtonHandler* _pInstance();
    /// Back-key listeners, called in subscription order. Static: listeners outlive handlers.
    [[nodiscard]] static engine::Event<bool&>& _pOnDeviceBackButtonPressed();

    /// Adds (`wantBlocked` true) or withdraws `source`'s block; the key is blocked while any
    /// source holds one. Without a handler it only warns. `sourceText` is the source's text form
    /// for the log line.
    static void BlockBackButton(bool wantBlocked, const void* source, std::string_view sourceText);
    /// As above, with the object's text form ("Name (Type)").
    static void BlockBackButton(bool wantBlocked, const engine::Object* source);
    /// As above, with the context's name.
    static void BlockBackButton(bool wantBlocked, const BooleanStateRequests::Context* source);

protected:
    /// Takes the instance, or logs an error and removes this duplicate component.
    void Awake() override;
    /// Raises one press per key-down while not blocked.
    void Update() override;
    void OnDestroy() override;

private:
    void RaisePress();

    std::unique_ptr<BooleanStateRequests> _backButtonDisableRequests;
    bool _isBackButtonDisabled = false;  // written only by _backButtonDisableRequests
};

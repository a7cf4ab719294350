#pragma once
// Keeps a popup overlay open while any party asks for it: a request for true shows the
// overlay on a flow of its own, and once no request for it is left its flow ends.
//
//     ScreenOverlayRequests spinner(spinnerScreen);
//     spinner.RequestState(true, this, 0, true);    // shown
//     spinner.RequestState(false, this, 0, true);   // withdrawn: hidden when nobody else asks

#include "engine/core/Ref.h"
#include "framework/BooleanStateRequests.h"
#include "presentation/ScreenBase.h"

namespace TavikEngine {

class ScreenOverlayRequests : public BooleanStateRequests {
public:
    static constexpr const char* LOG_TAG = "[ScreenOverlayRequests] ";

    /// Needs a registered screen facade to show the overlay.
    explicit ScreenOverlayRequests(ScreenBase<>* overlay, ERequestField requestIdFields = ERequestField::SOURCE);

private:
    // The default stays false: an overlay shown with nobody asking could never be hidden.
    using BooleanStateRequests::SetDefaultState;

    static void SetOverlayState(ScreenBase<>* overlay, bool wantShowing);
    [[nodiscard]] static bool GetOverlayState(const ScreenBase<>* overlay);
};

}  // namespace TavikEngine

/*
 * Turns the combined request state kept by BooleanStateRequests into a shown or ended overlay,
 * through a setter and a getter handed to the base class as lambdas.
 */
#include "presentation/ScreenOverlayRequests.h"

#include "framework/Facades.h"
#include "presentation/ScreenFacade.h"

namespace TavikEngine {

ScreenOverlayRequests::ScreenOverlayRequests(ScreenBase<>* overlay, ERequestField requestIdFields)
    : BooleanStateRequests([ref = engine::Ref<ScreenBase<>>(overlay)](bool state) { SetOverlayState(ref.get(), state); },
                           [ref = engine::Ref<ScreenBase<>>(overlay)] { return GetOverlayState(ref.get()); }, false,
                           requestIdFields) {}

// Acts on a difference alone: showing an overlay that already shows, or hiding one that does not,
// changes nothing.
void ScreenOverlayRequests::SetOverlayState(ScreenBase<>* overlay, bool wantShowing) {
    if (overlay == nullptr) return;
    if (!overlay->_pIsShowing() && wantShowing) {
        if (ScreenFacade* facade = Facades<ScreenFacade>::Instance()) facade->ShowPopupOverlay(overlay);
    } else if (overlay->_pIsShowing() && !wantShowing) {
        overlay->EndFlow();
    }
}

bool ScreenOverlayRequests::GetOverlayState(const ScreenBase<>* overlay) { return overlay != nullptr && overlay->_pIsShowing(); }

}  // namespace TavikEngine

/*
 * Turns a click on a label into a link id and decides who receives it. OnPointerClick hit-tests
 * the label and passes the id to HandleLink, which calls the event's listeners or, with none, the
 * virtual OnHandleLink. Its base version ends in DefaultHandleLink, where a static override shared
 * by all handlers comes before the browser.
 */
#include "presentation/HyperlinkHandler.h"

#include "engine/base/Statics.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/device/WebBrowser.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/TextLabel.h"
#include "framework/Facades.h"
#include "presentation/ScreenFacade.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(HyperlinkHandler, "TavikEngine.HyperlinkHandler") {
    type.Base<engine::Behaviour>()
        .Field("_richText", &HyperlinkHandler::_richText)
        .Field("_uiCameraOverride", &HyperlinkHandler::_uiCameraOverride);
}

namespace {
HyperlinkHandler::DOpenUrl& OpenUrlOverride() {
    static HyperlinkHandler::DOpenUrl openUrl;
    static const bool registered = engine::Statics::Register([] { openUrl = nullptr; });
    (void)registered;
    return openUrl;
}
}  // namespace

void HyperlinkHandler::SetOpenURLFunction(DOpenUrl openUrlFunc) { OpenUrlOverride() = std::move(openUrlFunc); }

engine::TextLabel* HyperlinkHandler::_pRichText() {
    // The label found is kept, so the lookup is repeated only while none is held.
    if (!_richText) _richText = GetComponent<engine::TextLabel>();
    return _richText.get();
}

engine::Camera* HyperlinkHandler::_pCamera() const {
    if (_uiCameraOverride) return _uiCameraOverride.get();
    if (const ScreenFacade* facade = Facades<ScreenFacade>::Instance()) return facade->_pMainUICamera();
    return nullptr;
}

void HyperlinkHandler::OnPointerClick(engine::PointerEventData& eventData) {
    engine::TextLabel* label = _pRichText();
    if (label == nullptr) return;
    const int index = label->FindIntersectingLink(eventData.position, _pCamera());
    // A negative index ends the click here, and the size test below keeps the index within
    // linkInfo before it is cast.
    if (index < 0) return;
    const auto& links = label->linkInfo();
    if (index >= static_cast<int>(links.size())) return;
    HandleLink(links[static_cast<std::size_t>(index)].GetLinkID());
}

void HyperlinkHandler::HandleLink(const std::string& link) {
    engine::Log::Info(std::string(LOG_TAG) + "HandleLink: " + link);
    if (!_OnHandleLink.IsEmpty()) {
        _OnHandleLink.Invoke(link);
    } else {
        OnHandleLink(link);
    }
}

void HyperlinkHandler::DefaultHandleLink(const std::string& link) {
    // This is a copy, so the function being called stays alive even if it replaces or clears the
    // override itself.
    if (const DOpenUrl openUrl = OpenUrlOverride()) {
        openUrl(link);
        return;
    }
    if (!engine::WebBrowser::IsOpenable(link)) {
        engine::Log::Warning(std::string(LOG_TAG) + "Not a web address, not opened: " + link, this);
        return;
    }
    engine::WebBrowser::OpenURL(link);
}

}  // namespace TavikEngine

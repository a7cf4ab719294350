#pragma once
// Placed beside a rich-text label: a click on one of the label's links hands the link's id to
// the listeners, or, when nobody listens, opens it. Only http and https addresses reach the
// system browser; other ids (text from a server or a player could hold any scheme) go to the
// listeners or the open override and are otherwise refused.

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Camera;
class TextLabel;
}  // namespace engine

namespace TavikEngine {

class HyperlinkHandler : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    static constexpr const char* LOG_TAG = "[HyperlinkHandler] ";
    using DOpenUrl = std::function<void(const std::string&)>;

    /// The label; when unset, the one on this object is taken on first use. Set in the editor.
    engine::Ref<engine::TextLabel> _richText;
    /// Camera for the hit test. Set in the editor.
    engine::Ref<engine::Camera> _uiCameraOverride;
    /// Listeners of clicked links.
    engine::Event<const std::string&> _OnHandleLink;

    [[nodiscard]] engine::TextLabel* _pRichText();
    /// The override camera, else the screen facade's UI camera, else none.
    [[nodiscard]] engine::Camera* _pCamera() const;
    /// Replaces the default opening of links for every handler; null restores it.
    static void SetOpenURLFunction(DOpenUrl openUrlFunc);

    void OnPointerClick(engine::PointerEventData& eventData) override;

    /// Handling when nobody listens: the default opening.
    virtual void OnHandleLink(const std::string& link) { DefaultHandleLink(link); }

protected:
    /// The override when set; else the system browser for http and https addresses only.
    void DefaultHandleLink(const std::string& link);

private:
    void HandleLink(const std::string& link);
};

}  // namespace TavikEngine

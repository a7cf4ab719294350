#pragma once
// "SCENE HIERARCHY": lists the root scene objects, steps into an object's children and back
// up with "^", switches an object on or off, and opens any of its components in the
// inspector. Objects are held by handle: the menu keeps nothing alive.

#include <memory>
#include <string>
#include <vector>

#include "devtools/menu/TavikDebugMenu.h"
#include "engine/core/Ref.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

class TavikDebugMenu_SystemObject;

class TavikDebugMenu_SceneHierarchy : public TavikDebugMenu {
public:
    static constexpr const char* PARENT_BUTTON_LABEL = "^";
    static constexpr const char* BUTTON_LABEL_ON = "[ON]";
    static constexpr const char* BUTTON_LABEL_OFF = "[OFF]";

    explicit TavikDebugMenu_SceneHierarchy(std::string menuName);
    ~TavikDebugMenu_SceneHierarchy() override;

    /// The root list again, then the buttons (the title stays).
    void OnPreShow() override;
    /// Every loaded root scene object, sorted by name ignoring case.
    static void RefreshRootObjects();
    [[nodiscard]] static const std::vector<engine::Ref<engine::SceneObject>>& _pRootObjects();
    void RefreshButtons();
    void RefreshMenuName();
    void OnCurrentObjectChanged();
    /// Makes `obj` (null for the top level) the current object.
    void SetCurrentObject(engine::SceneObject* obj);
    /// Opens `comp` in the inspector at a fresh path.
    void ViewComponent(engine::Component* comp);
    /// "[ON]" when `obj` exists and its own flag is on, else "[OFF]".
    [[nodiscard]] static std::string GetActiveStateButtonLabel(const engine::SceneObject* obj);

    /// The current object while it exists, else null.
    [[nodiscard]] engine::SceneObject* _pCurrObj() const;
    [[nodiscard]] const std::shared_ptr<TavikDebugMenu_SystemObject>& _pComponentMenu() const { return _componentMenu; }

private:
    void AddObjectButton(engine::SceneObject* obj);
    void AddComponentButton(engine::Component* comp);
    void AddMyButton(const std::shared_ptr<TavikDebugMenuButton>& button);
    void RemoveMyButtons();

    std::string _menuName;
    engine::Ref<engine::SceneObject> _currObj;
    std::vector<std::shared_ptr<TavikDebugMenuButton>> _myButtons;
    std::shared_ptr<TavikDebugMenu_SystemObject> _componentMenu;
};

/*
 * The page browses the scene tree one level at a time through buttons that are rebuilt on each
 * move. With no current object the buttons are the shared root list; with one, they are its on/off
 * switch, a way up, its children and its components. SetCurrentObject carries out each step and
 * refreshes the title, buttons and sizes together, while a component press hands over to the
 * inspector page. RefreshRootObjects must run before the top level can list anything, which
 * OnPreShow sees to.
 */
#include "devtools/TavikDebugMenu_SceneHierarchy.h"

#include <algorithm>
#include <cctype>

#include "devtools/TavikDebugMenu_SystemObject.h"
#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "framework/Extensions.h"

namespace {

// Built on first use and shared by all instances of the page. Entries can turn null between
// refreshes as objects are destroyed.
std::vector<engine::Ref<engine::SceneObject>>& RootObjects() {
    static std::vector<engine::Ref<engine::SceneObject>> roots;
    return roots;
}

const bool s_registered = engine::Statics::Register([] { RootObjects().clear(); });

std::string Lower(const std::string& text) {
    std::string lower = text;
    // The C function tolower is undefined for most negative values, so each char is passed as
    // unsigned.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string ShortTypeName(const engine::Component& comp) {
    const engine::TypeInfo* type = comp.GetTypeInfo();
    return type != nullptr ? type->name() : std::string("Component");
}

}  // namespace

// The plain title is kept apart in _menuName, because RefreshMenuName overwrites _debugMenuName.
TavikDebugMenu_SceneHierarchy::TavikDebugMenu_SceneHierarchy(std::string menuName)
    : TavikDebugMenu(menuName, false), _menuName(menuName), _componentMenu(std::make_shared<TavikDebugMenu_SystemObject>("COMPONENT")) {}

TavikDebugMenu_SceneHierarchy::~TavikDebugMenu_SceneHierarchy() = default;

const std::vector<engine::Ref<engine::SceneObject>>& TavikDebugMenu_SceneHierarchy::_pRootObjects() { return RootObjects(); }

void TavikDebugMenu_SceneHierarchy::OnPreShow() {
    RefreshRootObjects();
    RefreshButtons();
}

void TavikDebugMenu_SceneHierarchy::RefreshRootObjects() {
    std::vector<engine::Ref<engine::SceneObject>> roots;
    for (engine::SceneObject* object : engine::Object::FindObjectsOfTypeAll<engine::SceneObject>()) {
        // Leaves out objects about to be destroyed, objects in no scene, and children, which are
        // reached through their parent.
        if (object->IsDestroyPending() || object->scene() == nullptr || object->parent() != nullptr) continue;
        roots.emplace_back(object);
    }
    // Names equal but for case, such as Door and door, keep the order they were found in.
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return Lower(a->name()) < Lower(b->name()); });
    RootObjects() = std::move(roots);
}

engine::SceneObject* TavikDebugMenu_SceneHierarchy::_pCurrObj() const { return _currObj.get(); }

std::string TavikDebugMenu_SceneHierarchy::GetActiveStateButtonLabel(const engine::SceneObject* obj) {
    return engine::IsAlive(obj) && obj->activeSelf() ? BUTTON_LABEL_ON : BUTTON_LABEL_OFF;
}

void TavikDebugMenu_SceneHierarchy::AddMyButton(const std::shared_ptr<TavikDebugMenuButton>& button) {
    if (std::find(_myButtons.begin(), _myButtons.end(), button) == _myButtons.end()) _myButtons.push_back(button);
    AddButton(button);
}

void TavikDebugMenu_SceneHierarchy::RemoveMyButtons() {
    // Only buttons recorded by AddMyButton are taken away, so others on the page stay.
    for (const auto& button : _myButtons) RemoveButton(button);
    _myButtons.clear();
}

void TavikDebugMenu_SceneHierarchy::AddObjectButton(engine::SceneObject* obj) {
    engine::Ref<engine::SceneObject> target(obj);
    // The handle is resolved at the press: if the object has gone, null is passed on, which stands
    // for the top level.
    AddMyButton(std::make_shared<TavikDebugMenuButton>(*this, obj->name(), [this, target] { SetCurrentObject(target.get()); }));
}

void TavikDebugMenu_SceneHierarchy::AddComponentButton(engine::Component* comp) {
    engine::Ref<engine::Component> target(comp);
    AddMyButton(std::make_shared<TavikDebugMenuButton>(*this, "# " + ShortTypeName(*comp), [this, target] {
        if (engine::Component* live = target.get()) ViewComponent(live);
    }));
}

void TavikDebugMenu_SceneHierarchy::RefreshButtons() {
    RemoveMyButtons();
    if (engine::SceneObject* current = _pCurrObj()) {
        engine::Ref<engine::SceneObject> target(current);
        AddMyButton(std::make_shared<TavikDebugMenuButton>(
            *this, TavikDebugMenuButton::TextProvider([target] { return GetActiveStateButtonLabel(target.get()); }), [target] {
                if (engine::SceneObject* live = target.get()) live->SetActive(!live->activeSelf());
            }));
        AddMyButton(std::make_shared<TavikDebugMenuButton>(*this, std::string(PARENT_BUTTON_LABEL), [this, target] {
            engine::SceneObject* live = target.get();
            // A root has no parent, so going up from it leads to the root list.
            SetCurrentObject(live != nullptr ? live->parent() : nullptr);
        }));
        for (std::size_t i = 0; i < current->childCount(); ++i) AddObjectButton(current->child(i));
        for (engine::Component* comp : current->components()) AddComponentButton(comp);
        return;
    }
    for (const auto& root : RootObjects()) {
        if (engine::SceneObject* object = root.get()) AddObjectButton(object);
    }
}

void TavikDebugMenu_SceneHierarchy::RefreshMenuName() {
    // Starts from the plain title each time; appending to the old one would pile up paths.
    _debugMenuName = _menuName;
    if (const engine::SceneObject* current = _pCurrObj()) _debugMenuName += ": " + Extensions::GetFullName(*current, '/');
}

void TavikDebugMenu_SceneHierarchy::OnCurrentObjectChanged() {
    RefreshMenuName();
    RefreshButtons();
    RecalculateSizes();
}

void TavikDebugMenu_SceneHierarchy::SetCurrentObject(engine::SceneObject* obj) {
    // Choosing the current object again changes nothing, so its buttons are not rebuilt.
    if (obj == _pCurrObj()) return;
    _currObj = engine::Ref<engine::SceneObject>(obj);
    RefreshMenuName();
    RefreshButtons();
    RecalculateSizes();
}

void TavikDebugMenu_SceneHierarchy::ViewComponent(engine::Component* comp) {
    if (comp == nullptr) return;
    // The inspector page is one reused object, so its previous state is cleared before the new
    // target is set.
    _componentMenu->Reset();
    const std::string path = Extensions::GetFullName(comp->sceneObject(), '/') + "/" + ShortTypeName(*comp);
    _componentMenu->SetTarget(path, TavikDebugMenu_SystemObject::TypeOf(*comp), TavikDebugMenu_SystemObject::Value::OfObject(comp));
    if (TavikDebugMenuManager* host = TavikDebugMenuManager::_pInstance()) host->NavigateTo(_componentMenu);
}

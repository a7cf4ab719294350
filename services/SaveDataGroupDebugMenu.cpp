// The debug pages of a save-data group and of one of its keys.

#include "devtools/menu/TavikDebugMenuButton.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUILayout.h"
#include "engine/gui/GUISkin.h"
#include "services/SaveDataGroup.h"

namespace TavikEngine::SaveData {

std::shared_ptr<TavikDebugMenu> SaveDataGroup::CreateDebugMenu() {
    return std::make_shared<DebugMenu>(shared_from_this());
}

// ---- group page ----

SaveDataGroup::DebugMenu::DebugMenu(std::shared_ptr<SaveDataGroup> group)
    : TavikDebugMenu(group->_groupId), _group(std::move(group)) {}

void SaveDataGroup::DebugMenu::OnPreShow() {
    TavikDebugMenu::OnPreShow();
    RemoveAllButtons();
    AddButtons();
}

void SaveDataGroup::DebugMenu::AddButtons() {
    std::shared_ptr<SaveDataGroup> group = _group;
    AddInfoTextFunction([group] { return group->Serialize(); });
    AddButton(std::make_shared<TavikDebugMenuButton>(*this, std::string("Save"), [group] { group->Save(); }));
    AddButton(std::make_shared<TavikDebugMenuButton>(*this, std::string("Delete All"), [group] {
        group->_isDebugLocked = false;
        group->DeleteAll();
        // The game's later writes, those at close included, must not bring the values back.
        group->_isDebugLocked = true;
    }));
    for (const auto& keyData : group->_keyDataList) {
        AddButton(std::make_shared<TavikDebugMenuButton>(*this, std::make_shared<DebugMenu_Key>(group, keyData)));
    }
}

// ---- key page ----

SaveDataGroup::DebugMenu_Key::DebugMenu_Key(std::shared_ptr<SaveDataGroup> group, std::shared_ptr<KeyData> keyData)
    : TavikDebugMenu(keyData->_key), _group(std::move(group)), _keyData(std::move(keyData)) {
    _drawInfoAreaGUI = [this](engine::Rect, const engine::GUIStyle& style) { DrawInfoArea(style); };
    AddButton(std::make_shared<TavikDebugMenuButton>(*this, std::string("Delete"), [this] { Delete(); }));
    AddButton(std::make_shared<TavikDebugMenuButton>(
        *this, TavikDebugMenuButton::TextProvider([this] { return std::string(_keyData->_isDebugLocked ? "Unlock" : "Lock"); }),
        [this] { ToggleLock(); }));
}

void SaveDataGroup::DebugMenu_Key::DrawInfoArea(const engine::GUIStyle& style) {
    // The skin's controls at the info text's size, so the field is usable on a phone.
    const engine::GUISkin& skin = *engine::GUI::skin();
    engine::GUIStyle label = skin.label, field = skin.textField, button = skin.button;
    label.fontSize = field.fontSize = button.fontSize = style.fontSize;
    label.wordWrap = true;
    // Finger-sized: a field that shows where it is, buttons taller than a line.
    const int pad = style.fontSize / 2;
    field.padding = engine::RectOffset(pad, pad, pad, pad);
    button.padding = engine::RectOffset(pad, pad, pad, pad);
    for (engine::GUIStyleState* state : {&field.normal, &field.hover, &field.focused}) state->fill = engine::Color(0.22f, 0.22f, 0.28f, 1.0f);
    engine::GUILayout::Label(engine::GUIContent(_serialized.value_or("")), label);
    _valueStrInput = engine::GUILayout::TextField(_valueStrInput, field);
    engine::GUILayout::BeginHorizontal();
    const bool set = engine::GUILayout::Button(engine::GUIContent("Set"), button);
    if (set) SetValue();
    if (!set && engine::GUILayout::Button(engine::GUIContent("Cancel"), button)) ResetValueInput();
    engine::GUILayout::EndHorizontal();
}

void SaveDataGroup::DebugMenu_Key::OnPreShow() {
    TavikDebugMenu::OnPreShow();
    RefreshSerialized();
    ResetValueInput();
}

void SaveDataGroup::DebugMenu_Key::RefreshSerialized() { _serialized = _group->SerializeEntry(_keyData->_key); }

void SaveDataGroup::DebugMenu_Key::ResetValueInput() {
    const ValueTypeData* data = GetValueTypeData(_keyData->_valueType);
    if (!data) return;
    _valueStrInput = _group->GetValue(_keyData->_key, *data).value_or("");
}

void SaveDataGroup::DebugMenu_Key::SetValue() {
    const ValueTypeData* data = GetValueTypeData(_keyData->_valueType);
    if (!data) return;
    _keyData->_isDebugLocked = false;
    _group->SetValue(_keyData->_key, _valueStrInput, *data);
    _keyData->_isDebugLocked = true;
    RefreshSerialized();
    RefreshLockLabel();
}

void SaveDataGroup::DebugMenu_Key::RefreshLockLabel() {
    // The edit locked the key: the lock button must not go on reading "Lock".
    const auto buttons = _debugMenuButtons;
    for (const auto& button : buttons) button->RefreshButtonText();
}

void SaveDataGroup::DebugMenu_Key::Delete() {
    _keyData->_isDebugLocked = false;
    // One key-list change: the key stays listed with its type while its value is gone.
    _group->BeginKeyListChange();
    _group->DeleteKey(_keyData->_key);
    _group->AddKeyData(_keyData);
    _group->EndKeyListChange();
    _keyData->_isDebugLocked = true;
    RefreshSerialized();
    RefreshLockLabel();
}

void SaveDataGroup::DebugMenu_Key::ToggleLock() { _keyData->_isDebugLocked = !_keyData->_isDebugLocked; }

}  // namespace TavikEngine::SaveData

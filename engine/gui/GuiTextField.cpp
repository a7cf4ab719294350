// Text fields: a click gives keyboard focus and places the cursor; typed characters insert at
// the cursor; Backspace, Delete, the arrows, Home and End edit and move; Return starts a new
// line in a text area. A press elsewhere takes the focus away.

#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GuiContext.h"
#include "engine/gui/GuiText.h"

namespace engine {

namespace {
using gui_internal::Context;
using gui_internal::GuiContext;

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte. In a text of just C3 A9,
// index 2 passes A9 and returns 0. The start of the text returns itself.
std::size_t PreviousBoundary(const std::string& text, std::size_t index) {
    if (index == 0) return 0;
    --index;
    while (index > 0 && (static_cast<unsigned char>(text[index]) & 0xC0) == 0x80) --index;
    return index;
}

// Trusts the lead byte for the length, so `index` must be on a boundary; the cap keeps a truncated
// last sequence from pointing past the end.
std::size_t NextBoundary(const std::string& text, std::size_t index) {
    if (index >= text.size()) return text.size();
    return std::min(text.size(), index + GuiText::SequenceLength(static_cast<unsigned char>(text[index])));
}

// `maxLength` counts UTF-8 bytes, and a negative value means no limit. A character goes in whole
// or not at all: with a limit of 5, "abcd" refuses a two-byte character because 4 + 2 > 5. The
// cursor ends up behind the inserted bytes.
bool Insert(std::string& text, std::size_t& cursor, char32_t c, int maxLength) {
    std::string bytes;
    GuiText::AppendUtf8(bytes, c);
    if (maxLength >= 0 && text.size() + bytes.size() > static_cast<std::size_t>(maxLength)) return false;
    text.insert(cursor, bytes);
    cursor += bytes.size();
    return true;
}

// Applies one key to the focused field. Returns whether the event belonged to the field.
bool HandleKey(const GUIEvent& e, std::string& text, std::size_t& cursor, bool multiline, int maxLength, bool& edited) {
    switch (e.keyCode) {
        case KeyCode::Backspace:
            if (cursor > 0) {
                const std::size_t from = PreviousBoundary(text, cursor);
                text.erase(from, cursor - from);
                cursor = from;
                edited = true;
            }
            // The key belongs to the field even when there is nothing to delete; `edited` stays
            // false then.
            return true;
        case KeyCode::Delete:
            if (cursor < text.size()) {
                text.erase(cursor, NextBoundary(text, cursor) - cursor);
                edited = true;
            }
            return true;
        case KeyCode::LeftArrow: cursor = PreviousBoundary(text, cursor); return true;
        case KeyCode::RightArrow: cursor = NextBoundary(text, cursor); return true;
        case KeyCode::Home: cursor = 0; return true;
        case KeyCode::End: cursor = text.size(); return true;
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
            // A single-line field leaves Return unused, so other code can still react to it.
            if (!multiline) return false;
            // Insert has to stand left of the ||, or an `edited` that is already true would skip
            // it.
            edited = Insert(text, cursor, U'\n', maxLength) || edited;
            return true;
        // Typed text is handled below and is reached only by events without a key code; other keys
        // are left alone by the default case.
        case KeyCode::None: break;
        default: return false;
    }
    const char32_t c = e.character;
    if (c == U'\n' && multiline) {
        edited = Insert(text, cursor, c, maxLength) || edited;
        return true;
    }
    // Control characters, DEL and an event with no character (0) are not text. A newline for a
    // single-line field is turned away here too.
    if (c < 32 || c == 127) return false;
    edited = Insert(text, cursor, c, maxLength) || edited;
    return true;
}

// IndexAtX measures from the start of the text, so the field's left edge and padding are taken off
// first. It knows only single lines, so a multiline field gets the end of the text.
std::size_t CursorAtMouse(const GUIStyle& style, const Rect& position, const std::string& text, bool multiline) {
    if (multiline) return text.size();
    const float x = GUIEvent::current().mousePosition.x - position.x - static_cast<float>(style.padding.left);
    return GuiText::IndexAtX(style.resolvedFont(), style.resolvedFontSize(), text, x);
}

void DrawField(GuiContext& c, int id, const Rect& position, const std::string& text, const GUIStyle& style) {
    const bool focused = c.keyboardControl == id;
    GuiDrawCommand command;
    command.kind = GuiDrawCommand::Kind::Style;
    command.localRect = position;
    command.content = GUIContent(text);
    command.style = style;
    // While another control is hot, the field shows no hover even with the mouse over it.
    command.isHover = c.enabled && gui_internal::MouseIn(position) && (c.hotControl == 0 || c.hotControl == id);
    command.isActive = c.hotControl == id;
    command.hasKeyboardFocus = focused;
    // -1 tells that there is no cursor to draw.
    command.cursorIndex = focused ? static_cast<int>(std::min(c.edit.cursor, text.size())) : -1;
    command.controlId = id;
    gui_internal::Emit(std::move(command));
}

// Handles one GUI event for the field and returns the text after it; the caller has to keep that
// value and pass it in next time, as the field stores only the cursor. `c.edit` is a single slot
// shared by the fields, and its controlId says which one the cursor belongs to.
std::string DoTextField(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style, bool multiline) {
    GUI::Install();
    GuiContext& c = Context();
    const int id = gui_internal::NamedControlId();
    std::string value = text;
    const bool focused = c.keyboardControl == id;
    // The field can gain focus without a click here; the slot is then taken over with the cursor
    // at the end.
    if (focused && c.edit.controlId != id) c.edit = {id, value.size()};
    // The caller may pass a shorter text than last time, and a cursor past the end would make the
    // insert in HandleKey throw.
    if (c.edit.controlId == id) c.edit.cursor = std::min(c.edit.cursor, value.size());
    GUIEvent& e = c.event;
    // A press anywhere else, taken by another control or not, ends the editing.
    if (e.rawType == EventType::MouseDown && focused && !gui_internal::MouseIn(position)) c.keyboardControl = 0;
    switch (e.type) {
        case EventType::MouseDown:
            if (gui_internal::InputAllowed() && gui_internal::MouseIn(position)) {
                // Keyboard focus outlasts the click, while hotControl holds only until the button
                // is released.
                c.keyboardControl = c.hotControl = id;
                c.edit = {id, CursorAtMouse(style, position, value, multiline)};
                e.Use();
            }
            break;
        case EventType::MouseDrag:
            // The field keeps the drag even when the mouse has left its rectangle.
            if (c.hotControl == id) e.Use();
            break;
        case EventType::MouseUp:
            if (c.hotControl == id) {
                c.hotControl = 0;
                e.Use();
            }
            break;
        case EventType::KeyDown: {
            if (!focused || !gui_internal::InputAllowed()) break;
            bool edited = false;
            if (HandleKey(e, value, c.edit.cursor, multiline, maxLength, edited)) e.Use();
            // Cursor moves use up the event but do not count as a change of the text.
            if (edited) c.changed = true;
            break;
        }
        case EventType::Repaint: DrawField(c, id, position, value, style); break;
        default: break;
    }
    return value;
}
}  // namespace

std::string GUI::TextField(const Rect& position, const std::string& text, int maxLength) {
    return DoTextField(position, text, maxLength, gui_internal::Skin().textField, false);
}

std::string GUI::TextField(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style) {
    return DoTextField(position, text, maxLength, style, false);
}

std::string GUI::TextArea(const Rect& position, const std::string& text, int maxLength) {
    return DoTextField(position, text, maxLength, gui_internal::Skin().textArea, true);
}

std::string GUI::TextArea(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style) {
    return DoTextField(position, text, maxLength, style, true);
}

}  // namespace engine

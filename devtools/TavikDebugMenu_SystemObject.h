#pragma once
// The object inspector ("COMPONENT"): shows a value's text and offers one button per field
// (one per element for lists), stepping deeper with a path of its own and back with "<--".
// Engine objects are held by handle, so the menu keeps nothing alive; every other value is
// copied when it is stepped into, so a number or a plain struct still shows what it held.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devtools/menu/TavikDebugMenu.h"
#include "engine/core/Variant.h"

namespace engine {
class TypeInfo;
}

class TavikDebugMenu_SystemObject : public TavikDebugMenu {
public:
    /// Instance fields, public and not: every registered field of the type and its bases.
    static constexpr int DEFAULT_BINDING_FLAGS = 52;

    /// The declared type of one level: a registered type, or a value kind; unknown when neither.
    struct TypeRef {
        const engine::TypeInfo* info = nullptr;
        engine::VariantType declared;
        bool known = false;
        [[nodiscard]] std::string Name() const;
        [[nodiscard]] bool IsPrimitive() const;
    };

    /// One inspected value: engine objects as a handle, lists by element, plain structs by
    /// field, anything else as its value.
    struct Value {
        engine::Variant scalar;
        bool isList = false;
        bool isRecord = false;
        const engine::TypeInfo* recordType = nullptr;
        std::vector<std::pair<std::string, std::shared_ptr<Value>>> fields;
        std::vector<std::shared_ptr<Value>> elements;
        /// Copies `value` (declared as `type`) out of its owner.
        static std::shared_ptr<Value> From(const engine::Variant& value, const engine::VariantType& type);
        static std::shared_ptr<Value> OfObject(const engine::Object* object);
        /// False for a destroyed engine object or nothing at all.
        [[nodiscard]] bool IsAlive() const;
        [[nodiscard]] std::string ToString() const;
    };

    /// An inspected value may add buttons of its own (nothing implements it yet).
    class ITarget {
    public:
        virtual ~ITarget() = default;
        virtual void OnRefreshButtons(const std::function<void(std::shared_ptr<TavikDebugMenuButton>)>& addButton,
                                      TavikDebugMenu& parentMenuForButtonConstructor) = 0;
    };

    explicit TavikDebugMenu_SystemObject(std::string menuName);

    /// Empties the path, then refreshes.
    void Reset();
    /// Steps into `target` under `path`; the same path again is ignored.
    void SetTarget(const std::string& path, TypeRef type, std::shared_ptr<Value> target);
    /// Up one level, when there is one.
    void SetTargetPrevious();
    void OnTargetChanged();
    void RefreshMenuName();
    void RefreshButtons();
    /// The current target's text, or "null".
    std::string GetInfoText();

    [[nodiscard]] std::string _pCurrentPath() const;
    [[nodiscard]] const TypeRef* _pCurrentType() const;
    /// The current value while it still exists.
    [[nodiscard]] std::shared_ptr<Value> _pCurrentTarget() const;
    [[nodiscard]] std::size_t _pDepthOfPath() const { return _pathStack.size(); }

    /// The type of a component or object, as the hierarchy page opens it.
    static TypeRef TypeOf(const engine::Object& object);

private:
    void AddMyButton(const std::shared_ptr<TavikDebugMenuButton>& button);
    void RemoveMyButtons();

    std::vector<std::string> _pathStack;
    std::vector<TypeRef> _typeStack;
    std::vector<std::shared_ptr<Value>> _targetStack;
    std::vector<std::shared_ptr<TavikDebugMenuButton>> _myButtons;
    std::string _infoTextBuilder;
};

#pragma once
// A UI event (a button's click, a slider's new value): listeners added in code, plus calls
// by method name set in scene data (target object, registered method, optional argument).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Variant.h"

namespace engine {

/// One call set in scene data: `methodName` registered on `target`'s type, called with
/// `argument`, or with the event's own value when `argument` is none.
struct PersistentCall {
    Ref<Object> target;
    std::string methodName;
    Variant argument;
};

/// Scene data writes a persistent call as a list: [target, "Method"] or [target, "Method", argument].
template <>
struct VariantTraits<PersistentCall> {
    static VariantType Type() {
        VariantType t;
        t.kind = VariantKind::List;
        t.cppType = typeid(PersistentCall);
        return t;
    }
    static Variant To(const PersistentCall& call) {
        VariantList list{Variant(call.target.get()), Variant(call.methodName)};
        if (!call.argument.IsNone()) list.push_back(call.argument);
        return Variant(std::move(list));
    }
    static void From(const Variant& v, PersistentCall& out) {
        const VariantList& list = v.AsList();
        out = {};
        if (!list.empty()) out.target = list[0].AsObject();
        if (list.size() > 1) out.methodName = list[1].AsString();
        if (list.size() > 2) out.argument = list[2];
    }
};

/// Calls `call`; false (with an error) when its target is gone or has no such method.
bool InvokePersistentCall(const PersistentCall& call, const Variant& eventValue);

template <typename... Args>
class UIEvent {
    static_assert(sizeof...(Args) <= 1, "UI events carry one value at most");

public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; keep the token to remove it.
    EventToken AddListener(Listener listener) { return _listeners.Add(std::move(listener)); }
    void RemoveListener(EventToken token) { _listeners.Remove(token); }
    /// Removes the listeners added in code (calls from scene data stay).
    void RemoveAllListeners() { _listeners.Clear(); }
    [[nodiscard]] std::size_t listenerCount() const { return _listeners.Count(); }

    /// Runs the scene-data calls, then the listeners.
    void Invoke(Args... args) {
        Variant value;
        if constexpr (sizeof...(Args) == 1) value = ToVariant(args...);
        const std::vector<PersistentCall> calls = persistentCalls;  // a call may change the list
        for (const PersistentCall& call : calls) InvokePersistentCall(call, value);
        _listeners.Invoke(args...);
    }

    [[nodiscard]] int GetPersistentEventCount() const { return static_cast<int>(persistentCalls.size()); }
    std::vector<PersistentCall> persistentCalls;

private:
    template <typename A>
    static Variant ToVariant(const A& a) { return VariantTraits<std::decay_t<A>>::To(a); }

    Event<Args...> _listeners;
};

}  // namespace engine

/*
 * Runs one call stored in scene data, looking the method up by name on its target, and reports a
 * missing target or an unregistered method through the log and a false result.
 */
#include "engine/ui/UIEvent.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace engine {

bool InvokePersistentCall(const PersistentCall& call, const Variant& eventValue) {
    Object* target = call.target.get();
    if (target == nullptr) {
        Log::Error("UIEvent: the target of '" + call.methodName + "' is missing");
        return false;
    }
    // Bound by reference without a copy. UIEvent::Invoke passes calls from its own copy of the
    // list, so a callee that edits the list can't invalidate this.
    const Variant& argument = call.argument.IsNone() ? eventValue : call.argument;
    // A scene object as target: SetActive directly, anything else as a message to its components.
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
        if (call.methodName == "SetActive") object->SetActive(argument.AsBool());
        else object->SendMessage(call.methodName, argument, SendMessageOptions::RequireReceiver);
        return true;
    }
    if (!TypeRegistry::CallMethod(*target, call.methodName, argument)) {
        Log::Error("UIEvent: '" + target->name() + "' has no method '" + call.methodName + "' to call");
        return false;
    }
    return true;
}

}  // namespace engine

#pragma once
// The framework's contract for making one object and disposing of one object, which the
// object spawner works through: a template pool, or a plain cloner.

namespace engine {
class Object;
}

namespace TavikEngine {

class IObjectInstantiator {
public:
    virtual ~IObjectInstantiator() = default;
    /// Makes or hands out one object; null when none can be had.
    virtual engine::Object* CreateInstance() = 0;
    /// Disposes of or takes back one object; null is the implementation's to judge.
    virtual void DestroyInstance(engine::Object* inst) = 0;
    /// True when an object a caller still holds may be handed out again.
    [[nodiscard]] virtual bool _pCanReuseInstances() const = 0;
};

}  // namespace TavikEngine

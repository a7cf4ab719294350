// A class only this translation unit can name, and the same casts compiled here, so the type
// checks are shown to agree across units.

#include "tests/engine/core/ObjectCastTypes.h"

namespace cast_test {

namespace {
struct FarRunner : Runner, IWaver {
    [[nodiscard]] int Wave() const override { return 9; }
};
}  // namespace

engine::Component* AddFarRunner(engine::SceneObject& object) { return object.AddComponent<FarRunner>(); }
IWaver* WaverSeenFromOtherUnit(engine::Component* component) { return engine::ObjectCast<IWaver>(component); }
Walker* WalkerSeenFromOtherUnit(engine::Component* component) { return engine::ObjectCast<Walker>(component); }

}  // namespace cast_test

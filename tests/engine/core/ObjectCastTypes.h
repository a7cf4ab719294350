#pragma once
// Classes for the type-check tests: single and multiple inheritance, interfaces in front of
// and behind the engine base, an interface reachable twice, a private one, and a class
// defined in another translation unit.

#include "engine/core/SceneObject.h"

namespace cast_test {

struct IGreeter {
    virtual ~IGreeter() = default;
    [[nodiscard]] virtual int Greet() const = 0;
};
struct IWaver {
    virtual ~IWaver() = default;
    [[nodiscard]] virtual int Wave() const { return 7; }
};

struct Walker : engine::Behaviour {
    int steps = 1;
};
struct Runner : Walker {
    int speed = 2;
};
struct Sprinter final : Runner {};

// The interface after the engine base: the IGreeter part sits behind the Component part.
struct Host : engine::Behaviour, IGreeter {
    [[nodiscard]] int Greet() const override { return 1; }
};
// The interfaces first: the Component part is not at the start of the object.
struct FrontHost : IWaver, IGreeter, engine::Behaviour {
    [[nodiscard]] int Greet() const override { return 2; }
};
// IGreeter twice (through both parents): casting to it is ambiguous, so dynamic_cast says no.
struct GreeterA : IGreeter {
    [[nodiscard]] int Greet() const override { return 3; }
};
struct GreeterB : IGreeter {
    [[nodiscard]] int Greet() const override { return 4; }
};
struct TwoFaced : engine::Behaviour, GreeterA, GreeterB {};
// A private interface: dynamic_cast must not reach it from outside.
struct Shy : engine::Behaviour, private IGreeter {
    [[nodiscard]] int Greet() const override { return 5; }
};
struct Plain : engine::Component {};

/// Defined in ObjectCastOtherUnit.cpp only: a Runner that also waves.
engine::Component* AddFarRunner(engine::SceneObject& object);
/// ObjectCast<IWaver> and ObjectCast<Walker> as compiled in the other unit.
IWaver* WaverSeenFromOtherUnit(engine::Component* component);
Walker* WalkerSeenFromOtherUnit(engine::Component* component);

}  // namespace cast_test

#pragma once
// Hands out integer ids 0, 1, 2, ... in order.

namespace TavikEngine {

class SimpleIntegerIdGenerator {
public:
    /// Returns the next id and moves past it.
    int _pNew() { return _next++; }
    /// Starts again from 0.
    void Reset() { _next = 0; }

private:
    int _next = 0;
};

}  // namespace TavikEngine

#pragma once
// Run-long static state registers a reset here so every test starts from a clean slate.

#include <functional>

namespace engine {

class Statics {
public:
    /// Registers `reset`, run by ResetAll in reverse registration order. Returns true so it
    /// can initialise a namespace-scope flag: `static bool s_registered = Statics::Register(...)`.
    static bool Register(std::function<void()> reset);

    /// Runs every registered reset (newest first). The test kit calls it between cases.
    static void ResetAll();
};

}  // namespace engine

/*
 * Keeps reset callbacks in a function-local static list, built on first use, so registrations made
 * during static initialisation find it ready whatever the order.
 */
#include "engine/base/Statics.h"

#include <vector>

namespace engine {

namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

bool Statics::Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void Statics::ResetAll() {
    auto& resets = Resets();
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

}  // namespace engine

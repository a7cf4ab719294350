#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/base/Statics.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
struct RegistryState {
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    bool passInstalled = false;
};

// Leaked: components torn down at exit still leave the registry.
RegistryState& S() {
    static auto* state = new RegistryState();
    return *state;
}

// Lists are left as they are: the components in them leave as the scenes are torn down.
// The runtime's reset clears the hooks, so the pass must be installed again.
const bool s_registered = Statics::Register([] { S().passInstalled = false; });

template <typename T>
void AddUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <typename T>
void RemoveItem(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
}  // namespace

// Renderers come and go by the thousand and their order doesn't matter: each knows its
// slot, and a removal moves the last one into it.
void RenderRegistry::Add(Renderer& renderer) {
    auto& list = S().renderers;
    if (renderer._registrySlot < 0) {
        renderer._registrySlot = static_cast<int>(list.size());
        list.push_back(&renderer);
    }
    EnsurePass();
}

void RenderRegistry::Remove(Renderer& renderer) {
    auto& list = S().renderers;
    const int slot = renderer._registrySlot;
    if (slot < 0 || static_cast<std::size_t>(slot) >= list.size() || list[static_cast<std::size_t>(slot)] != &renderer) return;
    list[static_cast<std::size_t>(slot)] = list.back();
    list[static_cast<std::size_t>(slot)]->_registrySlot = slot;
    list.pop_back();
    renderer._registrySlot = -1;
}
void RenderRegistry::Add(Camera& camera) { AddUnique(S().cameras, &camera); EnsurePass(); }
void RenderRegistry::Remove(Camera& camera) { RemoveItem(S().cameras, &camera); }
void RenderRegistry::Add(Light& light) { AddUnique(S().lights, &light); }
void RenderRegistry::Remove(Light& light) { RemoveItem(S().lights, &light); }

const std::vector<Renderer*>& RenderRegistry::renderers() { return S().renderers; }
const std::vector<Camera*>& RenderRegistry::cameras() { return S().cameras; }
const std::vector<Light*>& RenderRegistry::lights() { return S().lights; }

void RenderRegistry::EnsurePass() {
    if (S().passInstalled) return;
    S().passInstalled = true;
    Runtime::AddHook(FramePhase::Render, HookOrder::RenderPass, [] { RenderPipeline::RenderFrame(); });
}

}  // namespace engine

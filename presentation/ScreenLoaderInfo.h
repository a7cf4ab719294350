#pragma once
// One screen template of a ScreenLoader. Editor data, written in scene data as
// {"screenBase": {"template": "Screens/Loading"}, "immediatelyShowOnLoad": true}.

#include "engine/core/Reflection.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace TavikEngine {

struct ScreenLoaderInfo {
    ScreenLoaderInfo() = default;
    explicit ScreenLoaderInfo(const engine::Template* screen) : screenBase(screen) {}

    /// The screen template; its root carries the screen.
    engine::Ref<engine::Template> screenBase;
    /// Show the screen on the main flow once every template is loaded (the first such wins).
    bool immediatelyShowOnLoad = false;
};

}  // namespace TavikEngine

namespace engine {
template <>
struct VariantTraits<TavikEngine::ScreenLoaderInfo> : PlainStructTraits<TavikEngine::ScreenLoaderInfo> {};
}  // namespace engine

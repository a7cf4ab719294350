#pragma once
// A placeholder that carries a screen loader reference and does nothing with it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "presentation/ScreenLoader.h"

namespace TavikEngine {

class ScreenDownloader : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[ScreenDownloader] ";
    engine::Ref<ScreenLoader> _loader;
};

}  // namespace TavikEngine

/*
 * Registers the component and its one loader reference with reflection, so both are known by name.
 */
#include "presentation/ScreenDownloader.h"

#include "engine/core/Reflection.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(ScreenDownloader, "TavikEngine.ScreenDownloader") {
    type.Base<engine::Behaviour>().Field("_loader", &ScreenDownloader::_loader);
}

}  // namespace TavikEngine

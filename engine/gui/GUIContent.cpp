/*
 * Supplies one shared empty content, built on first use and kept.
 */
#include "engine/gui/GUIContent.h"

namespace engine {

const GUIContent& GUIContent::none() {
    static const GUIContent empty;
    return empty;
}

}  // namespace engine

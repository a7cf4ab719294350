#pragma once
// Instantiates the packaged template a scene singleton may come from.

#include <string_view>

namespace engine {
class SceneObject;
}

class SingletonTemplates {
public:
    /// A copy of the packaged template named `name`, or null when there is none.
    static engine::SceneObject* Instantiate(std::string_view name);
};

/*
 * Names a template after the last segment of its path ("Templates/Coin" gives "Coin") and falls
 * back to that name while no description supplies a root name.
 */
#include "engine/core/Template.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneFile.h"

namespace engine {

ISLE_REGISTER_TYPE(Template, "engine.Template") {}

Template::Template(std::string path, std::string file) : _path(std::move(path)), _file(std::move(file)) {
    const auto slash = _path.rfind('/');
    Object::name(slash == std::string::npos ? _path : _path.substr(slash + 1));
}

Template::~Template() = default;

std::string Template::rootName() const {
    if (_root && _root->name) return *_root->name;
    return name();
}

}  // namespace engine

#pragma once
// An object template: the parsed description of an object with its components and children,
// loaded from resources ("<path>.template.json") and turned into scene objects by Instantiate
// or by a template instance in a scene. Hold it by Ref<Template>; fields of that type take
// {"template": "Coin"} in files.
//
// A template file holds one object, in the same form as an object of a scene file:
//
//     {"name": "Coin", "tag": "Pickup", "layer": 8, "active": true,
//      "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//      "components": [{"type": "TavikEngine.Coin", "enabled": true, "fields": {"_value": 1}}],
//      "children": [{"name": "Sparkle"}, {"template": "Effects/Glint", "overrides": {...}}]}
//
// Every key is optional. The root's name defaults to the template's name (its file name).
// References ({"ref": "Body/Hand"}) inside a template are paths below its root; "" names
// the root itself.

#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

struct ObjectDesc;

class Template final : public Object {
public:
    ~Template() override;

    /// The resource path it was loaded from ("Templates/Coin").
    [[nodiscard]] const std::string& path() const { return _path; }
    /// The file named in error messages ("resources/Templates/Coin.template.json").
    [[nodiscard]] const std::string& file() const { return _file; }
    /// The name the root of an instance gets (before "(Clone)" when instantiated).
    [[nodiscard]] std::string rootName() const;
    /// The parsed description; null while the template is still being read (a template that
    /// contains an instance of itself sees that).
    [[nodiscard]] const ObjectDesc* root() const { return _root.get(); }

private:
    friend class Resources;
    Template(std::string path, std::string file);
    void root(std::shared_ptr<const ObjectDesc> description) { _root = std::move(description); }

    std::string _path;
    std::string _file;
    std::shared_ptr<const ObjectDesc> _root;
};

}  // namespace engine

#pragma once
// Engine-internal: turns parsed scene and template descriptions into scene objects and
// resolves the references between them. Callers suspend Awake around a build
// (ObjectLifecycle::SuspendAwake) so every reference is set before any Awake runs.

#include "engine/core/SceneFile.h"

namespace engine {

class Scene;
class SceneObject;
class Template;

class SceneBuilder {
public:
    /// Builds a scene file's objects as roots of `scene`. False when any error was found; the
    /// objects built so far stay in `scene` for the caller to remove.
    static bool BuildScene(const SceneDesc& description, Scene& scene, ContentErrors& errors);
    /// Builds an instance of `original` as a root of the active scene, its root named
    /// `original.rootName()`. Null (errors logged, nothing left behind) when it is broken.
    static SceneObject* BuildTemplate(const Template& original);
};

}  // namespace engine

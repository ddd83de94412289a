#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/node.h"

namespace engine {

// Scenes by resource path (e.g. "entities/effects/dust/dust"): each path names a factory
// that builds the scene's node subtree. Modules register their scenes from one registration
// function at start-up; nothing registers itself statically.
class SceneRegistry {
public:
    using Factory = std::function<std::unique_ptr<Node>()>;

    static SceneRegistry& instance();

    // Registers (or replaces) the factory of `path`.
    void register_scene(std::string path, Factory factory);
    bool has(std::string_view path) const;
    // Builds the scene; its root remembers `path` as its scene file path. Null with a warning
    // for an unknown path or a factory that builds nothing.
    std::unique_ptr<Node> instantiate(std::string_view path) const;
    // Every registered path, sorted.
    std::vector<std::string> paths() const;
    // The file name of a scene path without folder and extension ("a/b/bullet.tscn" -> "bullet").
    static std::string_view base_name(std::string_view path);

private:
    std::unordered_map<std::string, Factory> factories_;
};

}  // namespace engine

/*
 * Keeps one process-wide table from scene path to factory. Start-up code fills it; instantiate()
 * then finds a path, runs its factory and marks the new root with that path.
 */
#include "engine/scene/scene_registry.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

SceneRegistry& SceneRegistry::instance() {
    static SceneRegistry registry;
    return registry;
}

void SceneRegistry::register_scene(std::string path, Factory factory) {
    factories_[std::move(path)] = std::move(factory);
}

bool SceneRegistry::has(std::string_view path) const {
    return factories_.find(std::string(path)) != factories_.end();
}

std::unique_ptr<Node> SceneRegistry::instantiate(std::string_view path) const {
    auto it = factories_.find(std::string(path));
    // An empty std::function would throw when called, so a path registered with one is treated as
    // unknown here.
    if (it == factories_.end() || !it->second) {
        warning("scene '{}' is not registered", escape_control(path));
        return nullptr;
    }
    std::unique_ptr<Node> root = it->second();
    if (!root) {
        warning("scene '{}': its factory built nothing", path);
        return nullptr;
    }
    root->set_scene_file_path(std::string(path));
    return root;
}

std::vector<std::string> SceneRegistry::paths() const {
    std::vector<std::string> out;
    out.reserve(factories_.size());
    for (const auto& [path, factory] : factories_) out.push_back(path);
    // The hash map has no fixed order, so sorting makes the list the same on each run.
    std::sort(out.begin(), out.end());
    return out;
}

std::string_view SceneRegistry::base_name(std::string_view path) {
    if (const size_t slash = path.find_last_of('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    // The folder is cut first, so a dot in a folder name does no harm. "a/b.c.tscn" gives "b.c",
    // and ".hidden" stays whole because its dot is at 0.
    if (const size_t dot = path.find_last_of('.'); dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
    return path;
}

}  // namespace engine

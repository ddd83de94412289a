/*
 * Starts one scene by key: the registry is asked first, then the level files. Either way a single
 * node tree is handed to the tree's root, followed by a camera director beside it.
 */
#include "engine/scene/scene_starter.h"

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/assets.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/map_builder.h"
#include "engine/scene/scene_registry.h"

namespace engine {

std::string default_assets_dir() {
    std::error_code ec;
    for (const std::string& root : Assets::roots()) {
        // The error_code overload does not throw, so a root that is missing or unreadable is just
        // passed over.
        if (std::filesystem::is_directory(std::filesystem::path(root) / "levels", ec)) return root;
    }
    return "assets";
}

bool start_scene(Application& app, const std::string& key) {
    std::unique_ptr<Node> scene;
    // A registered path wins over a level of the same key, and if its factory builds nothing the
    // level is not tried.
    if (SceneRegistry::instance().has(key)) {
        scene = SceneRegistry::instance().instantiate(key);
    } else {
        scene = MapBuilder::build_level(default_assets_dir(), key);
    }
    if (!scene) {
        error("--scene={}: no such scene or level", escape_control(key));
        app.tree().quit(1);
        return false;
    }
    Node* root = app.tree().root();
    root->add_child_node(std::move(scene));
    root->create_child<CameraDirector2D>("CameraDirector2D");
    info("started scene '{}'", escape_control(key));
    return true;
}

}  // namespace engine

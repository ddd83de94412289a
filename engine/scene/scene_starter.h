#pragma once

#include <string>

namespace engine {

class Application;

// The first of the asset roots (see Assets) that holds a "levels" folder.
std::string default_assets_dir();

// Starts `key` on its own under the tree's root (the `--scene=` option): a registered scene
// path, else a level key loaded from assets/levels/<key>.tmj. A camera director comes with
// it. False (with an error, and the tree asked to quit with code 1) when neither exists.
bool start_scene(Application& app, const std::string& key);

}  // namespace engine

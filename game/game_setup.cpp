#include "game/game_setup.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_tree.h"
#include "engine/io/translation_server.h"
#include "engine/render/assets.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/game/game.h"
#include "game/game_classes.h"
#include "game/global/achievement_manager.h"
#include "game/global/analytics.h"
#include "game/global/audio_manager.h"
#include "game/global/camera_manager.h"
#include "game/global/crt_filter.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/input_manager.h"
#include "game/global/pool_manager.h"
#include "game/global/scene_manager.h"
#include "game/global/screen_fade.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"
#include "game/global/touch_controls.h"

namespace game {

namespace {
engine::CommandLine& stored_command_line() {
    static engine::CommandLine line;
    return line;
}
}  // namespace

const engine::CommandLine& command_line() { return stored_command_line(); }
void set_command_line(engine::CommandLine command_line) { stored_command_line() = std::move(command_line); }

const std::vector<std::string_view>& command_line_switches() {
    static const std::vector<std::string_view> switches = {
        "--bot",    "--bot-level", "--bot-probe", "--evolve", "--evolve-debug", "--evolve-worker",
        "--evolve-level", "--pop", "--shard",     "--shards", "--time-scale",   "--episode-time",
        "--check-texts"};
    return switches;
}

std::vector<std::unique_ptr<engine::Node>> construct_services(engine::SceneTree& tree) {
    // The singleton list, in its order: the hub before the level loader (which connects its
    // handlers when constructed), the locator before anything that writes a slot, the save
    // service before the services that write settings when they become ready. The input
    // manager writes its slot when constructed; the tree's device service already exists.
    std::vector<std::unique_ptr<engine::Node>> services;
    services.push_back(std::make_unique<EventBus>());
    services.push_back(std::make_unique<ServiceLocator>());
    services.push_back(std::make_unique<InputManager>());
    services.push_back(std::make_unique<SceneManager>());
    services.push_back(std::make_unique<Global>(tree.input()));
    services.push_back(std::make_unique<CrtFilter>());
    services.push_back(std::make_unique<Storage>(tree.input_devices()));
    services.push_back(std::make_unique<ScreenFade>());
    services.push_back(std::make_unique<AudioManager>());
    services.push_back(std::make_unique<CameraManager>());
    services.push_back(std::make_unique<PoolManager>());
    services.push_back(std::make_unique<TouchControls>());
    services.push_back(std::make_unique<Analytics>());
    services.push_back(std::make_unique<AchievementManager>(command_line().has_any_flag("--bot")));
    return services;
}

void load_translations() {
    // The tables of the first assets folder that has an "i18n" folder (the one shipped next to
    // the program before the source tree's).
    auto& translations = engine::TranslationServer::instance();
    translations.clear();
    for (const std::string& root : engine::Assets::roots()) {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::path(root) / "i18n";
        if (std::filesystem::is_directory(folder, ec)) {
            translations.load_csv_folder(folder.string());
            return;
        }
    }
}

void start_game(engine::SceneTree& tree, bool with_root_scene, const std::string& start_level) {
    register_game_classes();
    load_translations();
    // Every service is constructed before the root scene, and the root scene before anything
    // enters the tree; the tree then makes them enter and become ready in this order.
    auto services = construct_services(tree);
    std::unique_ptr<engine::Node> root_scene;
    if (with_root_scene) root_scene = engine::SceneRegistry::instance().instantiate(Game::SCENE_PATH);
    std::unique_ptr<engine::Node> level;
    if (const auto path = find_level_scene(start_level)) level = engine::SceneRegistry::instance().instantiate(*path);
    engine::Node* window_root = tree.root();
    for (auto& service : services) window_root->add_child_node(std::move(service));
    if (root_scene) window_root->add_child_node(std::move(root_scene));
    if (level) window_root->add_child_node(std::move(level));
}

std::optional<std::string> find_level_scene(const std::string& key) {
    return SceneManager::scene_in(SceneManager::default_levels(), key);
}

bool setup(engine::Application& app) {
    set_command_line(app.config().command_line);
    const std::string& scene = app.config().scene;
    // A level started on its own (--scene=<level key>) comes without the root scene; the level
    // loader makes one once the level has loaded.
    start_game(app.tree(), scene.empty(), scene);
    return scene.empty() || find_level_scene(scene).has_value();
}

}  // namespace game

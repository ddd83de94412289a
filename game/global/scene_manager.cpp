/*
 * Runs level changes as a chain of steps joined by events and a coroutine. load_level() claims
 * is_loading and starts run_load(), which fades out, tears down the old level and prepares the new
 * one behind a transition screen. The finish event, or the watchdog, makes on_transition_finish()
 * add the prepared level to the tree. The level-loaded event then swaps the screen for the HUD,
 * clears is_loading and announces the game as ready. load_main_menu() uses the same teardown,
 * without the fade or the transition screen.
 */
#include "game/global/scene_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/entities/gui/scene_transition_screen.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/screen_fade.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"

namespace game {

namespace {

engine::SceneRegistry& registry() { return engine::SceneRegistry::instance(); }
}  // namespace

SceneManager::SceneManager() : engine::Node("SceneManager") {
    // Keeps this node processing while the tree is paused: run_load() lifts a pause only after the
    // fade has ended.
    set_process_mode(engine::ProcessMode::ALWAYS);
    levels = default_levels();
    EventBus& bus = EventBus::get();
    bus.level_on_level_loaded.connect(this, &SceneManager::on_level_loaded);
    bus.on_register_game_component.connect(this, &SceneManager::on_register_game);
    bus.on_scene_transition_finish.connect(this, &SceneManager::on_transition_finish);
}

std::vector<SceneManager::LevelEntry> SceneManager::default_levels() {
    std::vector<LevelEntry> table;
    using L = Levels;
    // rows and scenes are parallel arrays joined by index, so a new level must go at the same
    // position in both: index 1 gives key "level1", path "entities/world/levels/scenes/level_1"
    // and Levels::Level1.
    const std::pair<const char*, L> rows[] = {
        {"test_level", L::Test},       {"level1", L::Level1},         {"level1boss", L::Level1Boss},
        {"level2", L::Level2},         {"level2boss", L::Level2Boss}, {"level3", L::Level3},
        {"level3boss", L::Level3Boss}, {"level4", L::Level4},         {"level4boss", L::Level4Boss},
        {"level5", L::Level5},         {"level5boss", L::Level5Boss}, {"level_final_1", L::LevelFinal1},
        {"level_final_2", L::LevelFinal2}, {"level_final_3", L::LevelFinal3},
    };
    const char* scenes[] = {"test_level", "level_1", "level_1_boss", "level_2", "level_2_boss",
                            "level_3",    "level_3_boss", "level_4", "level_4_boss", "level_5",
                            "level_5_boss", "level_final_1", "level_final_2", "level_final_3"};
    for (size_t i = 0; i < std::size(rows); ++i) {
        table.push_back({rows[i].first, std::string(LEVEL_SCENES_FOLDER) + scenes[i], rows[i].second});
    }
    return table;
}

SceneManager::~SceneManager() = default;

void SceneManager::_ready() { game = ServiceLocator::game_instance(); }

void SceneManager::on_register_game(Game* component) { game = component; }

Game* SceneManager::root_scene() const {
    if (Game* known = game.get()) return known;
    return ServiceLocator::game_instance();
}

std::optional<std::string> SceneManager::scene_in(const std::vector<LevelEntry>& table, std::string_view key) {
    for (const LevelEntry& entry : table) {
        if (entry.key == key) return entry.scene;
    }
    return std::nullopt;
}

std::string SceneManager::get_level_name_by_index(Levels level) const {
    for (const LevelEntry& entry : levels) {
        if (entry.value == level) return entry.key;
    }
    // Empty marks a value with no row, such as Levels::None; load_level_by_index() tests for it.
    return {};
}

SceneManager::Levels SceneManager::get_level_key_by_value(std::string_view value) const {
    for (const LevelEntry& entry : levels) {
        if (entry.key == value) return entry.value;
    }
    return Levels::None;
}

void SceneManager::load_level_by_index(Levels level) {
    const std::string key = get_level_name_by_index(level);
    if (key.empty()) {
        engine::warning("load_level_by_index: уровень {} не зарегистрирован — загрузка пропущена.", static_cast<int>(level));
        return;
    }
    load_level(key);
}

void SceneManager::load_level(const std::string& key) {
    if (is_loading) return;
    const auto path = scene_of(key);
    if (!path) return;
    current_level_scene_to_load = *path;
    current_level = key;
    // Set before the task starts, so a second request during the fade is dropped;
    // on_level_loaded() and load_main_menu() clear it.
    is_loading = true;
    // The new token makes a watchdog still waiting from an earlier load ignore its timeout.
    ++load_token_;
    run_task(run_load(key, *path));
}

// Takes both strings by value because the coroutine outlives the call that starts it; references
// could dangle after the first co_await.
engine::Task SceneManager::run_load(std::string key, std::string path) {
    co_await ScreenFade::get().fade_out();
    // What was saved in the level is on disk before the level goes (a program without the save
    // service saves nothing).
    if (Storage* storage = Storage::instance()) storage->wait_for_writes();
    empty_interface();
    unload_levels();
    get_tree()->set_paused(false);
    Global::get().set_no_gravity(false);
    auto screen = registry().instantiate(loading_screen);
    if (auto* transition = dynamic_cast<SceneTransitionScreen*>(screen.get())) {
        transition->current_level = static_cast<int>(get_level_key_by_value(key));
    }
    // Built now but kept out of the tree until on_transition_finish() adds it.
    scene_resource_to_load = registry().instantiate(path);
    // With no screen neither branch runs, and the watchdog is what adds the level.
    if (Game* root = root_scene(); root && screen) {
        transition_screen_ = screen.get();
        root->gui_container->add_child_node(std::move(screen));
    } else if (screen) {
        // Without a root there is no interface layer to show the screen in.
        on_transition_finish();
    }
    arm_watchdog();
    co_await engine::next_frame();
    ScreenFade::get().instant_clear();
}

void SceneManager::arm_watchdog() {
    const int token = load_token_;
    // A real-time wait: it runs while paused and counts unscaled frame time, so neither a pause
    // nor the time scale holds it back. That is the wall clock in a windowed run and the frame
    // clock (720 frames) in a headless one, which keeps headless runs reproducible.
    constexpr bool RUNS_WHILE_PAUSED = true;
    constexpr bool IGNORES_TIME_SCALE = true;
    auto timer = get_tree()->create_timer(TRANSITION_WATCHDOG_SEC, RUNS_WHILE_PAUSED, IGNORES_TIME_SCALE);
    timer->timeout.connect(this, [this, token] {
        // Each load has its own timer: if the timer of load 1 fires after load 2 began, token 1
        // differs from load_token_ 2 and nothing happens.
        if (token != load_token_) return;
        // Both fields empty means the level has already been handed over.
        if (!scene_resource_to_load && !current_level_scene_to_load) return;
        engine::warning("SceneManager: экран перехода не ответил за {:.0f} с, доводим переход сами",
                        TRANSITION_WATCHDOG_SEC);
        if (engine::Node* screen = transition_screen_.get()) screen->queue_free();
        get_tree()->set_paused(false);
        on_transition_finish();
    });
}

void SceneManager::on_transition_finish() {
    // Taking the level out and clearing both fields makes a repeated call, whether from the screen
    // or the watchdog, return without adding a second level.
    std::unique_ptr<engine::Node> level = std::move(scene_resource_to_load);
    // Falls back to instantiating from the path when the early build gave nothing.
    if (!level && current_level_scene_to_load) level = registry().instantiate(*current_level_scene_to_load);
    scene_resource_to_load.reset();
    current_level_scene_to_load.reset();
    if (!level) return;
    if (Game* root = root_scene()) {
        root->level_container->add_child_node(std::move(level));
    } else {
        get_tree()->root()->add_child_node(std::move(level));
    }
}

void SceneManager::on_level_loaded() {
    // Removes the transition screen, which sits in the same container the HUD goes into.
    empty_interface();
    Game* root = root_scene();
    if (root) {
        if (auto hud = registry().instantiate(level_gui_scene)) root->gui_container->add_child_node(std::move(hud));
    } else if (auto made = registry().instantiate(game_scene)) {
        // A level started on its own: the root comes without disclaimer and menu.
        auto* new_root = dynamic_cast<Game*>(made.get());
        if (new_root) {
            new_root->need_load_main_menu = false;
            has_played_intro = true;
            // The new root took the GameInstance slot when it was constructed.
            if (auto hud = registry().instantiate(level_gui_scene)) new_root->gui_container->add_child_node(std::move(hud));
            // A lambda capturing a unique_ptr cannot be copied; the shared holder makes the
            // deferred callback copyable while the move inside it still hands over sole ownership.
            auto held = std::make_shared<std::unique_ptr<engine::Node>>(std::move(made));
            engine::Node* window_root = get_tree()->root();
            get_tree()->call_deferred([held, window_root] { window_root->add_child_node(std::move(*held)); });
        }
    }
    is_loading = false;
    EventBus::get().on_game_ready.emit();
}

void SceneManager::load_main_menu() {
    is_loading = false;
    empty_interface();
    unload_levels();
    get_tree()->set_paused(false);
    AudioManager::get().stop_music();
    Game* root = root_scene();
    auto menu = registry().instantiate(main_menu_gui_scene);
    // Read before the flag is raised below, so the first showing can still get false and later
    // ones get true.
    if (auto* main_menu = dynamic_cast<MainMenu*>(menu.get())) main_menu->skip_intro = has_played_intro;
    has_played_intro = true;
    if (root && menu) root->gui_container->add_child_node(std::move(menu));
}

void SceneManager::empty_interface() {
    Game* root = root_scene();
    if (!root || root->gui_container->get_child_count() == 0) return;
    // queue_free() leaves the children in place until later, so the count and indices hold still
    // during the loop.
    for (int i = 0; i < root->gui_container->get_child_count(); ++i) root->gui_container->get_child(i)->queue_free();
    EventBus::get().ui_on_ui_unloaded.emit();
}

bool SceneManager::is_level_scene(const engine::Node* node) const {
    const std::string& path = node->scene_file_path();
    if (path.empty()) return false;
    for (const LevelEntry& entry : levels) {
        if (entry.scene == path) return true;
    }
    return false;
}

void SceneManager::release_at_frame_end(std::unique_ptr<engine::Node> node) {
    std::shared_ptr<engine::Node> held(std::move(node));
    // The empty callback exists for its capture: the node is destroyed when the last copy of held
    // goes, after the callback has run.
    get_tree()->call_deferred([held]() {});
}

void SceneManager::unload_levels() {
    // Collected first, because removing children while walking by index would skip siblings.
    std::vector<engine::Node*> doomed;
    Game* root = root_scene();
    if (root) {
        for (int i = 0; i < root->level_container->get_child_count(); ++i) doomed.push_back(root->level_container->get_child(i));
    }
    engine::Node* window_root = get_tree()->root();
    // Levels placed directly under the window root, as on_transition_finish() does without a game
    // root, are found by their scene path.
    for (int i = 0; i < window_root->get_child_count(); ++i) {
        engine::Node* child = window_root->get_child(i);
        if (child != root && is_level_scene(child)) doomed.push_back(child);
    }
    for (engine::Node* node : doomed) {
        node->set_process_mode(engine::ProcessMode::DISABLED);
        release_at_frame_end(node->get_parent()->remove_child(node));
    }
    if (!doomed.empty()) {
        // Emitted only when a level was really removed; PoolManager answers by clearing its pools
        // in a deferred call.
        EventBus::get().level_on_level_unloaded.emit();
    }
}

}  // namespace game

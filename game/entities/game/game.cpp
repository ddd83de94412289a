#include "game/entities/game/game.h"

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/scene_tree.h"
#include "engine/core/weak_ref.h"
#include "engine/platform/window_service.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/gui/disclaimer/disclaimer_screen.h"
#include "game/entities/gui/save_notice.h"
#include "game/entities/player/player.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"

namespace game {

namespace {
// The child of a level that takes the objects spawned at run time.
constexpr const char* SHARED_OBJECTS = "SharedObjects";
}  // namespace

Game::Game() : engine::Node("Game") {
    gui_container = create_child<engine::CanvasLayer>("GUI");
    gui_container->set_layer(GUI_LAYER);
    level_container = create_child<engine::Node2D>("Level");
    audio_player = create_child<engine::AudioStreamPlayer>("AudioPlayer");
    audio_player->set_bus("SFX");
    audio_loop_player = create_child<engine::AudioStreamPlayer>("AudioLoopPlayer");
    audio_loop_player->set_bus("SFX");
    music_player = create_child<engine::AudioStreamPlayer>("MusicPlayer");
    music_player->set_bus("Music");
    create_child<SaveNotice>();
    // The title music and the interface sounds keep playing in the pause menu.
    for (engine::Node* player : {static_cast<engine::Node*>(audio_player), static_cast<engine::Node*>(audio_loop_player),
                                 static_cast<engine::Node*>(music_player)}) {
        player->set_process_mode(engine::ProcessMode::ALWAYS);
    }

    // The root can be built with no game around it (the check that builds every scene): then
    // there is no slot to fill and no save to read.
    if (auto* locator = ServiceLocator::instance()) locator->GameInstance = this;
    if (auto* storage = Storage::instance()) {
        if (storage->read_after_first_frame()) {
            storage->first_read_done.connect(this, &Game::apply_save, engine::CONNECT_ONE_SHOT);
        } else {
            apply_save();
        }
    }
}

void Game::apply_save() {
    Storage& storage = Storage::get();
    storage.load_all_settings();
    storage.load_player();
    save_applied_ = true;
    save_applied.emit();
}

Game::~Game() = default;

void Game::_ready() {
    AudioManager& audio = AudioManager::get();
    audio.set_audio_player(audio_player);
    audio.set_audio_loop_player(audio_loop_player);
    audio.set_music_player(music_player);
    music_player->finished.connect(this, &Game::on_music_finished);
    auto& window = engine::WindowService::instance();
    window.set_auto_accept_quit(false);
    window.close_requested.connect(this, &Game::on_close_request);
    window.back_requested.connect(this, &Game::on_close_request);
    EventBus::get().on_register_game_component.emit(this);
    if (need_load_main_menu) run_task(run_disclaimer());
}

const std::shared_ptr<const engine::AudioStream>& Game::intro_music() {
    if (!intro_music_) intro_music_ = engine::AudioLibrary::get().load("audio/music/title_intro");
    return intro_music_;
}

const std::shared_ptr<const engine::AudioStream>& Game::main_music() {
    if (!main_music_) main_music_ = engine::AudioLibrary::get().load("audio/music/title_main");
    return main_music_;
}

void Game::on_music_finished() {
    if (intro_music_ && music_player->stream() == intro_music_) {
        AudioManager::get().play_music(main_music());
    }
}

engine::Task Game::run_disclaimer() {
    auto scene = engine::SceneRegistry::instance().instantiate(DisclaimerScreen::SCENE_PATH);
    auto* disclaimer = dynamic_cast<DisclaimerScreen*>(scene.get());
    if (!disclaimer) co_return;
    // Its background shows at once; its texts, in the stored language, once that is known.
    disclaimer->starts_when_ready = save_applied_;
    gui_container->add_child_node(std::move(scene));
    if (!save_applied_) {
        const engine::WeakRef<DisclaimerScreen> held(disclaimer);
        co_await engine::wait(save_applied);
        if (!held) co_return;
        held->start();
    }
    // A level load that empties the interface layer frees the disclaimer before it finishes;
    // the wait then never ends, and neither menu nor music comes.
    co_await engine::wait(disclaimer->finished);
    SceneManager::get().load_main_menu();
    AudioManager::get().play_music(intro_music());
}

void Game::save_on_exit() {
    Storage& storage = Storage::get();
    if (save_applied_) {
        storage.save_all();
    } else {
        storage.flush_to_disk();
    }
}

void Game::on_close_request() {
    save_on_exit();
    is_exit_saved = true;
    if (is_inside_tree()) get_tree()->quit(0);
}

void Game::_exit_tree() {
    // At shutdown the root can leave after the services are gone.
    if (auto* locator = ServiceLocator::instance()) {
        if (locator->GameInstance.get() == this) locator->GameInstance.reset();
    }
    if (!is_exit_saved && Storage::instance()) save_on_exit();
}

engine::Node* Game::get_level_spawn_container() const {
    // Sibling names are unique, so a live node of that name under the first level is the one
    // the search below would find first.
    const bool has_level = level_container->get_child_count() > 0;
    if (engine::Node* kept = spawn_container_.get();
        kept && has_level && kept->get_parent() == level_container->get_child(0) && kept->name() == SHARED_OBJECTS) {
        return kept;
    }
    for (int i = 0; i < level_container->get_child_count(); ++i) {
        if (engine::Node* shared = level_container->get_child(i)->find_child(SHARED_OBJECTS, false)) {
            if (i == 0) spawn_container_ = engine::WeakRef<engine::Node>(shared);
            return shared;
        }
    }
    // A level started on its own sits under the window root, outside the container: it is the
    // hero's nearest ancestor that holds the level's "SharedObjects".
    if (const Player* hero = ServiceLocator::player_instance()) {
        for (engine::Node* node = hero->get_parent(); node; node = node->get_parent()) {
            if (engine::Node* shared = node->find_child(SHARED_OBJECTS, false)) return shared;
        }
    }
    return level_container;
}

}  // namespace game

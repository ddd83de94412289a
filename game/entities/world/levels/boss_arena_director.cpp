/*
 * Runs a boss level as a chain of coroutines: entering the tree locks input and blacks the screen,
 * _ready() arms a one-shot handler, and that handler awaits the staging, the boss's death and the
 * victory in turn. Subclasses fill in the staging through hooks and build it from the helpers
 * here. Hero and boss are weak references, so code resuming after a wait fetches the hero again
 * and checks for null. Of hero_died_ and victory_started_, whichever is set first shuts out the
 * other, so a fight ends in a loss or a victory, not both.
 */
#include "game/entities/world/levels/boss_arena_director.h"

#include "engine/audio/audio_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animation_player.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/virtual_camera_2d.h"
#include "engine/ui/color_rect.h"
#include "game/entities/camera/camera_zone.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/world/levels/base_level.h"
#include "game/entities/world/levels/level_fade.h"
#include "game/entities/world/levels/outro_cut_scenes.h"
#include "game/entities/world/rooms/room.h"
#include "game/entities/world/rooms/room_controller.h"
#include "game/global/achievement_manager.h"
#include "game/global/audio_manager.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/service_locator.h"

namespace game {

BossArenaDirector::BossArenaDirector(std::string name, const std::string& map_key, SceneManager::Levels next_level)
    : engine::Node2D(std::move(name)), next_level_(next_level) {
    room_controller = create_child<RoomController>("RoomController");
    BaseLevel::build_level_map(*this, *room_controller, map_key);
    // The first room under the controller is the arena. With no rooms, or a first child that is
    // not a Room, it stays null, and the room helpers below then do nothing.
    if (!room_controller->get_children().empty()) room = dynamic_cast<Room*>(room_controller->get_child(0));
    level_fade_rect = BaseLevel::add_level_services(*this);
}

BossArenaDirector::~BossArenaDirector() = default;

Player* BossArenaDirector::hero() const { return hero_.get(); }

engine::Node2D* BossArenaDirector::find_marker(const std::string& marker_name) const {
    auto* marker = dynamic_cast<engine::Node2D*>(find_child(marker_name));
    // A node of that name that is not a Node2D gets this warning too, since the cast gives null
    // for it.
    if (!marker) engine::warning("boss level '{}': the map has no marker '{}'", name(), marker_name);
    return marker;
}

void BossArenaDirector::_enter_tree() {
    Global::get().set_input_locked(true);
    LevelFade::show_black(level_fade_rect);
    EventBus::get().level_on_level_enter.emit();
}

void BossArenaDirector::_ready() {
    EventBus& bus = EventBus::get();
    // Connected before level_on_level_loaded goes out, so a game-ready sent during that emit still
    // finds its handler; one-shot, so a second one cannot stage the fight twice.
    bus.on_game_ready.connect(this, [this] { run_task(on_game_ready()); }, engine::CONNECT_ONE_SHOT);
    bus.on_player_destroed.connect(this, &BossArenaDirector::on_player_destroyed);
    bus.level_on_level_loaded.emit();
    start_music();
}

void BossArenaDirector::start_music() {
    if (main_music.empty()) return;
    AudioManager::get().play_music(engine::AudioLibrary::get().load(main_music));
}

void BossArenaDirector::_exit_tree() {
    EventBus& bus = EventBus::get();
    bus.on_game_ready.disconnect_owner(this);
    bus.on_player_destroed.disconnect_owner(this);
    bus.on_register_game_component.disconnect_owner(this);
    // The victory's lock on the hero is not the next level's to release.
    Global::get().set_input_locked(false);
    // Also cleared at the end of fade_in(); repeated here for a level left before its fade
    // finished.
    if (auto* audio = AudioManager::instance()) audio->no_sound = false;
    bus.level_on_level_exit.emit();
    // Cleared only while it still names this arena's hero, so a hero registered by another level
    // is kept.
    if (auto* locator = ServiceLocator::instance(); locator && locator->PlayerInstance == hero_.get()) {
        locator->PlayerInstance = nullptr;
    }
}

engine::Task BossArenaDirector::on_game_ready() {
    co_await stage_fight();
    // Asked for only after the staging, because the signal belongs to the placed boss. Null ends
    // the sequence with no victory.
    engine::Signal<>* dead = boss_dead_signal();
    if (!dead) co_return;
    co_await engine::wait(*dead);
    // Cleared before the emit, so listeners already read battle_running() as false.
    battle_running_ = false;
    EventBus& bus = EventBus::get();
    bus.on_boss_battle_ended.emit();
    // A hero killed by the fight's last blows stays dead: his reload stands and no victory plays.
    if (hero_died_ || !hero() || hero()->is_dead) co_return;
    // Comes before the exit signal and the long waits of finish_battle(), during which a leftover
    // hit could still land.
    shield_hero();
    bus.on_level_exit_reached.emit();
    AchievementManager::get().notify_boss_defeated();
    co_await finish_battle();
}

engine::Task BossArenaDirector::finish_battle() {
    Player* player = hero();
    PlayerStateMachine& machine = *player->state_machine;
    machine.change_state(machine.locked_state);
    if (player->current_form != Player::Form::MEKK) {
        // A null result means there is no state whose end could be awaited, so the wait is
        // skipped.
        if (PlayerBaseState* change = machine.change_state(machine.tolvin_to_mekk_state)) {
            co_await engine::wait(change->change_state_done);
            co_await engine::next_frame();
        }
        // The transformation replaced the locked state, so the hero is locked again.
        if ((player = hero())) player->state_machine->change_state(player->state_machine->locked_state);
    }
    // Input is locked: these waits run on while paused.
    if (victory_animation_delay > 0) co_await engine::wait_seconds(victory_animation_delay, true);
    if ((player = hero()) && player->animator) player->animator->play(Player::WIN_ANIMATION);
    // Waited even when no hero is left to pose. With the default delay of 0.75, after_win_pose()
    // runs about 2.75 seconds after the last lock.
    co_await engine::wait_seconds(WIN_POSE_SEC, true);
    after_win_pose();
    // Not awaited, so the wait for toasts begins without sitting out the 1.5 seconds.
    AudioManager::get().fade_music(MUSIC_FADE_SEC);
    co_await AchievementManager::get().wait_for_toasts();
    if (OutroCutScenes* outro = cut_scene.get()) co_await outro->start();
    before_next_level();
    SceneManager::get().load_level_by_index(next_level_);
}

void BossArenaDirector::on_player_destroyed() {
    // Once the victory has begun, a death report changes nothing; before that it marks the fight
    // lost, which on_game_ready() checks after the boss dies.
    if (victory_started_) return;
    hero_died_ = true;
    on_hero_died();
}

engine::Task BossArenaDirector::open_room() {
    if (!room) co_return;
    room->set_stream_active(true);
    co_await engine::next_frame();
    set_side_walls(false);
}

void BossArenaDirector::set_side_walls(bool enabled, bool now) {
    if (room) room->set_side_walls(enabled, now);
}

engine::Task BossArenaDirector::place_player() {
    Global& global = Global::get();
    if (!global.player_data) co_return;
    auto made = engine::SceneRegistry::instance().instantiate(global.player_data->player_scene);
    auto* player = dynamic_cast<Player*>(made.get());
    if (!player) {
        engine::warning("boss level '{}': the hero scene '{}' is not registered", name(), global.player_data->player_scene);
        co_return;
    }
    // From here until add_child() no smart pointer owns the hero, so an early return in between
    // would leak him.
    made.release();
    // Converts the marker's global position into the arena's space: with an unrotated, unscaled
    // arena at (100, 20), a marker at (300, 120) gives (200, 100).
    if (player_spawn_point) player->set_position(to_local(player_spawn_point->global_position()));
    add_child(std::unique_ptr<Player>(player));
    hero_ = player;
    // Stored before the spawn signal, so its listeners can already find the hero through the
    // locator.
    ServiceLocator::get().PlayerInstance = player;
    EventBus::get().on_player_spawned.emit(player);
    player->take_heal(global.player_data->max_health);
    if (player->current_form != Player::Form::MEKK) {
        PlayerStateMachine& machine = *player->state_machine;
        if (PlayerBaseState* change = machine.change_state(machine.tolvin_to_mekk_state)) {
            co_await engine::wait(change->change_state_done);
            co_await engine::next_frame();
        }
    }
    if ((player = hero())) player->state_machine->change_state(player->state_machine->locked_state);
}

void BossArenaDirector::take_room_camera() { take_room_camera(room, true); }

void BossArenaDirector::take_room_camera(Room* target, bool follow_hero) {
    Player* player = hero();
    CameraZone* zone = target ? target->camera_zone : nullptr;
    engine::VirtualCamera2D* camera = zone ? zone->zone_camera : nullptr;
    // Without a hero or a zone camera nothing changes, and no room change is announced.
    if (!player || !camera) return;
    CameraManager& cameras = CameraManager::get();
    engine::VirtualCamera2D* current = cameras.current_camera.get();
    // Retaking the camera already in use skips this, so it keeps its priority and previous_camera
    // is not overwritten with itself.
    if (current && current != camera) {
        current->priority = 0;
        current->set_follow_target(nullptr);
        cameras.previous_camera = current;
    }
    cameras.current_camera = camera;
    cameras.current_room = target;
    if (zone->zone_collision) cameras.current_room_center = zone->zone_collision->global_position();
    camera->priority = 1;
    camera->set_follow_target(follow_hero ? player->camera : nullptr);
    // Emitted last, so listeners see the new camera and room in CameraManager.
    EventBus::get().room_on_active_room_changed.emit(target);
}

engine::Node2D* BossArenaDirector::add_boss(engine::Vec2 at, const std::function<void(engine::Node2D&)>& before_adding) {
    auto made = engine::SceneRegistry::instance().instantiate(boss_scene);
    auto* placed = dynamic_cast<engine::Node2D*>(made.get());
    if (!placed) {
        engine::warning("boss level '{}': the boss scene '{}' is not registered", name(), boss_scene);
        return nullptr;
    }
    made.release();
    placed->set_position(at);
    // Runs after the position is set, so it may move the boss, and before boss_ is stored, so
    // boss() does not return the new boss yet.
    if (before_adding) before_adding(*placed);
    add_child(std::unique_ptr<engine::Node2D>(placed));
    boss_ = placed;
    return placed;
}

engine::Task BossArenaDirector::fade_in() {
    co_await LevelFade::fade_in_from_black(this, level_fade_rect, level_fade_in_duration, level_fade_transition,
                                           level_fade_ease);
    if (auto* audio = AudioManager::instance()) audio->no_sound = false;
}

engine::Task BossArenaDirector::start_cutscene(double wait_sec) {
    EventBus::get().ui_on_cutscene_start.emit();
    // Unlike the victory's waits, this one stands still while the game is paused.
    co_await engine::wait_seconds(wait_sec, false);
}

engine::Task BossArenaDirector::end_cutscene() {
    EventBus::get().ui_on_cutscene_end.emit();
    co_await engine::wait_seconds(CUTSCENE_CLOSE_SEC, false);
}

void BossArenaDirector::shield_hero() {
    Player* player = hero();
    // Checked here as well as in on_game_ready(), since subclasses can call this directly.
    if (hero_died_ || !player || player->is_dead) return;
    victory_started_ = true;
    // The hero's damage rule skips every hit while this is set; no cut-scene end follows.
    player->is_in_cutscene = true;
}

void BossArenaDirector::announce_battle_started() {
    // Set before the emit, so listeners see the battle as running.
    battle_running_ = true;
    EventBus::get().on_boss_battle_started.emit();
}

}  // namespace game

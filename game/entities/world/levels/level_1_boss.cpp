/*
 * Directs the opening of the boss fight as one coroutine, stage_fight. For movement it switches on
 * a mover and waits for a signal; the physics step drives the body and emits that signal on
 * arrival. The boss is looked up again after waits, and the coroutine ends early if it is gone.
 * When the hero dies, a flag may be saved that Level1 reads to show its hint.
 */
#include "game/entities/world/levels/level_1_boss.h"

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/io/translation_server.h"
#include "engine/render/animation_player.h"
#include "engine/render/canvas_layer.h"
#include "game/entities/bosses/level_1/boss_level_1.h"
#include "game/entities/dialog_system/dialog_resource.h"
#include "game/entities/dialog_system/events/dialog_text_event.h"
#include "game/entities/game/game.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/world/levels/level_1.h"
#include "game/entities/world/levels/level_1_cut_scenes.h"
#include "game/entities/world/rooms/room.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/storage.h"

namespace game {

Level1Boss::Level1Boss() : BossArenaDirector("level_1_boss", MAP_KEY, SceneManager::Levels::Level2) {
    set_scene_file_path(SCENE_PATH);
    boss_scene = BossLevel1::SCENE_PATH;
    main_music = "audio/music/boss1_loop";
    victory_animation_delay = 0.0;
    player_spawn_point = find_marker("PlayerSpawnPoint");
    player_move_point = find_marker("PlayerMovePoint");
    boss_spawn_point = find_marker("BossSpawnPoint");
    boss_move_point = find_marker("BossMovePoint");
    // One layer above the GUI, so the cut scenes are drawn over it.
    auto* overlay = create_child<engine::CanvasLayer>(OVERLAY_NAME);
    overlay->set_layer(Game::GUI_LAYER + 1);
    cut_scene = overlay->add_child(std::make_unique<Level1CutScenes>());
}

Level1Boss::~Level1Boss() = default;

BossLevel1* Level1Boss::level_boss() const { return dynamic_cast<BossLevel1*>(boss()); }

// The pointer leads into the boss object, so it is valid only while that boss exists; without a
// boss of this type it is null.
engine::Signal<>* Level1Boss::boss_dead_signal() {
    BossLevel1* placed = level_boss();
    return placed ? &placed->boss_dead : nullptr;
}

void Level1Boss::start_music() {
    AudioManager& audio = AudioManager::get();
    if (audio.has_music_player()) {
        play_intro_music();
        return;
    }
    // Started on its own: the music player comes with the game root.
    EventBus::get().on_register_game_component.connect(this, [this](Game*) { play_intro_music(); }, engine::CONNECT_ONE_SHOT);
}

void Level1Boss::play_intro_music() {
    engine::AudioLibrary& library = engine::AudioLibrary::get();
    AudioManager::get().play_music_with_intro(library.load(intro_music), library.load(main_music));
}

// Input is locked from the opening of the room until the cutscene has ended. The order matters:
// the boss must have arrived and loaded before the hero walks, and both must stand in place before
// the dialog and stage 1.
engine::Task Level1Boss::stage_fight() {
    co_await open_room();
    Global::get().set_input_locked(true);
    co_await engine::wait_seconds(SETTLE_SEC, true);
    AudioManager::get().no_sound = true;
    // The marker's global position is converted to this node's space; without a marker the boss is
    // placed at the origin.
    BossLevel1* placed = dynamic_cast<BossLevel1*>(add_boss(boss_spawn_point ? to_local(boss_spawn_point->global_position())
                                                                            : engine::Vec2()));
    if (placed && room) {
        // The room's edges are its centre minus and plus half its width: a centre of 400 and a
        // width of 256 give 272 and 528.
        placed->room_left_x = room->get_stream_center().x - room->size().x / 2;
        placed->room_right_x = room->get_stream_center().x + room->size().x / 2;
    }
    co_await place_player();
    co_await fade_in();
    co_await start_cutscene(CUTSCENE_OPEN_SEC);
    if (!(placed = level_boss())) co_return;
    // The machine rides in, stands up and loads its missiles while the hero walks in.
    placed->enter(placed->ride_state);
    // Starts the mover with a fresh clock. boss_moved cannot fire before the wait below, because
    // drive_boss runs only in a physics step.
    boss_mover_ = {true, 0.0};
    co_await engine::wait(boss_moved);
    if (!(placed = level_boss())) co_return;
    co_await placed->enter_and_wait(placed->ride_to_idle_state);
    if (!(placed = level_boss())) co_return;
    co_await placed->enter_and_wait(placed->load_missiles_state);
    if (!(placed = level_boss())) co_return;
    placed->enter(placed->dialogue_state);
    if (Player* player = hero(); player && player->animator) player->animator->play("mekk_walk");
    hero_mover_ = {true, 0.0};
    co_await engine::wait(player_moved);
    if (Player* player = hero(); player && player->animator) player->animator->play("mekk_idle");
    co_await play_intro_dialog();
    co_await end_cutscene();
    Global::get().set_input_locked(false);
    if (!(placed = level_boss())) co_return;
    // Connected before stage 1 begins, so the boss cannot die in the fight without the hero being
    // shielded.
    placed->death_started.connect(this, [this] { shield_hero(); }, engine::CONNECT_ONE_SHOT);
    placed->set_stage(BossLevel1::Stages::STAGE_1);
    announce_battle_started();
    set_side_walls(true);
    if (Player* player = hero()) player->state_machine->change_state(player->state_machine->mekk_idle_state);
}

engine::Task Level1Boss::play_intro_dialog() {
    Storage& storage = Storage::get();
    // Returning here leaves intro_dialog_ null, so intro_dialog_shown() stays false on later
    // visits.
    if (storage.is_cutscene_seen(INTRO_DIALOG_SEEN_KEY)) co_return;
    // Held in a member because the signal passes a raw pointer, which has to stay valid while the
    // dialog is shown.
    intro_dialog_ = std::make_unique<DialogResource>();
    DialogTextEvent line;
    line.character = INTRO_SPEAKER;
    line.text = engine::TranslationServer::instance().translate(INTRO_TEXT_KEY);
    line.is_end_of_dialog = true;
    intro_dialog_->add(std::move(line));
    EventBus& bus = EventBus::get();
    bus.show_dialog_with_portrait.emit(intro_dialog_.get());
    co_await engine::wait(bus.dialog_finished);
    // Marked only once the dialog has finished, so leaving in the middle shows it again next time.
    Storage::get().mark_cutscene_seen(INTRO_DIALOG_SEEN_KEY);
}

void Level1Boss::_physics_process(double delta_sec) {
    if (boss_mover_.running) drive_boss(delta_sec);
    if (hero_mover_.running) drive_hero(delta_sec);
}

void Level1Boss::drive_boss(double delta_sec) {
    BossLevel1* placed = level_boss();
    // The signal is emitted even when there is nothing to move; otherwise stage_fight would wait
    // on it forever.
    if (!placed || !boss_move_point) {
        boss_mover_.running = false;
        boss_moved.emit();
        return;
    }
    boss_mover_.elapsed += delta_sec;
    const engine::Vec2 target = boss_move_point->global_position();
    // A unit vector, so the target speed shrinks if the marker lies partly above or below. Only
    // the x velocity is steered here.
    const engine::Vec2 direction = placed->global_position().direction_to(target);
    placed->velocity.x = static_cast<float>(placed->my_move_toward(placed->velocity.x, direction.x * placed->movement_speed,
                                                                   placed->movement_acceleration * delta_sec));
    placed->move_and_slide();
    // At 6 px and 1 s the drive goes on; at 5 px, or after 3 s at any distance, it ends. The time
    // limit keeps a blocked boss from holding up the cutscene.
    if (placed->global_position().distance_to(target) > ARRIVE_PX && boss_mover_.elapsed < MOVER_LIMIT_SEC) return;
    placed->velocity.x = 0;
    // Snapping to the marker gives the same final position whether the boss arrived or ran out of
    // time.
    placed->set_global_position(target);
    boss_mover_.running = false;
    boss_moved.emit();
}

// Works like drive_boss, with the same arrival and time limits, but also turns the hero toward the
// marker.
void Level1Boss::drive_hero(double delta_sec) {
    Player* player = hero();
    if (!player || !player_move_point) {
        hero_mover_.running = false;
        player_moved.emit();
        return;
    }
    hero_mover_.elapsed += delta_sec;
    const engine::Vec2 target = player_move_point->global_position();
    const engine::Vec2 direction = player->global_position().direction_to(target);
    player->flip(direction.x >= 0);
    // A current speed of zero would leave the hero standing until the time limit, so the
    // configured speed takes over.
    const double speed = player->current_movement_speed > 0 ? player->current_movement_speed : player->config.mekk_movement_speed;
    player->velocity.x = static_cast<float>(player->my_move_toward(player->velocity.x, direction.x * speed,
                                                                   player->config.mekk_movement_acceleration * delta_sec));
    player->move_and_slide();
    if (player->global_position().distance_to(target) > ARRIVE_PX && hero_mover_.elapsed < MOVER_LIMIT_SEC) return;
    player->velocity.x = 0;
    player->set_global_position(target);
    hero_mover_.running = false;
    player_moved.emit();
}

// The hint is requested only if the boss is still undefeated, has reached stage 2 or later and has
// hit the hero with its body. A death in stage 1 saves nothing.
void Level1Boss::on_hero_died() {
    const BossLevel1* placed = level_boss();
    if (!placed || placed->is_defeated()) return;
    if (placed->current_stage >= BossLevel1::Stages::STAGE_2 && placed->hit_by_body_in_stage_2) {
        Storage::get().save(Storage::SaveSection::NPC, Level1::CRAWL_HINT_PENDING_KEY, true, true);
    }
}

}  // namespace game

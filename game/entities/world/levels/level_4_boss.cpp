/*
 * Sets up a boss arena and directs its opening as one coroutine. The constructor looks up the
 * map's markers and puts the outro on an overlay; stage_fight then opens the room, places hero and
 * boss, fades in, plays the intro and starts the battle. Input stays locked from the opening until
 * the intro is over, and the side walls go up just before the boss starts fighting.
 */
#include "game/entities/world/levels/level_4_boss.h"

#include "engine/render/canvas_layer.h"
#include "game/entities/bosses/level_4/boss_level_4.h"
#include "game/entities/game/game.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/world/levels/level_4_cut_scenes.h"
#include "game/global/audio_manager.h"
#include "game/global/global.h"

namespace game {

Level4Boss::Level4Boss() : BossArenaDirector("level_4_boss", MAP_KEY, SceneManager::Levels::Level5) {
    set_scene_file_path(SCENE_PATH);
    boss_scene = BossLevel4::SCENE_PATH;
    main_music = "audio/music/boss4_loop";
    victory_animation_delay = 1.0;
    player_spawn_point = find_marker("PlayerSpawnPoint");
    boss_landing_point = find_marker("BossLandingPoint");
    boss_left_limit_point = find_marker("BossLeftLimitPoint");
    boss_right_limit_point = find_marker("BossRightLimitPoint");
    bucket_sweep_left_point = find_marker("BucketSweepLeftPoint");
    bucket_sweep_right_point = find_marker("BucketSweepRightPoint");
    auto* overlay = create_child<engine::CanvasLayer>(OVERLAY_NAME);
    // One layer above the interface, so the outro covers the HUD too.
    overlay->set_layer(Game::GUI_LAYER + 1);
    cut_scene = overlay->add_child(std::make_unique<Level4CutScenes>());
}

Level4Boss::~Level4Boss() = default;

// Null when there is no boss or it is of another class, so callers check the result.
BossLevel4* Level4Boss::level_boss() const { return dynamic_cast<BossLevel4*>(boss()); }

engine::Signal<>* Level4Boss::boss_dead_signal() {
    BossLevel4* placed = level_boss();
    return placed ? &placed->boss_dead : nullptr;
}

BossLevel4* Level4Boss::place_boss() {
    // add_boss gets a point local to this node, so the marker's global position is converted; the
    // limits and floor below stay in global coordinates. With no landing marker the boss is made
    // at (0, 0).
    const engine::Vec2 landing = boss_landing_point ? to_local(boss_landing_point->global_position()) : engine::Vec2();
    auto* placed = dynamic_cast<BossLevel4*>(add_boss(landing));
    if (!placed) return nullptr;
    if (boss_left_limit_point) placed->arena_left_x = boss_left_limit_point->global_position().x;
    if (boss_right_limit_point) placed->arena_right_x = boss_right_limit_point->global_position().x;
    if (boss_landing_point) placed->arena_floor_y = boss_landing_point->global_position().y;
    placed->bucket_sweep_left_marker = bucket_sweep_left_point;
    placed->bucket_sweep_right_marker = bucket_sweep_right_point;
    // The machine stands behind the pit's scenery and the hero in front of everything.
    placed->set_z_index(BOSS_Z_INDEX);
    if (Player* player = hero()) player->set_z_index(Player::Z_INDEX_BOSS_BATTLE);
    return placed;
}

engine::Task Level4Boss::stage_fight() {
    co_await open_room();
    Global::get().set_input_locked(true);
    AudioManager::get().no_sound = true;
    co_await place_player();
    // place_boss sets this too, but only once it has a boss; here the hero gets his depth either
    // way.
    if (Player* player = hero()) player->set_z_index(Player::Z_INDEX_BOSS_BATTLE);
    take_room_camera();
    BossLevel4* placed = place_boss();
    co_await fade_in();
    // No letterbox: the intro plays straight after the fade-in.
    if (placed && boss_landing_point) co_await placed->play_intro(boss_landing_point->global_position());
    // The boss is asked for again after the intro, so the battle start does not rest on a pointer
    // taken before the waits.
    if (!(placed = level_boss())) co_return;
    Global::get().set_input_locked(false);
    set_side_walls(true);
    if (Player* player = hero()) player->state_machine->change_state(player->state_machine->mekk_idle_state);
    placed->start_battle();
    announce_battle_started();
}

}  // namespace game

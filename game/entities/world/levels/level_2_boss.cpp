/*
 * Stages the fight against the brute as one coroutine on top of the shared arena director. The
 * constructor looks up the map's markers and builds the outro on a layer above the GUI;
 * stage_fight then places hero and boss, plays the intro with input locked and starts the battle.
 * Two late hooks silence the beaten boss and prepare the stage card of level 3.
 */
#include "game/entities/world/levels/level_2_boss.h"

#include "engine/render/canvas_layer.h"
#include "game/entities/bosses/level_2/boss_level_2.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/scene_transition_screen.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/world/levels/level_2_cut_scenes.h"
#include "game/global/audio_manager.h"
#include "game/global/global.h"
#include "game/global/storage.h"

namespace game {

Level2Boss::Level2Boss() : BossArenaDirector("level_2_boss", MAP_KEY, SceneManager::Levels::Level3) {
    set_scene_file_path(SCENE_PATH);
    boss_scene = BossLevel2::SCENE_PATH;
    main_music = "audio/music/boss2_loop";
    player_spawn_point = find_marker("PlayerSpawnPoint");
    boss_landing_point = find_marker("BossLandingPoint");
    boss_left_limit_point = find_marker("BossLeftLimitPoint");
    boss_right_limit_point = find_marker("BossRightLimitPoint");
    auto* overlay = create_child<engine::CanvasLayer>(OVERLAY_NAME);
    overlay->set_layer(Game::GUI_LAYER + 1);
    // The overlay owns the outro; cut_scene merely points at it.
    auto* outro = overlay->add_child(std::make_unique<Level2CutScenes>());
    outro->set_name(CUT_SCENE_NAME);
    cut_scene = outro;
}

Level2Boss::~Level2Boss() = default;

BossLevel2* Level2Boss::level_boss() const { return dynamic_cast<BossLevel2*>(boss()); }

// Null until stage_fight has added the boss.
engine::Signal<>* Level2Boss::boss_dead_signal() {
    BossLevel2* placed = level_boss();
    return placed ? &placed->boss_dead : nullptr;
}

engine::Task Level2Boss::stage_fight() {
    co_await open_room();
    Global::get().set_input_locked(true);
    AudioManager::get().no_sound = true;
    co_await place_player();
    take_room_camera();
    const engine::Vec2 landing = boss_landing_point ? to_local(boss_landing_point->global_position()) : engine::Vec2();
    add_boss(landing, [this, landing](engine::Node2D& made) {
        // Hidden so that the fade-in does not show him before his leap.
        made.set_visible(false);
        auto* brute = dynamic_cast<BossLevel2*>(&made);
        if (!brute) return;
        if (boss_left_limit_point) brute->arena_left_x = to_local(boss_left_limit_point->global_position()).x;
        if (boss_right_limit_point) brute->arena_right_x = to_local(boss_right_limit_point->global_position()).x;
        brute->arena_floor_y = landing.y;
    });
    co_await fade_in();
    co_await start_cutscene();
    // Looked up only after the waits, because the boss may be gone when the coroutine resumes.
    BossLevel2* placed = level_boss();
    if (!placed) co_return;
    // From the killing hit on, a bomb still in flight cannot cost the hero his victory.
    placed->death_started.connect(this, [this] { shield_hero(); }, engine::CONNECT_ONE_SHOT);
    co_await placed->play_intro(landing);
    co_await end_cutscene();
    // Walls, input and the idle state come back before start_battle, so the hero can act from the
    // boss's first move.
    set_side_walls(true);
    Global::get().set_input_locked(false);
    if (Player* player = hero()) player->state_machine->change_state(player->state_machine->mekk_idle_state);
    if (!(placed = level_boss())) co_return;
    placed->start_battle();
    announce_battle_started();
}

void Level2Boss::after_win_pose() {
    if (BossLevel2* placed = level_boss()) placed->stop_knockout_sound();
}

void Level2Boss::before_next_level() {
    // The key must name the same level as the constructor's next level, or the wrong card's flag
    // is cleared.
    Storage::get().save(Storage::SaveSection::LEVEL,
                        SceneTransitionScreen::card_flag_key(static_cast<int>(SceneManager::Levels::Level3)), false);
}

}  // namespace game

/*
 * Directs the level-5 boss arena from the hero's arrival to the first blow. stage_fight is the
 * single line of control: it locks input, places hero and boss, fades in, walks the hero to his
 * mark, plays the boss's intro and the dialog, then unlocks input and starts the battle. The walk
 * is split in two: the coroutine raises moving_player_ and waits, while _physics_process moves the
 * hero and lowers the flag on arrival. The constructor collects the map's links, which place_boss
 * passes on to the boss.
 */
#include "game/entities/world/levels/level_5_boss.h"

#include <cmath>

#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animation_player.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_boss.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_lever.h"
#include "game/entities/bosses/level_5/grimshank/spike_girder.h"
#include "game/entities/bosses/level_5/grimshank/tavrok.h"
#include "game/entities/camera/camera_zone.h"
#include "game/entities/dialog_system/dialog_file_reader.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/world/rooms/room.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/storage.h"

namespace game {

Level5Boss::Level5Boss() : BossArenaDirector("level_5_boss", MAP_KEY, SceneManager::Levels::LevelFinal1) {
    set_scene_file_path(SCENE_PATH);
    boss_scene = GrimshankBoss::SCENE_PATH;
    main_music = "audio/music/final_battle";
    victory_animation_delay = 1.0;
    tavrok_scene = Tavrok::SCENE_PATH;
    player_spawn_point = find_marker("PlayerSpawnPoint");
    player_move_point = find_marker("PlayerMovePoint");
    boss_appear_point = find_marker("BossAppearPoint");
    // Names are tried as AppearPoint_1, AppearPoint_2 and so on, and the first missing number ends
    // the search. With points 1, 2 and 4 in the map only two are collected, so the numbering must
    // have no gaps.
    for (int i = 1; auto* point = dynamic_cast<engine::Node2D*>(find_child("AppearPoint_" + std::to_string(i))); ++i) {
        appear_points.push_back(point);
    }
    lever_point = find_marker("LeverPoint");
    lever = dynamic_cast<GrimshankLever*>(find_child("GrimshankLever"));
    girder = dynamic_cast<SpikeGirder*>(find_child("SpikeGirder"));
    tavrok_spawn_left = find_marker("TavrokSpawnLeft");
    tavrok_spawn_right = find_marker("TavrokSpawnRight");
    intro_dialog = DialogFileReader::load(INTRO_DIALOG);
}

Level5Boss::~Level5Boss() = default;

GrimshankBoss* Level5Boss::level_boss() const { return dynamic_cast<GrimshankBoss*>(boss()); }

engine::Signal<>* Level5Boss::boss_dead_signal() {
    GrimshankBoss* placed = level_boss();
    return placed ? &placed->boss_dead : nullptr;
}

engine::Task Level5Boss::stage_fight() {
    Global::get().set_input_locked(true);
    co_await open_room();
    // No hand-over may move the view in the arena: the walls go at once, the zone stops looking.
    set_side_walls(false, true);
    switch_off_camera_zone();
    AudioManager::get().no_sound = true;
    // Connected before place_player, because a spawn signal sent during that call would otherwise
    // be missed. One shot: only the next spawn is handled.
    EventBus::get().on_player_spawned.connect(
        this, [](Player* spawned) { spawned->set_z_index(Player::Z_INDEX_BOSS_BATTLE); }, engine::CONNECT_ONE_SHOT);
    co_await place_player();
    take_room_camera();
    place_boss();
    co_await fade_in();
    co_await start_cutscene();
    co_await move_player_to_target();
    GrimshankBoss* placed = level_boss();
    if (!placed) co_return;
    // Without an appear marker the boss plays his intro where he already stands.
    co_await placed->play_intro(boss_appear_point ? boss_appear_point->global_position() : placed->global_position());
    co_await start_dialog();
    co_await end_cutscene();
    set_side_walls(true);
    Global::get().set_input_locked(false);
    if (Player* player = hero()) player->state_machine->change_state(player->state_machine->mekk_idle_state);
    // Asked for again, since the intro, dialog and cutscene end were all waited for since the last
    // look.
    if (!(placed = level_boss())) co_return;
    placed->start_battle();
    announce_battle_started();
}

// Makes the boss and hands him the arena's links inside the callback given to add_boss. The result
// is null if the scene's root is not a GrimshankBoss.
GrimshankBoss* Level5Boss::place_boss() {
    const engine::Vec2 at = boss_appear_point ? to_local(boss_appear_point->global_position()) : engine::Vec2();
    auto* placed = dynamic_cast<GrimshankBoss*>(add_boss(at, [this](engine::Node2D& made) {
        // Hidden at first, because the fade-in and the hero's walk come before the boss's intro.
        made.set_visible(false);
        made.set_z_index(BOSS_Z_INDEX);
        auto* villain = dynamic_cast<GrimshankBoss*>(&made);
        if (!villain) return;
        villain->appear_points = appear_points;
        villain->lever_point = lever_point;
        villain->lever = lever;
        villain->girder = girder;
        villain->tavrok_scene = tavrok_scene;
        villain->tavrok_spawn_left = tavrok_spawn_left;
        villain->tavrok_spawn_right = tavrok_spawn_right;
    }));
    return placed;
}

void Level5Boss::switch_off_camera_zone() {
    CameraZone* zone = room ? room->camera_zone : nullptr;
    if (!zone) return;
    // The deferred call runs after this function has returned, and the zone may be freed by then;
    // a weak reference lets the call find that out.
    engine::WeakRef<CameraZone> watched = zone;
    call_deferred([watched] {
        if (CameraZone* target = watched.get()) target->set_monitoring(false);
    });
}

// Starts the walk and waits for step_walk_in to end it. Without a hero or a move point it returns
// at once and the staging goes on.
engine::Task Level5Boss::move_player_to_target() {
    Player* player = hero();
    if (!player || !player_move_point) co_return;
    if (player->animator) player->animator->play("mekk_walk");
    // The timer is cleared before the flag goes up, so that time from an earlier walk cannot count
    // towards the timeout.
    player_move_timer_ = 0.0;
    moving_player_ = true;
    while (moving_player_ && is_inside_tree()) co_await engine::next_physics_frame();
}

void Level5Boss::_physics_process(double delta_sec) {
    if (moving_player_) step_walk_in(delta_sec);
}

// One physics step of the walk. Each way of ending it clears moving_player_, which is what
// releases move_player_to_target.
void Level5Boss::step_walk_in(double delta_sec) {
    Player* player = hero();
    if (!player || !player_move_point) {
        moving_player_ = false;
        return;
    }
    player_move_timer_ += delta_sec;
    const float target_x = player_move_point->global_position().x;
    const float gap = target_x - player->global_position().x;
    // Arriving and timing out end alike, with the hero put exactly on the mark's x and his y kept.
    // With the default distance of 5 and the mark at 200, a hero at 196 is 4 away and is snapped
    // to 200; one stuck at 150 is moved there after 3 s.
    if (std::abs(gap) <= arrive_distance || player_move_timer_ >= PLAYER_MOVE_TIMEOUT) {
        moving_player_ = false;
        player->velocity.x = 0;
        player->set_global_position({target_x, player->global_position().y});
        if (player->animator) player->animator->play("mekk_idle");
        return;
    }
    player->flip(gap > 0);
    // The sign comes from the gap, so the mark may lie on either side of the hero.
    const double direction = gap > 0 ? 1.0 : -1.0;
    // A hero held in his locked state has no running speed of his own yet: he walks at his form's.
    const double speed = player->current_movement_speed > 0 ? player->current_movement_speed : player->config.mekk_movement_speed;
    player->velocity.x = static_cast<float>(
        player->my_move_toward(player->velocity.x, direction * speed, player->config.mekk_movement_acceleration * delta_sec));
    player->move_and_slide();
}

engine::Task Level5Boss::start_dialog() {
    Player* player = hero();
    // Comes before the early return, so the hero stops walking on the spot even when no dialog is
    // shown.
    if (player && player->animator) player->animator->play("mekk_idle");
    Storage& storage = Storage::get();
    if (storage.is_cutscene_seen(INTRO_DIALOG_SEEN_KEY) || !intro_dialog) co_return;
    const char* speaker = player && player->current_form == Player::Form::MEKK ? "mekk" : "tolvin";
    // "npc" is handed back as it stands: only the hero's lines change speaker.
    DialogResource shown = intro_dialog->with_speakers(speaker, "npc");
    EventBus& bus = EventBus::get();
    // Only a pointer is sent. The copy lives in this coroutine's frame, which stays alive through
    // the wait below.
    bus.show_dialog_with_portrait.emit(&shown);
    co_await engine::wait(bus.dialog_finished);
    // Marked after the dialog has finished, so one that was broken off is shown again next time.
    Storage::get().mark_cutscene_seen(INTRO_DIALOG_SEEN_KEY);
}

}  // namespace game

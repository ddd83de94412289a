/*
 * Runs the highway chase as one coroutine plus a physics step. The constructor finds rooms,
 * markers and skyline in the map and puts the road segments under one parent. stage_fight then
 * opens both rooms, drives the hero across, brings in the truck, starts the scroll and hands over
 * control. From start_scroll on, the physics step turns drift_speed_, which the truck's signal
 * changes, into a shift of hero, skyline and road. A hit may call the helicopter, and the truck's
 * death stops the scroll.
 */
#include "game/entities/world/levels/level_3_boss.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/render/animation_player.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/parallax_layer.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/virtual_camera_2d.h"
#include "game/entities/bosses/level_3/boss_level_3.h"
#include "game/entities/bosses/level_3/helicopter_rescue.h"
#include "game/entities/camera/camera_zone.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/scene_transition_screen.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/world/levels/base_level.h"
#include "game/entities/world/levels/level_3_cut_scenes.h"
#include "game/entities/world/rooms/room.h"
#include "game/entities/world/rooms/room_controller.h"
#include "game/global/achievement_manager.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/storage.h"

namespace game {

namespace {

// The map node that build_level_map puts first under the level.
constexpr const char* MAP_NODE = "Map";

// Null when the map has no such room or the node is of another type, which is why the room
// pointers are tested before use.
Room* room_named(RoomController& controller, const char* name) {
    return dynamic_cast<Room*>(controller.find_child(name, false));
}

// A game-time wait that stands still while the game is paused.
engine::Task pausable_wait(double seconds) { return engine::wait_seconds(seconds, false); }

}  // namespace

Level3Boss::Level3Boss() : BossArenaDirector("level_3_boss", MAP_KEY, SceneManager::Levels::Level4) {
    set_scene_file_path(SCENE_PATH);
    boss_scene = BossLevel3::SCENE_PATH;
    main_music = "audio/music/boss3_loop";
    helicopter_rescue_scene = HelicopterRescue::SCENE_PATH;
    // The win pose follows the truck's death at once.
    victory_animation_delay = 0;
    start_room = room_named(*room_controller, START_ROOM);
    arena_room = room_named(*room_controller, ARENA_ROOM);
    // The skeleton's room is the one the fight runs in.
    room = arena_room;
    player_spawn_point = find_marker("PlayerSpawnPoint");
    boss_spawn_point = find_marker("BossSpawnPoint");
    // Optional: without it the hero drives to the arena's middle.
    cutscene_drive_target = dynamic_cast<engine::Node2D*>(find_child("CutsceneDriveTarget"));
    background_parallax = dynamic_cast<engine::ParallaxLayer*>(find_child(SKYLINE_PARALLAX));
    // Must follow the lookup of arena_room, whose left edge becomes the origin of the segments.
    gather_scroll_segments();
    auto* overlay = create_child<engine::CanvasLayer>(OVERLAY_NAME);
    overlay->set_layer(Game::GUI_LAYER + 1);
    auto* outro = overlay->add_child(std::make_unique<Level3CutScenes>());
    outro->set_name(CUT_SCENE_NAME);
    cut_scene = outro;
}

Level3Boss::~Level3Boss() = default;

void Level3Boss::gather_scroll_segments() {
    auto* map = dynamic_cast<engine::Node2D*>(get_node_or_null(MAP_NODE));
    if (!map) return;
    // Collected first and moved later, because reparenting changes the child list this loop walks.
    std::vector<engine::Node2D*> segments;
    for (engine::Node* child : map->get_children()) {
        auto* layer = dynamic_cast<engine::Node2D*>(child);
        if (layer && layer->name().starts_with(SEGMENT_PREFIX)) segments.push_back(layer);
    }
    // With no segments scroll_rooms stays null, and the physics step skips the road.
    if (segments.empty()) return;
    // The segments' parent stands at the arena's left edge, where the road's wrap is counted from.
    scroll_rooms = map->create_child<engine::Node2D>(SCROLL_ROOMS);
    // A room's position is its centre: a centre at x 384 and a width of 256 put the left edge at
    // 256.
    const engine::real_t left = arena_room ? arena_room->position().x - arena_room->size().x / 2 : 0;
    scroll_rooms->set_position({left, 0});
    for (engine::Node2D* segment : segments) {
        const engine::Vec2 at = segment->position();
        segment->reparent(scroll_rooms);
        // Taking off the new parent's position keeps the segment where it was on the map: with the
        // parent at 256, a segment at 512 gets the local x 256.
        segment->set_position(at - scroll_rooms->position());
    }
}

BossLevel3* Level3Boss::level_boss() const { return dynamic_cast<BossLevel3*>(boss()); }

engine::Signal<>* Level3Boss::boss_dead_signal() {
    BossLevel3* placed = level_boss();
    return placed ? &placed->boss_dead : nullptr;
}

// Half a body is added because the hero's position is his middle: a wall at 256 and a body 20 wide
// would give 266. Without an arena room the wall counts as 0.
double Level3Boss::drift_left_limit() const {
    const double wall = arena_room ? arena_room->global_position().x - arena_room->size().x / 2 : 0;
    return wall + Player::MEKK_BODY_SIZE.x / 2;
}

void Level3Boss::_ready() {
    BossArenaDirector::_ready();
    EventBus::get().on_player_take_damage.connect(this, &Level3Boss::on_player_take_damage);
}

void Level3Boss::_exit_tree() {
    // The bus is global, so the level takes itself off before it leaves the tree and gets no more
    // hits reported.
    EventBus::get().on_player_take_damage.disconnect_owner(this);
    BossArenaDirector::_exit_tree();
}

engine::Task Level3Boss::open_rooms() {
    // Set before the camera handlers below are connected, since they relock input only while this
    // flag is true.
    intro_running_ = true;
    Global::get().set_input_locked(true);
    for (Room* chase_room : {start_room, arena_room}) {
        if (!chase_room) continue;
        chase_room->set_stream_active(true);
        // The director hands the view from room to room itself: a zone that took it when the
        // hero drives across would push him, follow him and free the input lock mid-intro.
        if (CameraZone* zone = chase_room->camera_zone) {
            // The weak reference lets the deferred call skip a zone that was freed in the
            // meantime.
            engine::WeakRef<CameraZone> switched = zone;
            call_deferred([switched] {
                if (CameraZone* off = switched.get()) off->set_monitoring(false);
            });
            // A zone frees the input lock when the view has glided into its camera; the intro
            // keeps it until the fight starts.
            if (zone->zone_camera) {
                zone->zone_camera->tween_completed.connect(this, [this] {
                    if (intro_running_) Global::get().set_input_locked(true);
                });
            }
        }
    }
    // The walls stay open during the intro so that the hero can drive from the start room into the
    // arena.
    set_arena_walls(false);
    co_await engine::next_frame();
    AudioManager::get().no_sound = true;
}

void Level3Boss::activate_room_camera(Room* target, bool follow_hero) {
    if (!target) return;
    // The limits go first, so that the camera takes the view with the target room's bounds already
    // in place.
    target->set_camera_limits();
    take_room_camera(target, follow_hero);
}

void Level3Boss::set_arena_walls(bool enabled) {
    if (!arena_room) return;
    arena_room->left_bound_enabled = enabled;
    arena_room->right_bound_enabled = enabled;
    arena_room->set_bounds();
}

engine::Task Level3Boss::stage_fight() {
    co_await open_rooms();
    if (player_spawn_point) {
        // Only the height changes, to the road's level, and it must change before place_player
        // puts the hero there.
        player_spawn_point->set_global_position({player_spawn_point->global_position().x, static_cast<float>(arena_floor_y)});
    }
    co_await place_player();
    Player* player = hero();
    if (!player) co_return;
    player->set_z_index(Player::Z_INDEX_BOSS_BATTLE);
    player->velocity = {};
    // Two physics steps give the body time to touch the road, so that is_on_floor means something;
    // if he still hangs in the air, he is set down by hand.
    co_await engine::next_physics_frame();
    co_await engine::next_physics_frame();
    if ((player = hero()) && !player->is_on_floor()) {
        player->set_global_position({player->global_position().x, static_cast<float>(arena_floor_y)});
        player->velocity = {};
    }
    activate_room_camera(start_room, true);
    co_await fade_in();
    co_await start_cutscene();
    co_await drive_in();
    BossLevel3* truck = place_truck();
    if (truck && boss_spawn_point) {
        co_await truck->play_intro(boss_spawn_point->global_position(), static_cast<float>(boss_intro_spawn_offset_x));
    }
    co_await pausable_wait(scroll_start_delay);
    // The road already moves while the bars are still up and input is locked, so the hero is
    // carried along before he can steer.
    start_scroll();
    co_await end_cutscene();
    remove_start_room();
    set_arena_walls(true);
    // Cleared before input is freed; otherwise a camera glide that ends later would lock input
    // again in the middle of the fight.
    intro_running_ = false;
    Global::get().set_input_locked(false);
    if ((player = hero())) player->state_machine->change_state(player->state_machine->mekk_idle_state);
    // Fetched again, because the truck may have gone during the waits above.
    if (!(truck = level_boss())) co_return;
    truck->start_battle();
    announce_battle_started();
    // Uses the same flag as the damage handler, so the debug call also uses up the one visit.
    if (debug_helicopter_rescue_on_start && !helicopter_called_) {
        helicopter_called_ = true;
        spawn_helicopter();
    }
}

engine::Task Level3Boss::drive_in() {
    Player* player = hero();
    if (!player) co_return;
    // The fallbacks agree on a plain map: 1.5 * 256 = 384, and an arena whose left edge is at 256
    // gives 256 + 128 = 384.
    double target_x = 1.5 * room_width;
    if (cutscene_drive_target) {
        target_x = cutscene_drive_target->global_position().x;
    } else if (arena_room) {
        target_x = arena_room->global_position().x - arena_room->size().x / 2 + room_width / 2;
    }
    player->flip(true);
    if (player->animator) player->animator->play("mekk_walk");
    // The tween outlives this call's local pointer, so it holds the hero weakly and does nothing
    // once he is gone.
    engine::WeakRef<Player> driven = player;
    auto tween = create_tween();
    tween->tween_method<float>(
        [driven](const float& x) {
            // Only x is driven; y is read afresh at each step, so the tween does not undo a change
            // of height.
            if (Player* hero = driven.get()) hero->set_global_position({x, hero->global_position().y});
        },
        player->global_position().x, static_cast<float>(target_x), intro_drive_duration, this);
    co_await engine::wait(tween->finished);
    // The view now stands still on the arena instead of following the hero.
    activate_room_camera(arena_room, false);
    if ((player = hero())) {
        player->velocity = {};
        if (player->animator) player->animator->play("mekk_idle");
    }
    co_await pausable_wait(DRIVE_SETTLE_SEC);
}

BossLevel3* Level3Boss::place_truck() {
    // add_boss takes a place in the level's own space, while arena_left_x below is a global x.
    const engine::Vec2 at = boss_spawn_point ? to_local(boss_spawn_point->global_position()) : engine::Vec2();
    auto* truck = dynamic_cast<BossLevel3*>(add_boss(at, [this](engine::Node2D& made) {
        made.set_visible(false);
        auto* placed = dynamic_cast<BossLevel3*>(&made);
        if (!placed) return;
        if (boss_spawn_point) placed->arena_left_x = boss_spawn_point->global_position().x;
        // The truck starts from the same speed that start_scroll gives the road, so both agree
        // until the truck announces another one.
        placed->ground_scroll_speed = player_drift_speed;
    }));
    if (!truck) return nullptr;
    truck->set_z_index(BOSS_Z_INDEX);
    // The announced speed replaces the old one outright. The multiplier is just stored for its
    // getter; the physics step does not multiply by it.
    truck->scroll_speed_changed.connect(this, [this](float speed) { drift_speed_ = speed; });
    truck->scroll_enrage_multiplier_changed.connect(this, [this](float multiplier) { enrage_multiplier_ = multiplier; });
    // From the killing hit on, a bomb still rolling cannot cost the hero his victory.
    truck->death_started.connect(this, [this] { shield_hero(); }, engine::CONNECT_ONE_SHOT);
    truck->boss_dead.connect(this, [this] { on_truck_dead(); }, engine::CONNECT_ONE_SHOT);
    return truck;
}

// Copies the tunables, so changing a factor during the fight has no effect. It also overwrites any
// speed the truck announced during its intro.
void Level3Boss::start_scroll() {
    scroll_running_ = true;
    background_factor_ = parallax_scroll_factor;
    segment_factor_ = scroll_rooms_scroll_factor;
    enrage_multiplier_ = 1.0;
    drift_speed_ = player_drift_speed;
}

void Level3Boss::remove_start_room() {
    Room* removed = start_room;
    if (!removed) return;
    // The view moves to the arena first, so that it does not hang on a camera about to be freed.
    activate_room_camera(arena_room, false);
    if (auto* controller = dynamic_cast<RoomController*>(removed->get_parent())) {
        controller->unregister_room(removed, arena_room);
    }
    // Cleared at once, since queue_free deletes the room later and the pointer would then dangle.
    start_room = nullptr;
    removed->queue_free();
}

void Level3Boss::on_truck_dead() {
    // The flag alone halts the road; the zero is for readers of drift_speed().
    scroll_running_ = false;
    drift_speed_ = 0;
    // A helicopter still on its visit leaves without handing over its medkit.
    if (auto* rescue = dynamic_cast<HelicopterRescue*>(helicopter_.get())) rescue->dismiss();
}

void Level3Boss::_physics_process(double delta_sec) {
    Player* player = hero();
    if (!scroll_running_ || !player || drift_speed_ <= 0) return;
    // At 28 a second and 60 steps a second the road moves about 0.47 per step.
    const double road = drift_speed_ * delta_sec;
    // The hero is carried by position, so the road alone must not put him into the wall.
    const engine::Vec2 at = player->global_position();
    // With the limit at 266 and a step of 0.5, a hero at 300 goes to 299.5 and one at 266.2 stops
    // at 266. One already at 260 stays there, as the inner min keeps the road from pushing him
    // right.
    const double carried = std::max(at.x - road * segment_factor_, std::min<double>(at.x, drift_left_limit()));
    player->set_global_position({static_cast<float>(carried), at.y});
    if (background_parallax) {
        const double repeat = background_parallax->motion_mirroring.x;
        double offset = background_parallax->motion_offset.x - road * background_factor_;
        // A layer without mirroring has nothing to wrap, so its offset just keeps falling.
        if (repeat > 0) {
            offset = std::fmod(offset, repeat);
            // fmod keeps the sign, so with a repeat of 256 an offset of -0.5 becomes 255.5. A tiny
            // negative value can round up to the full repeat, which the next line turns into 0.
            if (offset < 0) offset += repeat;
            if (offset >= repeat) offset = 0;
        }
        background_parallax->motion_offset.x = static_cast<float>(offset);
    }
    if (scroll_rooms && room_width > 0) scroll_segments(*scroll_rooms, road * segment_factor_, room_width);
}

void Level3Boss::scroll_segments(engine::Node& parent, double distance, double width) {
    const int count = parent.get_child_count();
    // All segments move before any wraps, so that the rightmost place is measured after the shift.
    for (int i = 0; i < count; ++i) {
        if (auto* segment = dynamic_cast<engine::Node2D*>(parent.child_at(static_cast<size_t>(i)))) {
            segment->set_position({static_cast<float>(segment->position().x - distance), segment->position().y});
        }
    }
    for (int i = 0; i < count; ++i) {
        auto* segment = dynamic_cast<engine::Node2D*>(parent.child_at(static_cast<size_t>(i)));
        // With a width of 256 and a distance of 1, segments at -256, 0 and 256 move to -257, -1
        // and 255; the first then jumps to 255 + 256 = 511. One at exactly -256 stays.
        if (!segment || segment->position().x >= -width) continue;
        // Searched anew for each wrap, so if two segments pass the edge in one step, the second
        // lands behind the first.
        double rightmost = -std::numeric_limits<double>::infinity();
        for (int j = 0; j < count; ++j) {
            if (auto* other = dynamic_cast<engine::Node2D*>(parent.child_at(static_cast<size_t>(j)))) {
                rightmost = std::max<double>(rightmost, other->position().x);
            }
        }
        segment->set_position({static_cast<float>(rightmost + width), segment->position().y});
    }
}

void Level3Boss::on_player_take_damage(int amount, const std::string&) {
    if (helicopter_called_ || !scroll_running_) return;
    BossLevel3* truck = level_boss();
    if (!truck || truck->is_dead) return;
    const PlayerData* data = Global::get().player_data.get();
    if (!data) return;
    // The subtraction counts on the signal coming before the health is lowered. With 6 as the
    // maximum and a fraction of 0.5, a hit of 1 at 4 health leaves 3 and calls the helicopter; a
    // hit that leaves 0 does not.
    const double after = data->current_health - amount;
    const double threshold = data->max_health * helicopter_rescue_hp_fraction;
    if (after <= 0 || after > threshold) return;
    // Set here and not in the deferred call, so that a second hit in between cannot order another
    // helicopter.
    helicopter_called_ = true;
    // After the hero has handled the hit that called it.
    call_deferred([this] { spawn_helicopter(); });
}

void Level3Boss::spawn_helicopter() {
    if (helicopter_rescue_scene.empty()) return;
    auto made = engine::SceneRegistry::instance().instantiate(helicopter_rescue_scene);
    // The cast is tested while `made` still owns the node, so a scene of the wrong type is freed
    // on return.
    auto* helicopter = dynamic_cast<engine::Node2D*>(made.get());
    if (!helicopter) {
        engine::warning("boss level '{}': the helicopter scene '{}' is not registered", name(), helicopter_rescue_scene);
        return;
    }
    // Ownership passes from one smart pointer to another of the narrower type, and from there to
    // the tree.
    made.release();
    add_child(std::unique_ptr<engine::Node2D>(helicopter));
    // Held weakly, because the helicopter leaves by itself and may be gone when the truck dies.
    helicopter_ = helicopter;
    // It flies in, offers its medkit and leaves by itself.
    if (auto* rescue = dynamic_cast<HelicopterRescue*>(helicopter)) rescue->activate();
    // Reached only once a helicopter is really in the level, so a failed call does not count.
    AchievementManager::get().notify_boss3_helicopter();
}

void Level3Boss::before_next_level() {
    // Clears the card flag of level 4, the level the constructor names as next; the two must
    // change together.
    Storage::get().save(Storage::SaveSection::LEVEL,
                        SceneTransitionScreen::card_flag_key(static_cast<int>(SceneManager::Levels::Level4)), false);
}

}  // namespace game

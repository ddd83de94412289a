/*
 * Runs the encounter as one coroutine, run_encounter, alongside a physics tick that does the
 * per-frame work. The two meet in walk_running_: the coroutine raises it and waits, and the tick
 * walks the hero and lowers it. started_ and finished_ gate everything, so the tick acts only
 * between the first entry and the boss's death. Signals from the transformers and the boss update
 * the standing flags and finished_, and refresh_electric derives the grid from those flags. The
 * links must be filled before _ready, which reads them and connects the signals.
 */
#include "game/entities/bosses/level_5/arcwright/arcwright_room_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animation_player.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"
#include "game/entities/bosses/level_5/arcwright/electrified_wires.h"
#include "game/entities/bosses/level_5/arcwright/transformator.h"
#include "game/entities/bosses/level_5/arcwright/wire_spark.h"
#include "game/entities/camera/camera_zone.h"
#include "game/entities/dialog_system/dialog_file_reader.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/world/rooms/room.h"
#include "game/global/analytics.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"

namespace game {

namespace {

bool armoured(const Player& hero) { return hero.current_form == Player::Form::MEKK; }

// Picks the animation by the hero's current form, so it has to be called again after a form
// change; a hero without an animator is left as he is.
void play_form_animation(Player& hero, const char* plain, const char* armour) {
    if (hero.animator) hero.animator->play(armoured(hero) ? armour : plain);
}

}  // namespace

ArcwrightRoomController::ArcwrightRoomController() : engine::Node2D("ArcwrightRoomController") {
    set_scene_file_path(SCENE_PATH);
}

ArcwrightRoomController::~ArcwrightRoomController() = default;

Player* ArcwrightRoomController::hero() const { return ServiceLocator::player_instance(); }

void ArcwrightRoomController::_ready() {
    if (!room) room = dynamic_cast<Room*>(get_parent());
    Storage* storage = Storage::instance();
    // A saved win sets both flags and returns before a signal is connected, so neither the
    // triggers nor the physics tick can start anything. power_on_ is still false here, so
    // refresh_electric switches the whole grid off.
    if (storage && storage->load(Storage::SaveSection::NPC, ARCWRIGHT_DEFEATED_KEY, false).as_bool()) {
        started_ = true;
        finished_ = true;
        if (boss) {
            boss->set_visible(false);
            // Hidden is not gone: a body left in place would still take the hero's shots.
            boss->queue_free();
            boss = nullptr;
        }
        for (Transformator* transformer : {transformator_left, transformator_right}) {
            if (transformer) transformer->set_destroyed_silently();
        }
        refresh_electric();
        if (room) room->set_side_walls(false);
        clear_room_music();
        return;
    }
    if (trigger_area_left) {
        trigger_area_left->body_entered.connect(this, [this](engine::Node2D* body) { on_entered(body, true); });
    }
    if (trigger_area_right) {
        trigger_area_right->body_entered.connect(this, [this](engine::Node2D* body) { on_entered(body, false); });
    }
    if (boss) boss->boss_dead.connect(this, &ArcwrightRoomController::on_boss_dead, engine::CONNECT_ONE_SHOT);
    // A transformer that was never placed counts as already down, so the fall of the other one is
    // enough to reach on_generators_down.
    left_standing_ = transformator_left != nullptr;
    right_standing_ = transformator_right != nullptr;
    if (transformator_left) transformator_left->destroyed.connect(this, [this](Transformator*) { on_transformer_down(true); });
    if (transformator_right) {
        transformator_right->destroyed.connect(this, [this](Transformator*) { on_transformer_down(false); });
    }
    refresh_electric();
}

void ArcwrightRoomController::on_entered(engine::Node2D* body, bool from_left) {
    // started_ is raised before the coroutine runs and is not lowered again, so the second trigger
    // or a repeated entry during the long intro cannot start a second encounter.
    if (started_ || !body || !body->is_in_group(GameNames::GROUP_PLAYER)) return;
    started_ = true;
    run_task(run_encounter(from_left));
}

// Without a hero the heal, the lock and the walk are skipped and the boss's part still plays. The
// hero is kept in a weak reference and fetched again after the waits, because he may be freed
// while the coroutine is suspended.
engine::Task ArcwrightRoomController::run_encounter(bool from_left) {
    walk_target_ = from_left ? player_target_left : player_target_right;
    if (boss) boss->set_appear_side(!from_left);
    if (room) room->set_side_walls(true);
    if (room) room->boss_fight_active = true;

    Player* player = hero();
    hero_ = player;
    if (player) {
        if (Global* global = Global::instance(); global && global->player_data) {
            player->take_heal(global->player_data->max_health);
        }
        Global::get().set_input_locked(true);
        lock_hero(*player);
        co_await engine::wait_seconds(settle_delay, true);
        // Armour comes before the walk, since walk_step accelerates with the armoured form's
        // value.
        if ((player = hero_.get())) co_await force_armour(*player);
        if ((player = hero_.get()) && walk_target_.get()) {
            play_form_animation(*player, "walk", "mekk_walk");
            // The timer is reset before the flag goes up, so the timeout counts from this walk.
            // The loop below then waits until the physics tick lowers the flag, or until this node
            // leaves the tree.
            walk_timer_ = 0.0;
            walk_running_ = true;
            while (walk_running_ && is_inside_tree()) co_await engine::next_physics_frame();
        }
    }
    if (boss) co_await boss->play_intro_to_floor();
    co_await play_intro_dialog();
    if (boss) co_await boss->jump_to_wire();

    Global::get().set_input_locked(false);
    // Changing to an idle state is what takes the hero out of the locked state; a hero who died
    // during the intro keeps his own state.
    if ((player = hero_.get()) && !player->is_dead) {
        PlayerStateMachine& machine = *player->state_machine;
        machine.change_state(armoured(*player) ? machine.mekk_idle_state : machine.tolvin_idle_state);
    }
    if (boss) {
        boss->start_battle();
        EventBus::get().on_boss_battle_started.emit();
    }
    // Power is raised only now, so the wires stay dead throughout the intro. The flag must be set
    // before refresh_electric, which reads it.
    power_on_ = true;
    for (Transformator* transformer : {transformator_left, transformator_right}) {
        if (transformer) transformer->set_powered(true);
    }
    refresh_electric();
    // A pair already down (or never placed) must still take the shield away, or the fight
    // could not be won.
    if (!left_standing_ && !right_standing_ && boss) boss->on_generators_down();
    fight_started.emit();
}

void ArcwrightRoomController::lock_hero(Player& hero) {
    hero.state_machine->change_state(hero.state_machine->locked_state);
    play_form_animation(hero, "idle", "mekk_idle");
}

// Does nothing for a hero already in armour. The change runs as a state of its own and so replaces
// the locked state, which is why he is locked again afterwards, even when change_state returns
// null.
engine::Task ArcwrightRoomController::force_armour(Player& hero) {
    if (armoured(hero)) co_return;
    // The reference parameter may dangle after a wait, so the weak copy taken here is what gets
    // checked before the hero is touched again.
    engine::WeakRef<Player> kept = &hero;
    PlayerStateMachine& machine = *hero.state_machine;
    if (PlayerBaseState* change = machine.change_state(machine.tolvin_to_mekk_state)) {
        co_await engine::wait(change->change_state_done);
        co_await engine::next_physics_frame();
    }
    if (Player* still = kept.get()) lock_hero(*still);
}

// Each early return leaves the talk unmarked, so a dialog that could not be shown is tried again
// at the next encounter. Without storage there is no talk at all.
engine::Task ArcwrightRoomController::play_intro_dialog() {
    Storage* storage = Storage::instance();
    if (!storage || storage->is_cutscene_seen(ARCWRIGHT_INTRO_SEEN_KEY)) co_return;
    std::optional<DialogResource> dialog = DialogFileReader::load(INTRO_DIALOG);
    if (!dialog) {
        engine::warning("'{}': the dialog '{}' does not load; the fight goes on without its talk", name(),
                        INTRO_DIALOG);
        co_return;
    }
    if (!ServiceLocator::dialog_system_instance()) {
        engine::warning("'{}': no dialog system in the scene; the fight goes on without its talk", name());
        co_return;
    }
    const Player* player = hero_.get();
    const std::string speaker = !player || armoured(*player) ? "mekk" : "tolvin";
    // The copy is shown; the loaded text stays as written.
    DialogResource shown = dialog->with_speakers(speaker, "npc");
    EventBus& bus = EventBus::get();
    // Listeners receive a pointer to a local. It stays valid because the coroutine frame, and
    // shown with it, lives on through the wait for dialog_finished.
    bus.show_dialog_with_portrait.emit(&shown);
    co_await engine::wait(bus.dialog_finished);
    if ((storage = Storage::instance())) storage->mark_cutscene_seen(ARCWRIGHT_INTRO_SEEN_KEY);
}

void ArcwrightRoomController::_physics_process(double delta_sec) {
    if (!started_ || finished_) return;
    keep_hero_inside();
    Player* player = hero_.get();
    if (walk_running_) {
        if (player && !player->is_dead) {
            walk_step(*player, delta_sec);
        } else {
            // A dead or freed hero ends the walk here; otherwise run_encounter would wait on the
            // flag without end.
            walk_running_ = false;
        }
    }
}

// Does one physics frame of the walk, moving the hero directly while his state machine is locked.
// The walk ends within arrive_distance or after PLAYER_MOVE_TIMEOUT seconds, so an obstacle cannot
// hold up the encounter.
void ArcwrightRoomController::walk_step(Player& hero, double delta_sec) {
    const engine::Node2D* target = walk_target_.get();
    if (!target) {
        walk_running_ = false;
        return;
    }
    walk_timer_ += delta_sec;
    const float dx = target->global_position().x - hero.global_position().x;
    if (std::abs(dx) <= arrive_distance || walk_timer_ >= PLAYER_MOVE_TIMEOUT) {
        stop_walk(hero);
        return;
    }
    const float direction = dx > 0 ? 1.0f : -1.0f;
    hero.flip(direction > 0);
    // Speed approaches the target by at most acceleration times delta per frame, so he gathers
    // pace instead of starting at full speed.
    hero.velocity.x = static_cast<float>(hero.my_move_toward(hero.velocity.x, direction * hero.current_movement_speed,
                                                             hero.config.mekk_movement_acceleration * delta_sec));
    hero.move_and_slide();
}

// Snaps the hero's x to the mark and keeps his y. With a mark at x 200 and the hero at 195, the
// gap of 5 is within the default 8 and is closed here; after a timeout the jump can be longer.
void ArcwrightRoomController::stop_walk(Player& hero) {
    walk_running_ = false;
    hero.velocity.x = 0;
    if (const engine::Node2D* target = walk_target_.get()) {
        hero.set_global_position({target->global_position().x, hero.global_position().y});
    }
    play_form_animation(hero, "idle", "mekk_idle");
}

void ArcwrightRoomController::keep_hero_inside() {
    if (room) {
        // Side walls found disabled are closed again on every tick. This stops once finished_ is
        // set, which lets on_boss_dead open the room for good.
        const bool open = (room->left_bound && room->left_bound->disabled()) ||
                          (room->right_bound && room->right_bound->disabled());
        if (open) room->set_side_walls(true);
    }
    Player* player = hero();
    // Skipped during the scripted walk, because putting the hero back zeroes the velocity that
    // walk_step builds up.
    if (!player || player->is_dead || walk_running_ || !room) return;
    if (room->contains_world_point(player->global_position())) {
        escape_reported_ = false;
        return;
    }
    // Escape is judged by the room's rectangle, but the return point comes from the camera zone's.
    // Without a rectangular zone the hero is left where he is.
    const engine::CollisionShape2D* zone = room->camera_zone ? room->camera_zone->zone_collision : nullptr;
    if (!zone || zone->shape().type() != engine::ShapeType::RECTANGLE) return;
    const engine::Vec2 half = zone->shape().size() / 2;
    const engine::Vec2 local = zone->to_local(player->global_position());
    // A 320 by 180 zone has half sizes 160 and 90, so local x is held within 136 and y within 66
    // of the centre: a hero at local x 170 returns to 136. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp forbids. With a half size of 20 the
    // bounds would be 4 and -4, and both become 4.
    const engine::Vec2 inside{std::clamp(local.x, -half.x + ESCAPE_INSET, std::max(half.x - ESCAPE_INSET, -half.x + ESCAPE_INSET)),
                              std::clamp(local.y, -half.y + ESCAPE_INSET, std::max(half.y - ESCAPE_INSET, -half.y + ESCAPE_INSET))};
    player->velocity.x = 0;
    player->set_global_position(zone->to_global(inside));
    if (escape_reported_) return;
    // Stays set until a tick finds the hero inside again, so an escape lasting several frames is
    // tracked as one event.
    escape_reported_ = true;
    if (Analytics* analytics = Analytics::instance()) {
        const engine::Vec2 at = player->global_position();
        analytics->track(ESCAPE_EVENT, engine::Dictionary{{"x", static_cast<int64_t>(std::lround(at.x))},
                                                          {"y", static_cast<int64_t>(std::lround(at.y))}});
    }
}

// Both flags down drop the boss's shield at once. run_encounter repeats the same test after
// starting the battle, which covers transformers lost before then.
void ArcwrightRoomController::on_transformer_down(bool left) {
    (left ? left_standing_ : right_standing_) = false;
    refresh_electric();
    if (!left_standing_ && !right_standing_ && boss) boss->on_generators_down();
}

// Works out the grid afresh from power_on_ and the two standing flags, so it can be called after
// any change to them. With power on and only the left transformer down, the left cable goes dead
// while the right cable, both wires and the live zone stay on.
void ArcwrightRoomController::refresh_electric() {
    const bool any_standing = left_standing_ || right_standing_;
    const auto set = [](auto* element, bool on) {
        if (element) element->set_active(on);
    };
    set(left_cable_spark, power_on_ && left_standing_);
    set(right_cable_spark, power_on_ && right_standing_);
    set(top_wire_spark, power_on_ && any_standing);
    set(bottom_wire_spark, power_on_ && any_standing);
    set(electrified_zone, power_on_ && any_standing);
}

void ArcwrightRoomController::on_boss_dead() {
    if (finished_) return;
    // Set before the walls open: it stops the physics tick, whose keep_hero_inside would otherwise
    // close them again on the next frame.
    finished_ = true;
    // Releases run_encounter if it is still waiting for the walk, since the stopped tick can no
    // longer do so.
    walk_running_ = false;
    EventBus::get().on_boss_battle_ended.emit();
    if (room) room->boss_fight_active = false;
    if (Storage* storage = Storage::instance()) {
        storage->save(Storage::SaveSection::NPC, ARCWRIGHT_DEFEATED_KEY, true, true);
    }
    if (room) room->set_side_walls(false);
    clear_room_music();
}

// Empties the room's own track and then announces the room as active again, so listeners react to
// it without that track. The empty check avoids a needless announcement when there is no track to
// remove.
void ArcwrightRoomController::clear_room_music() {
    if (!room || room->room_music.empty()) return;
    room->room_music.clear();
    EventBus::get().room_on_active_room_changed.emit(room);
}

}  // namespace game

/*
 * Assembles the hero's node tree and holds the body, water, health, input and debug logic that his
 * states share. The constructor builds all nodes, and _ready() then connects the events, starts
 * the controllers and at last the state machine. In each step input and movement go to the current
 * state first, and timers and gravity follow. The states steer by the shared fields kept here,
 * such as current_gravity, current_form and is_can_flip, while damage, death and the win pose act
 * by changing the state. Health and coins live in the global player record, which may be absent.
 */
#include "game/entities/player/player.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/core/tween.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/math/math_funcs.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/platform/os/os.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/animation.h"
#include "engine/render/animation_player.h"
#include "engine/render/assets.h"
#include "engine/render/canvas_layer.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/label.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/player_energy_controller.h"
#include "game/entities/player/player_sound_controller.h"
#include "game/entities/player/player_weapon_controller.h"
#include "game/entities/player/speech_bubble.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_jump_state.h"
#include "game/entities/player/state_machine/player_move_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/locked_state.h"
#include "game/entities/player/state_machine/states/mekk/mekk_crouch.h"
#include "game/entities/player/state_machine/states/mekk/mekk_dead.h"
#include "game/entities/player/state_machine/states/mekk/mekk_fall.h"
#include "game/entities/player/state_machine/states/mekk/mekk_fly.h"
#include "game/entities/player/state_machine/states/mekk/mekk_idle.h"
#include "game/entities/player/state_machine/states/mekk/mekk_jump.h"
#include "game/entities/player/state_machine/states/mekk/mekk_landing.h"
#include "game/entities/player/state_machine/states/mekk/mekk_phone_call.h"
#include "game/entities/player/state_machine/states/mekk/mekk_sprint.h"
#include "game/entities/player/state_machine/states/mekk/mekk_take_damage.h"
#include "game/entities/player/state_machine/states/mekk/mekk_to_tolvin.h"
#include "game/entities/player/state_machine/states/mekk/mekk_turn.h"
#include "game/entities/player/state_machine/states/mekk/mekk_walk.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_crouch.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_crouch_walk.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_dead.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_edge.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_fall.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_idle.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_jump.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_jump_from_swiming.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_landing.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_phone_call.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_rope_climbing.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_swiming.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_swiming_idle.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_take_damage.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_to_mekk.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_walk.h"
#include "game/entities/player/weapons/hero_weapon_table.h"
#include "game/entities/world/environment/water/water_2.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/input_manager.h"
#include "game/global/object_tag.h"
#include "game/global/pool_manager.h"
#include "game/global/poolable.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"
#include "game/global/storage.h"

namespace game {

namespace {

// Pickup kinds (their integers are part of the save format): coins, health packs, then three
// parts of each upgrade from BOMB on, in upgrade order.
constexpr int PICKUP_COIN_BAG = 0;
constexpr int PICKUP_COIN = 1;
constexpr int PICKUP_SMALL_HEALTH_PACK = 2;
constexpr int PICKUP_BIG_HEALTH_PACK = 3;
constexpr int PICKUP_FIRST_UPGRADE_PART = 4;
// Eight upgrades of three parts: 4 + 8 * 3 - 1 = 27.
constexpr int PICKUP_LAST_UPGRADE_PART = 27;
constexpr int PARTS_PER_UPGRADE = 3;

// The record's whole-number health after adding `amount` (cut toward zero).
int add_whole(int value, double amount) { return static_cast<int>(std::trunc(static_cast<double>(value) + amount)); }

// May be null when no player record is loaded, so each caller checks it before use.
PlayerData* record() { return Global::get().player_data.get(); }

// Only the sign of direction.x matters, so a weak and a strong sideways hit push at the same
// angle. Direction (0.2, 0) with up weight 1 and force 100 becomes (1, -1), then about (70.7,
// -70.7). A hit with x = 0 throws him straight up.
engine::Vec2 knockback(engine::Vec2 direction, double up_weight, double force) {
    const float side = direction.x > 0 ? 1.0f : (direction.x < 0 ? -1.0f : 0.0f);
    return engine::Vec2(side, static_cast<float>(-up_weight)).normalized() * static_cast<float>(force);
}

}  // namespace

Player::Player() : engine::CharacterBody2D("Player") {
    set_scene_file_path(SCENE_PATH);
    // The tree is built here and not in _ready(), so that the child pointers are valid as soon as
    // the object exists.
    build_scene();
}

Player::~Player() = default;

void Player::build_scene() {
    // This scene's own tuning: the flight's vertical settings are applied per step, and the
    // armoured crouch lowers this scene's hurt box.
    config.mekk_air_rise_speed = MEKK_AIR_RISE_PER_STEP;
    config.mekk_air_glide_speed = MEKK_AIR_GLIDE_PER_STEP;
    config.mekk_crouch_hurtbox_position = config.mekk_crouch_steel_hurtbox_position = MEKK_CROUCH_HURT_BOX_CENTRE;
    config.mekk_crouch_hurtbox_scale = config.mekk_crouch_steel_hurtbox_scale = MEKK_CROUCH_HURT_BOX_SCALE;
    set_collision_layer(BODY_LAYER);
    set_collision_mask(BODY_MASK);
    collider = create_child<engine::CollisionShape2D>("Collider", engine::Shape2D::rectangle(PLAIN_BODY_SIZE));
    collider->set_position(PLAIN_BODY_CENTRE);

    flip_base = create_child<engine::Node2D>("FlipBase");
    sprite = flip_base->create_child<engine::AnimatedSprite2D>("Sprite");
    sprite->set_position({0, SPRITE_Y});
    dust_spawn_point = flip_base->create_child<engine::Node2D>("DustSpawnPoint");
    dust_spawn_point->set_position({-6, 0});
    water_bubble_spawn_point = flip_base->create_child<engine::Node2D>("WaterBubbleSpawnPoint");
    water_bubble_spawn_point->set_position({4, -18});
    animator = create_child<engine::AnimationPlayer>("Animator");
    camera = create_child<engine::Node2D>("Camera");
    camera->set_position({0, -12});

    hurt_box = create_child<engine::Area2D>("HurtBox");
    hurt_box->set_collision_layer(BODY_LAYER);
    // An empty mask and no monitoring make the hurt box passive: it is found by others and looks
    // for nothing itself.
    hurt_box->set_collision_mask(0);
    hurt_box->set_monitoring(false);
    hurt_box_shape = hurt_box->create_child<engine::CollisionShape2D>("CollisionShape2D",
                                                                      engine::Shape2D::rectangle(PLAIN_HURT_BOX_SIZE));
    hurt_box_shape->set_position(PLAIN_HURT_BOX_CENTRE);

    camera_change_area = create_child<engine::Area2D>("CameraChangeArea");
    camera_change_area->set_collision_layer(BODY_LAYER);
    camera_change_area->set_collision_mask(0);
    camera_change_area->set_monitoring(false);
    camera_change_area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({4, 4}))
        ->set_position({0, -11});

    water_bottom_pop_area = create_child<engine::Area2D>("WaterBottomPopArea");
    water_bottom_pop_area->set_collision_layer(BODY_LAYER);
    // Every area but the hero's own.
    water_bottom_pop_area->set_collision_mask(~BODY_LAYER);
    water_bottom_pop_area->create_child<engine::CollisionShape2D>("CollisionShape2D",
                                                                  engine::Shape2D::rectangle({8, 2}))
        ->set_position({0, -1});

    state_machine = create_child<PlayerStateMachine>();
    state_machine->tolvin_collider = collider;
    // The order matters: build_probes() and build_armour_points() look states up by name and store
    // rays, muzzles and areas in them, and build_probes() uses its two states without a null
    // check.
    add_states();
    build_probes();
    build_armour_points();

    energy_controller = create_child<PlayerEnergyController>();
    sound_controller = create_child<PlayerSoundController>();
    weapon_controller = create_child<PlayerWeaponController>();
    // The table is in place before _ready() calls init() on the controller.
    weapon_controller->weapons = hero_weapon_table();
    speech_bubble = create_child<SpeechBubble>();
    speech_bubble->set_position({4, -30});
    speech_bubble->hide();

    state_label = create_child<engine::Label>("StateLabel");
    state_label->set_position({-24, -44});
    state_label->set_size({48, 12});
    state_label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    // Starts as a child of the hero; apply_debug_overlay() moves it to a screen layer the first
    // time the overlay is shown.
    position_label = create_child<engine::Label>("PositionLabel");
}

void Player::add_states() {
    PlayerStateMachine& m = *state_machine;
    m.create_child<LockedState>();
    m.create_child<TolvinIdle>();
    m.create_child<TolvinWalk>();
    m.create_child<TolvinJump>();
    m.create_child<TolvinFall>();
    m.create_child<TolvinLanding>();
    m.create_child<TolvinEdge>();
    m.create_child<TolvinCrouch>();
    m.create_child<TolvinCrouchWalk>();
    m.create_child<TolvinSwiming>();
    m.create_child<TolvinSwimingIdle>();
    m.create_child<TolvinJumpFromSwiming>();
    m.create_child<TolvinRopeClimbing>();
    m.create_child<TolvinPhoneCall>();
    m.create_child<TolvinTakeDamage>();
    m.create_child<TolvinDead>();
    m.create_child<TolvinToMekk>();
    m.create_child<MekkIdle>();
    m.create_child<MekkWalk>();
    m.create_child<MekkWalkTurn>();
    m.create_child<MekkSprint>();
    m.create_child<MekkJump>();
    m.create_child<MekkFall>();
    m.create_child<MekkFly>();
    m.create_child<MekkLanding>();
    m.create_child<MekkCrouch>();
    m.create_child<MekkPhoneCall>();
    m.create_child<MekkTakeDamage>();
    m.create_child<MekkDead>();
    auto* to_tolvin = m.create_child<MekkToTolvin>();
    // The plain sprite comes back where it always stands.
    to_tolvin->fall_sprite_offset = to_tolvin->water_sprite_offset = SPRITE_Y;
}

// The armoured form's muzzles (under the flip base, so they mirror with him) and the sensor
// that ends a flight in water.
void Player::build_armour_points() {
    PlayerStateMachine& m = *state_machine;
    // The positions are for a hero facing right. flip(false) makes the flip base's x scale
    // negative, which turns x = 13 into -13 without touching the markers.
    const auto marker = [this](const char* name, engine::Vec2 at) {
        auto* point = flip_base->create_child<engine::Node2D>(name);
        point->set_position(at);
        return point;
    };
    m.front_fire_point = marker("FrontFirePoint", {13, -18});
    m.up_fire_point = marker("UpFirePoint", {6, -32});
    m.crouch_fire_point = marker("CrouchFirePoint", {13, -12});

    auto* water_area = create_child<engine::Area2D>("WaterArea");
    water_area->set_collision_layer(0);
    water_area->set_collision_mask(Water2::WATER_LAYER);
    // Watched only while flying.
    water_area->set_monitoring(false);
    water_area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({10, 6}))
        ->set_position({0, -3});
    if (auto* fly = m.get_node_or_null<MekkFly>("MekkFly")) fly->water_area = water_area;
}

namespace {
// Both ends are given in the parent's coordinates, but the ray keeps its target relative to
// itself: from (-4, -2) to (-4, 6) is stored as position (-4, -2) and target (0, 8).
engine::RayCast2D* add_ray(engine::Node2D& parent, const char* name, engine::Vec2 from, engine::Vec2 to, uint32_t mask) {
    auto* ray = parent.create_child<engine::RayCast2D>(name);
    ray->set_position(from);
    ray->target_position = to - from;
    ray->collision_mask = mask;
    // Cast on demand by the checks that read it, not every step.
    ray->set_enabled(false);
    return ray;
}
}  // namespace

// The rays and the rope detector the states read; the rays are cast only when a check asks.
// Rays look at solids (layer 1) only, except
// the ground probes, which also see one-way platforms. The edge rays sit under the flip base,
// so they look down just behind and in front of his centre in the way he faces.
void Player::build_probes() {
    PlayerStateMachine& m = *state_machine;
    constexpr uint32_t SOLID = 1u;
    constexpr uint32_t GROUND = SOLID | ONE_WAY_LAYER;
    // Y grows downward, so the centre minus half the height is the top edge of the standing body.
    // The rays below go one pixel past it.
    const float head = PLAIN_BODY_CENTRE.y - PLAIN_BODY_SIZE.y * 0.5f;
    // Over a crouched body: is there room to stand?
    m.left_crouch_raycast = add_ray(*this, "LeftCrouchRay", {-4, CROUCH_BODY_CENTRE.y}, {-4, head - 1}, SOLID);
    m.right_crouch_raycast = add_ray(*this, "RightCrouchRay", {4, CROUCH_BODY_CENTRE.y}, {4, head - 1}, SOLID);
    // The armoured form stands taller: the change needs this much room.
    m.left_change_form_raycast = add_ray(*this, "LeftChangeFormRay", {-5, -4}, {-5, -30}, SOLID);
    m.right_change_form_raycast = add_ray(*this, "RightChangeFormRay", {5, -4}, {5, -30}, SOLID);
    m.edge_close_raycast = add_ray(*flip_base, "EdgeCloseRay", {-1, -2}, {-1, 4}, GROUND);
    m.edge_far_raycast = add_ray(*flip_base, "EdgeFarRay", {3, -2}, {3, 4}, GROUND);
    auto* fall = m.get_node_or_null<TolvinFall>("TolvinFall");
    auto* floating = m.get_node_or_null<TolvinSwimingIdle>("TolvinSwimingIdle");
    // The fall and the idle swim share one pair of rays, so moving a ray for one state changes the
    // landing check of the other.
    fall->left_land_check_ray = floating->left_land_check_ray = add_ray(*this, "LeftLandCheckRay", {-4, -2}, {-4, 6}, GROUND);
    fall->right_land_check_ray = floating->right_land_check_ray = add_ray(*this, "RightLandCheckRay", {4, -2}, {4, 6}, GROUND);

    m.rope_detector = create_child<engine::Area2D>("RopeDetector");
    m.rope_detector->set_collision_layer(0);
    m.rope_detector->set_collision_mask(ROPE_LAYER);
    m.rope_detector->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({4, 8}))
        ->set_position({0, -14});
}

// Every animation of the two sheets becomes an animation of the animator that shows the sheet
// on the sprite and plays it there; its length is the sheet animation's, so the animator tells
// when a one-shot animation ends.
void Player::build_animations() {
    // Both sheets feed one animator, which knows an animation by name alone, so the two sheets
    // need distinct names.
    add_sheet_animations(TOLVIN_SHEET);
    add_sheet_animations(MEKK_SHEET);
}

void Player::add_sheet_animations(const std::string& sheet_path) {
    const std::shared_ptr<const engine::SpriteFrames> sheet = engine::Assets::sprite_frames(sheet_path);
    if (!sheet) return;  // the asset library warns once
    for (const std::string& name : sheet->animation_names()) {
        const engine::SpriteAnimation* source = sheet->get_animation(name);
        double ticks = 0;
        // Frame durations are counted in ticks of the sheet's rate: frames of 1, 1 and 2 ticks at
        // 8 fps make 4 / 8 = 0.5 s. A rate of zero gives length 0 instead of a division by zero.
        for (const engine::SpriteFrame& frame : source->frames) ticks += frame.duration;
        const double length = source->fps > 0 ? ticks / source->fps : 0.0;
        auto animation = std::make_shared<engine::Animation>(
            length, source->loop ? engine::AnimationLoopMode::LINEAR : engine::AnimationLoopMode::NONE);
        const int track = animation->add_method_track(".");
        // The plain crouch animations lower the body; leaving the crouch restores it. The
        // armoured crouch sets its own shape; the armour's standing animations give the taller
        // standing body back (not the hurt, death and change-back ones, which keep the shape
        // they find).
        const bool crouched = name == "crouch" || name == "crouch_walk";
        const bool armour_standing = sheet_path == MEKK_SHEET && !name.starts_with("mekk_crouch") &&
                                     name != "mekk_take_damage" && name != "mekk_dead" && name != "mekk_to_tolvin";
        // Three outcomes: the crouched body, the armour's standing body, or no value, which leaves
        // the collider as the previous animation or state set it.
        const auto body = crouched ? std::optional{std::pair{CROUCH_BODY_SIZE, CROUCH_BODY_CENTRE}}
                          : armour_standing ? std::optional{std::pair{MEKK_BODY_SIZE, MEKK_BODY_CENTRE}}
                                            : std::nullopt;
        // The lambda holds its own reference to the sheet and copies of the name and body, because
        // it is run long after this loop is over. It may hold the plain hero pointer since the
        // animator is his child.
        animation->insert_method_key(track, 0.0, "show_" + name, [this, sheet, name, body](engine::Node&) {
            if (sprite->sprite_frames() != sheet) sprite->set_sprite_frames(sheet);
            // A call for the animation already running leaves it alone, so it does not jump back
            // to its first frame; a finished one-shot is started again.
            if (sprite->animation() != name || !sprite->is_playing()) sprite->play(name);
            if (body) {
                // A new shape is made only when the size differs, which spares the collider a
                // needless rebuild. The centre is cheap and is set each time.
                if (collider->shape().size() != body->first) collider->set_shape(engine::Shape2D::rectangle(body->first));
                collider->set_position(body->second);
            }
        });
        // The turns end with the hero facing the way he turned to.
        if (name.starts_with("mekk_turn_")) {
            // Any other name with the turn prefix counts as a turn to the left. The key sits at
            // the very end, so he keeps his old facing while the turn plays, and flip() still
            // refuses it if is_can_flip is off.
            const bool to_right = name.starts_with("mekk_turn_right");
            animation->insert_method_key(track, length, "face_" + name, [this, to_right](engine::Node&) { flip(to_right); });
        }
        animator->add_animation(name, std::move(animation));
    }
}

void Player::_ready() {
    // He starts with the plain form's speed and dry-land gravity; water, the rope and the states
    // change these two values later.
    current_gravity = config.gravity;
    current_movement_speed = config.tolvin_movement_speed;
    build_animations();
    EventBus& bus = EventBus::get();
    bus.on_player_water_toggle.connect(this, &Player::toggle_in_water);
    bus.on_player_energy_changed.connect(this, &Player::on_energy_changed);
    // While this flag is up, take_damage() returns at once, so a cutscene cannot hurt him.
    bus.ui_on_cutscene_start.connect(this, [this] { is_in_cutscene = true; });
    bus.ui_on_cutscene_end.connect(this, [this] { is_in_cutscene = false; });
    if (energy_controller) energy_controller->init(this);
    if (weapon_controller) weapon_controller->init(this);
    // The shake gate finds the hero through the service slot, so the hook outlives any hero.
    CameraManager& cameras = CameraManager::get();
    cameras.hero_view = [] {
        Player* hero = ServiceLocator::player_instance();
        // With no hero in the slot both members are null, and the lambda captures nothing that
        // could dangle.
        return CameraManager::HeroView{hero, hero ? hero->camera : nullptr};
    };

    // The collider, the hurt box and the body each carry a pointer to the hero, so code that
    // touched one of these nodes can get from it to him.
    ObjectTag::set(state_machine->tolvin_collider, GameNames::TAG_PLAYER_ROOT, this);
    ObjectTag::set(hurt_box, GameNames::TAG_PLAYER_ROOT, this);
    ObjectTag::set(this, GameNames::TAG_PLAYER_ROOT, this);
    hurt_box->add_to_group(GameNames::GROUP_PLAYER);
    add_to_group(GameNames::GROUP_PLAYER);
    add_to_group(GameNames::GROUP_CAN_INTERACT_WITH_WATER);
    camera_change_area->add_to_group(GameNames::GROUP_CAMERA_CHANGE);
    water_bottom_pop_area->add_to_group(GameNames::GROUP_PLAYER);
    water_bottom_pop_area->add_to_group(GameNames::GROUP_PLAYER_BOTTOM_WATER_CHECK);
    water_bottom_pop_area->add_to_group(GameNames::GROUP_CAN_INTERACT_WITH_WATER);
    water_bottom_pop_area->area_entered.connect(this, [this](engine::Area2D*) { is_in_water_bottom_area = true; });
    water_bottom_pop_area->area_exited.connect(this, [this](engine::Area2D*) { is_in_water_bottom_area = false; });

    // Grants are written to the record before the state machine starts, so the first state already
    // finds the upgrades.
    apply_debug_grants();
    apply_debug_overlay();
    set_process_unhandled_input(true);
    // Comes last: from here on a state is in charge and may play animations or use the controllers
    // prepared above.
    state_machine->init(this);
}

void Player::_exit_tree() {
    EventBus& bus = EventBus::get();
    bus.on_player_water_toggle.disconnect_owner(this);
    bus.on_player_energy_changed.disconnect_owner(this);
    bus.ui_on_cutscene_start.disconnect_owner(this);
    bus.ui_on_cutscene_end.disconnect_owner(this);
    ServiceLocator& locator = ServiceLocator::get();
    // The slot is cleared only if it still names this hero, so one who has already taken his place
    // is left in it.
    if (locator.PlayerInstance.get() == this) locator.PlayerInstance = nullptr;
}

void Player::on_energy_changed(double energy, double) {
    // The comparison is strict: with a loss of 5, an energy of exactly 5 is not enough to fly. The
    // flags change only when the energy event arrives.
    is_fly_available = energy > config.mekk_air_energy_loss;
    is_sprint_available = energy > config.mekk_sprint_energy_loss;
}

// ---- Steps ----

void Player::_unhandled_input(const engine::InputEvent& event) {
    if (is_dead) return;
    // The win action and the gamepad's win shortcut work while input is locked too.
    const InputManager* inputs = ServiceLocator::input_manager_instance();
    if (event.is_action_pressed("win") || (inputs && inputs->is_win_shortcut(event))) try_win_pose();
    const bool locked = Global::get().input_locked();
    // Called even when input is locked, but then without counting. It keeps the held flags in step
    // with the keys; otherwise a release during the lock would be missed, and the next press would
    // look like one already held and not count as a tap.
    register_direction_tap(event, !locked);
    if (locked) return;
    state_machine->input(event);
}

void Player::_process(double delta_sec) {
    state_machine->process(delta_sec);
    if (unvulnerable_timer > 0) unvulnerable_timer = std::max(0.0, unvulnerable_timer - delta_sec);
    // The flag follows the timer, so raising is_unvulnerable without also setting
    // unvulnerable_timer lasts no longer than the next frame.
    if (unvulnerable_timer <= 0) is_unvulnerable = false;
    // While this runs, try_grab_rope() refuses, so a hero who has just let go does not catch the
    // same rope again.
    if (rope_relise_time > 0) rope_relise_time = std::max(0.0, rope_relise_time - delta_sec);
}

void Player::_physics_process(double delta_sec) {
    if (debug_overlay_ && debug_overlay_->visible()) update_position_label();
    const engine::Input& input = get_tree()->input();
    // Up counts as positive here, the reverse of world coordinates, where y grows downward.
    const engine::Vec2 raw(input.get_action_strength("right") - input.get_action_strength("left"),
                           input.get_action_strength("up") - input.get_action_strength("crouch"));
    // The length becomes 1, so right and up together give about (0.71, 0.71), and a stick pushed
    // to 0.3 gives a full 1. A zero vector has no direction and is passed on as it is.
    current_input_vector = raw == engine::Vec2() ? raw : raw.normalized();
    // The state runs before gravity is added, so it sees the velocity with the pull of the earlier
    // steps but not of this one.
    state_machine->physics_process(delta_sec);
    if (is_on_floor()) {
        // Touching the floor ends the flight cooldown at once; in the air it runs down with time
        // and may stop slightly below zero.
        fly_cooldown_timer = 0;
    } else if (fly_cooldown_timer > 0) {
        fly_cooldown_timer -= delta_sec;
    }
    if (Global::get().no_gravity()) return;
    // No gravity is added here for a dead hero or one changing back from the armour, so any fall
    // in those states has to come from the states themselves.
    if (is_dead || (state_machine->current_state && state_machine->current_state == state_machine->mekk_to_tolvin_state)) {
        return;
    }
    // Gravity is an acceleration: 900 at 60 steps per second would add 15 px/s in each step.
    velocity.y += static_cast<float>(current_gravity * delta_sec);
}

// ---- Movement helpers ----

int Player::get_movement_input() const {
    // The tree is checked because get_tree() is used below, and a hero outside it has no input to
    // read.
    if (Global::get().input_locked() || !is_inside_tree()) return 0;
    const engine::Input& input = get_tree()->input();
    // Left is asked first, so holding both directions gives -1.
    if (input.is_action_pressed("left")) return -1;
    if (input.is_action_pressed("right")) return 1;
    return 0;
}

void Player::flip(bool right) {
    if (!is_can_flip || !flip_base) return;
    const engine::Vec2 scale = flip_base->scale();
    // The absolute value makes repeated calls harmless: facing right twice stays at a positive
    // scale instead of turning back. The size of the scale is kept.
    flip_base->set_scale({right ? std::abs(scale.x) : -std::abs(scale.x), scale.y});
}

// Gives 1 as well when there is no flip base, so callers can multiply by it without a check.
int Player::facing() const { return flip_base && flip_base->scale().x < 0 ? -1 : 1; }

double Player::my_move_toward(double current, double target, double max_delta) const {
    // A dead hero's value drops to 0 at once instead of easing: from 100 toward 0 with a step of
    // 10 the living one gets 90, the dead one 0.
    if (is_dead) return 0.0;
    return engine::move_toward(current, target, max_delta);
}

// Snaps his x to rope_x, which must be set before the call, and keeps his height. Gravity is
// switched off so that he hangs, which makes release_rope() necessary afterwards. The jump count
// starts afresh, as it does on entering water in the plain form.
bool Player::try_grab_rope() {
    if (is_dead || current_form == Form::MEKK || is_on_rope || rope_relise_time > 0) return false;
    jumps = 0;
    is_on_rope = true;
    velocity = {};
    current_gravity = 0;
    set_global_position({static_cast<float>(rope_x), global_position().y});
    return true;
}

// Gives back dry-land gravity and leaves the velocity alone. The pause before the next grab is not
// started here.
void Player::release_rope() {
    is_on_rope = false;
    current_gravity = config.gravity;
}

// Call after current_form has changed, since everything here is derived from it. Collider, hurt
// box and crouch rays must change together: a ray left at the old height would test for the wrong
// headroom.
void Player::apply_form_body() {
    const bool mekk = current_form == Form::MEKK;
    const engine::Vec2 size = mekk ? MEKK_BODY_SIZE : PLAIN_BODY_SIZE;
    if (collider->shape().size() != size) collider->set_shape(engine::Shape2D::rectangle(size));
    collider->set_position(mekk ? MEKK_BODY_CENTRE : PLAIN_BODY_CENTRE);
    apply_form_hurt_box();
    // The crouch rays look up to just over the standing head of the form.
    const float head = (mekk ? MEKK_BODY_CENTRE.y - MEKK_BODY_SIZE.y * 0.5f : PLAIN_BODY_CENTRE.y - PLAIN_BODY_SIZE.y * 0.5f);
    for (engine::RayCast2D* ray : {state_machine->left_crouch_raycast, state_machine->right_crouch_raycast}) {
        // The target is relative to the ray. With a head at -30 and the ray at y -8, it is -30 - 1
        // + 8 = -23, one pixel above the head.
        if (ray) ray->target_position = {0, head - 1 - ray->position().y};
    }
}

void Player::apply_form_hurt_box() {
    if (!hurt_box_shape) return;
    const bool mekk = current_form == Form::MEKK;
    const engine::Vec2 size = mekk ? MEKK_HURT_BOX_SIZE : PLAIN_HURT_BOX_SIZE;
    if (hurt_box_shape->shape().size() != size) hurt_box_shape->set_shape(engine::Shape2D::rectangle(size));
    hurt_box_shape->set_position(mekk ? MEKK_HURT_BOX_CENTRE : PLAIN_HURT_BOX_CENTRE);
    // Undoes the scale that the armoured crouch puts on the hurt box; without it the standing box
    // would stay squashed.
    hurt_box_shape->set_scale({1, 1});
}

// Moves the body while the view stands still: a shift of -8 lifts him 8 px and lowers the camera
// point by 8 within him. That offset remains in the camera point until other code takes it back.
void Player::teleport_body_y(double delta_y) {
    translate({0, static_cast<float>(delta_y)});
    if (camera) camera->translate({0, static_cast<float>(-delta_y)});
}

void Player::apply_projectile_z_index(engine::CanvasItem* item) {
    if (!item) return;
    const Player* hero = ServiceLocator::player_instance();
    const int above_hero = (hero ? hero->z_index() : Z_INDEX_DEFAULT) + 1;
    // Drawn above the hero and never below the projectile minimum. With a minimum of 10, a hero at
    // 5 gives max(6, 10) = 10 and one at 12 gives 13.
    item->set_z_index(std::max(above_hero, Z_INDEX_PROJECTILE_MIN));
}

void Player::set_debug_state_label(const std::string& text) {
    if (state_label) state_label->set_text(text);
}

void Player::set_on_spikes(bool on_spikes) {
    // Compared with the old flag before it is overwritten, so repeated calls with true play the
    // wheel's sound only for the first contact.
    const bool stepped_on = on_spikes && !is_on_spikes_;
    is_on_spikes_ = on_spikes;
    if (stepped_on && current_form == Form::MEKK && is_on_floor() &&
        Global::get().is_upgrade_available(Global::UpgradeType::STEELWHEEL) && sound_controller) {
        sound_controller->play_sound(PlayerSoundController::PlayerSounds::MEKK_STEEL_WHEEL);
    }
}

// ---- Water ----

void Player::toggle_in_water(bool value, engine::Vec2 surface_position) {
    // The event is dropped, not kept for later, so is_in_water stays as it was.
    if (is_dead || is_camera_change_in_water) return;
    is_in_water = value;
    water_surface_y = surface_position.y;
    const bool mekk = current_form == Form::MEKK;
    if (value) {
        // The timer is made at the first dip and reused, which also keeps spawn_bubble() connected
        // just once.
        if (!bubble_timer_) {
            bubble_timer_ = create_child<engine::Timer>("BubbleTimer");
            bubble_timer_->timeout.connect(this, &Player::spawn_bubble);
        }
        bubble_timer_->one_shot = false;
        bubble_timer_->start(config.water_bubble_spawn_time);
        // Only a falling hero is braked: 300 px/s eases to 60 within 0.1 s. One who enters while
        // rising keeps his speed.
        if (velocity.y > 0) {
            create_tween()
                ->tween_property<float>(
                    this, [this] { return velocity.y; }, [this](const float& vy) { velocity.y = vy; },
                    velocity.y * 0.2f, 0.1)
                ->set_trans(engine::TransitionType::SINE)
                ->set_ease(engine::EaseType::OUT);
        }
        if (mekk) {
            current_gravity = config.mekk_water_gravity;
            current_movement_speed = config.mekk_water_movement_speed;
        } else {
            // Reset for the plain form only, so that he has his jumps again when he leaves the
            // water.
            jumps = 0;
            current_gravity = config.tolvin_water_gravity;
            current_movement_speed = config.tolvin_water_movement_speed;
        }
    } else {
        if (bubble_timer_) bubble_timer_->stop();
        current_gravity = config.gravity;
        // The speed depends on the form he has now, which may differ from the one he entered the
        // water with.
        current_movement_speed = mekk ? config.mekk_movement_speed : config.tolvin_movement_speed;
    }
}

void Player::spawn_bubble() {
    // Without a registered bubble scene the hero simply makes no bubbles.
    if (!engine::SceneRegistry::instance().has(water_bubble)) return;
    auto* bubble = dynamic_cast<engine::Node2D*>(PoolManager::get().acquire(water_bubble, SpawnHelper::get_container()));
    if (!bubble) return;
    // The bubble rises to the surface the hero crossed.
    bubble->set_meta(GameNames::META_SURFACE_Y, water_surface_y);
    bubble->set_global_position(water_bubble_spawn_point->global_position());
    // Comes last, so the pooled bubble starts with its new surface height and position, not those
    // of its previous use.
    if (auto* poolable = dynamic_cast<Poolable*>(bubble)) poolable->prepare_for_use();
}

// ---- Pick-ups, damage and healing ----

void Player::pick_up(int type, int amount) {
    if (is_dead) return;
    PlayerData* data = record();
    if (type == PICKUP_COIN || type == PICKUP_COIN_BAG) {
        if (!data) return;
        // Coins above the limit are lost: 98 and a bag of 5 with a limit of 100 gives 100. The
        // event below carries the new total, not the gain.
        data->current_coins = std::min(data->current_coins + amount, data->max_coins);
        EventBus::get().on_player_money_count_changed.emit(data->current_coins);
        // Coins are written to the save at once. The health branch does not save.
        Storage::get().save_player();
    } else if (type == PICKUP_SMALL_HEALTH_PACK || type == PICKUP_BIG_HEALTH_PACK) {
        take_heal(amount);
    } else if (type >= PICKUP_FIRST_UPGRADE_PART && type <= PICKUP_LAST_UPGRADE_PART) {
        // BOMB is the first upgrade with parts; the laser has none.
        const int upgrade = static_cast<int>(Global::UpgradeType::BOMB) + (type - PICKUP_FIRST_UPGRADE_PART) / PARTS_PER_UPGRADE;
        // The raw type goes along too, since the upgrade alone does not tell which of its three
        // parts was found.
        Global::get().set_update_player_data(static_cast<Global::UpgradeType>(upgrade), type);
    }
}

void Player::take_damage(double damage, engine::Vec2 damage_direction, double knockback_force,
                         const std::string& source) {
    // A hit during these conditions is ignored completely, without knockback or an event.
    if (is_dead || is_unvulnerable || is_in_cutscene) return;
    unvulnerable_timer = UNVULNERABLE_TIME_SEC;
    // Keeps him facing the same way while he is thrown back. It is not switched on again in this
    // method.
    is_can_flip = false;
    PlayerData* data = record();
    // With this switch off he loses no health but is still knocked back and protected for a time.
    if (is_take_damage) {
        EventBus::get().on_player_take_damage.emit(static_cast<int>(damage), source);
        // The result is cut toward zero, so health 10 and damage 2.5 leave 7.
        if (data) data->current_health = add_whole(data->current_health, -damage);
    }
    const engine::Vec2 push = knockback(damage_direction, 1.0, knockback_force);
    if (data && data->current_health <= 0) {
        // Passes on the raw direction, not the push, because kill_player() computes its own with
        // another upward weight and a minimum force.
        kill_player(damage_direction, knockback_force);
        return;
    }
    // The direction entry is already multiplied by the force, so a state that reads both must not
    // apply the force twice.
    engine::Dictionary params{{GameNames::PARAM_KNOCKBACK_DIRECTION, push}, {GameNames::PARAM_KNOCKBACK_FORCE, knockback_force}};
    state_machine->change_state(current_form == Form::MEKK ? state_machine->mekk_take_damage_state
                                                           : state_machine->tolvin_take_damage_state,
                                params);
}

void Player::kill_player(engine::Vec2 damage_direction, double knockback_force) {
    if (is_dead) return;
    EventBus::get().on_player_destroed.emit();
    // Needed for deaths that do not come from lost health, so that the record agrees with the
    // state.
    if (PlayerData* data = record()) data->current_health = 0;
    // A weak last hit still throws him properly: a force of 50 against a configured 200 uses 200.
    const double force = std::max(knockback_force, config.death_knockback_force);
    const engine::Vec2 push = knockback(damage_direction, config.death_knockback_up_weight, force);
    engine::Dictionary params{{GameNames::PARAM_KNOCKBACK_DIRECTION, push}, {GameNames::PARAM_KNOCKBACK_FORCE, force}};
    state_machine->change_state(current_form == Form::MEKK ? state_machine->mekk_dead_state
                                                           : state_machine->tolvin_dead_state,
                                params);
}

void Player::take_heal(double heal_amount) {
    if (is_dead) return;
    if (PlayerData* data = record()) {
        // Kept between 0 and the maximum: 90 healed by 20 with a maximum of 100 gives 100. The
        // event below still reports the full 20.
        data->current_health = std::clamp(add_whole(data->current_health, heal_amount), 0, data->max_health);
    }
    EventBus::get().on_player_take_heal.emit(static_cast<int>(heal_amount));
}

void Player::start_invulnerable_blink(double total_time) {
    if (is_dead || !sprite || !get_tree()) return;
    // Only whole cycles are played, so that the last one ends opaque. The tiny addition absorbs
    // rounding: 1.2 / 0.4 comes out just under 3 in floating point and would be floored to 2.
    const int loops = static_cast<int>(std::floor(total_time / BLINK_CYCLE_SEC + 1e-9));
    if (loops <= 0) return;
    // Owned by the game, not the hero: it pauses with the game.
    auto tween = get_tree()->create_tween();
    tween->set_pause_mode(engine::TweenPauseMode::STOP);
    tween->set_loops(loops);
    engine::AnimatedSprite2D* target = sprite;
    const auto set_alpha = [target](const float& alpha) {
        // The current colour is read back and only its alpha replaced, so a tint set meanwhile
        // survives the blinking.
        engine::Color color = target->modulate();
        color.a = alpha;
        target->set_modulate(color);
    };
    const auto get_alpha = [target] { return target->modulate().a; };
    tween->tween_property<float>(target, get_alpha, set_alpha, BLINK_ALPHA, BLINK_CYCLE_SEC / 2);
    // The second half of each cycle returns to full alpha; without it he would stay faint after
    // the last loop.
    tween->tween_property<float>(target, get_alpha, set_alpha, 1.0f, BLINK_CYCLE_SEC / 2);
}

// ---- Double taps ----

void Player::register_direction_tap(const engine::InputEvent& event, bool count) {
    // Key repeats are not taps; counting them would turn a held key into a sprint.
    if (event.echo) return;
    // The left stick's vertical axis never counts and leaves the tap memory alone.
    if (event.type == engine::InputEventType::JOY_AXIS &&
        (event.joy_axis == engine::JoyAxis::LEFT_Y)) {
        return;
    }
    const engine::Input* input = &get_tree()->input();
    // "Just pressed" holds for the whole frame, so it would count the release of a one-frame
    // tap, or the second event of one stick push, as a second tap. A tap is the event that
    // takes the direction from released to held.
    int dir = 0;
    // Both directions are gone through even after a tap is found, so that neither held flag falls
    // behind.
    for (auto [action, held, sign] : {std::tuple{"right", &right_held_, 1}, std::tuple{"left", &left_held_, -1}}) {
        if (!event.is_action(action)) continue;
        const bool was_held = *held;
        *held = input->is_action_pressed(action);
        if (dir == 0 && !was_held && *held && event.is_action_pressed(action)) dir = sign;
    }
    if (dir == 0 || !count) return;
    const double now = static_cast<double>(engine::OS::ticks_msec()) / 1000.0;
    // With a window of 0.3 s, right taps at 10.0 and 10.2 make a request; with a buffer of 0.15 s
    // it is good until 10.35. Right then left does not, as the direction must match.
    if (dir == last_tap_dir_ && now - last_tap_time_ <= config.mekk_double_tap_time) {
        sprint_request_dir_ = dir;
        sprint_request_deadline_ = now + config.mekk_sprint_buffer_time;
    }
    // Remembered after each counted tap, so a quick third tap pairs with the second and renews the
    // request.
    last_tap_dir_ = dir;
    last_tap_time_ = now;
}

bool Player::take_sprint_request(int dir) {
    // Asking for the other direction leaves the request in place; asking for the right one uses it
    // up, even when it has expired. So one double tap starts at most one sprint.
    if (dir == 0 || dir != sprint_request_dir_) return false;
    const double now = static_cast<double>(engine::OS::ticks_msec()) / 1000.0;
    const bool in_time = now <= sprint_request_deadline_;
    sprint_request_dir_ = 0;
    return in_time;
}

// ---- Win pose ----

void Player::try_win_pose() {
    if (is_dead || win_pose_running_) return;
    PlayerBaseState* current = state_machine->current_state;
    // Refused while he is locked or already putting on the armour, because the pose would take
    // over a state that another sequence is waiting on.
    if (current && (current == state_machine->locked_state || current == state_machine->tolvin_to_mekk_state)) return;
    run_task(win_pose());
}

// Brings him into the armour if needed, then locks him for the pose and returns him to standing.
// Other events can change his state during each wait, so after each one the state is checked again
// before anything is changed.
engine::Task Player::win_pose() {
    win_pose_running_ = true;
    PlayerStateMachine& machine = *state_machine;
    const engine::Dictionary falls{{GameNames::PARAM_FALLS, true}};
    PlayerBaseState* before_pose = machine.current_state;
    // Locks him first so that he does not act on input before the change begins. The returned
    // state is kept to recognise this lock later.
    PlayerBaseState* first_lock = machine.change_state(machine.locked_state, falls);
    if (current_form == Form::TOLVIN) {
        // A null result means that the change was refused; there is then nothing to wait for.
        if (PlayerBaseState* change = machine.change_state(machine.tolvin_to_mekk_state)) {
            co_await engine::wait(change->change_state_done);
            // The change finishes inside the emission; resume once it has.
            co_await engine::next_frame();
        }
    } else {
        machine.change_state(machine.mekk_idle_state);
    }
    // No form change could be entered (a hero without that posture): the pose cannot be
    // reached, so the hero gets back what he was doing instead of staying locked.
    if (!is_dead && first_lock && machine.current_state == first_lock && before_pose) {
        machine.change_state(before_pose);
    }
    // The pose starts only from the armour's idle state. If he was hit, died or went elsewhere
    // during the change, it is skipped.
    if (!is_dead && machine.current_state && machine.current_state == machine.mekk_idle_state) {
        PlayerBaseState* before = machine.current_state;
        PlayerBaseState* locked = machine.change_state(machine.locked_state, falls);
        if (locked && animator->has_animation(WIN_ANIMATION)) animator->play(WIN_ANIMATION);
        co_await engine::wait_seconds(WIN_POSE_SEC, true);
        // Unlocks only if this same lock still holds, so a death or another state that came in
        // between is not overwritten.
        if (!is_dead && locked && machine.current_state == locked) machine.change_state(before);
    }
    // Reached on each path, as the method has no early return; otherwise try_win_pose() would
    // refuse from then on.
    win_pose_running_ = false;
}

// ---- Debug ----

void Player::apply_debug_grants() {
    PlayerData* data = record();
    if (!data) return;
    const auto grant = [data](Global::UpgradeType upgrade) {
        engine::Dictionary& entry = data->upgrades[static_cast<int>(upgrade)];
        entry.set("done", true);
        // Marks all parts as found, falling back to three when the entry has no max_count.
        entry.set("count", entry.get("max_count", PARTS_PER_UPGRADE));
        // Some upgrades have no weapon; for those only the upgrade entry changes.
        if (const auto weapon = Global::upgrade_to_weapon(upgrade)) data->weapons[static_cast<int>(*weapon)] = true;
    };
    const std::pair<bool, Global::UpgradeType> grants[] = {
        {is_debug_bomb_available, Global::UpgradeType::BOMB},
        {is_debug_missile_available, Global::UpgradeType::MISSILE},
        {is_debug_energygun_available, Global::UpgradeType::ENERGYGUN},
        {is_debug_watercannon_available, Global::UpgradeType::WATERCANNON},
        {is_debug_fly_available, Global::UpgradeType::FLY},
        {is_debug_sprint_available, Global::UpgradeType::SPRINT},
        {is_debug_steel_wheel_available, Global::UpgradeType::STEELWHEEL},
    };
    for (const auto& [on, upgrade] : grants) {
        if (on) grant(upgrade);
    }
}

void Player::set_show_debug_ui(bool show) {
    show_debug_ui_ = show;
    // Before _ready() the wish is only stored, and _ready() applies it.
    if (is_node_ready()) apply_debug_overlay();
}

void Player::apply_debug_overlay() {
    const bool on = show_debug_ui_ && engine::OS::has_feature("debug");
    state_label->set_visible(on);
    position_label->set_visible(on);
    // One overlay for the hero's life: turning it off hides it, turning it on again shows it.
    if (debug_overlay_) debug_overlay_->set_visible(on);
    if (!on) return;
    if (!debug_overlay_) {
        debug_overlay_ = create_child<engine::CanvasLayer>("DebugOverlay");
        debug_overlay_->set_layer(128);
        // On its own canvas layer the label stays fixed on the screen instead of moving with the
        // hero. It is moved just once, when the layer is made.
        position_label->reparent(debug_overlay_);
        position_label->set_size({96, 40});
        // Gives x = 157, so the 96 px wide label ends at 253, three short of 256.
        position_label->set_position({256 - 3 - 96, 3});
        position_label->set_horizontal_alignment(engine::HorizontalAlignment::RIGHT);
        position_label->set_vertical_alignment(engine::VerticalAlignment::TOP);
        position_label->set_font_color(engine::Color::WHITE);
        position_label->set_shadow_color(engine::Color(0, 0, 0, 1));
        position_label->set_shadow_offset({1, 1});
        position_label->set_mouse_filter(engine::MouseFilter::IGNORE);
    }
}

void Player::update_position_label() {
    const engine::Vec2 pos = global_position();
    // Rounded, not cut, so -0.6 shows as -1 and positions on both sides of zero are treated alike.
    std::string text = "x " + std::to_string(static_cast<int>(std::lround(pos.x))) + "  y " +
                       std::to_string(static_cast<int>(std::lround(pos.y)));
    if (weapon_controller) {
        // Live projectiles, the fire interval with its shots per second, and the presses of
        // the last second.
        const double rate = weapon_controller->current_fire_rate();
        const std::string interval =
            rate <= 0 ? std::string("нет") : fmt::format("{:.2f} с ({}/с)", rate, static_cast<int>(std::lround(1.0 / rate)));
        text += fmt::format("\nпуль {}\nтемп {}\nнажатий/с {}", weapon_controller->live_projectiles(), interval,
                            weapon_controller->fire_presses_last_second());
    }
    position_label->set_text(text);
}

}  // namespace game

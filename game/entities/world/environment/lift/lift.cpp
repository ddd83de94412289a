/*
 * Raises a floor along a shaft while the hero, in his MEKK form, stands on it and pushes toward
 * the side marker; otherwise the floor returns to the bottom. Area signals keep two flags, and
 * each physics step target combines them with the hero's form, height and input to choose a goal.
 * move_toward then advances the floor and set_sound follows whether it is rising, while _process
 * only selects the animation. Both markers must be found in _ready, which also builds the shaft
 * from the height of the top one.
 */
#include "game/entities/world/environment/lift/lift.h"

#include <cmath>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/physics/animatable_body_2d.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/polygon_2d.h"
#include "game/entities/player/player.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/service_locator.h"

namespace game {

namespace {
const engine::Color RAIL_LIGHT{0.34f, 0.42f, 0.53f, 1.0f};
const engine::Color RAIL_DARK{0.2f, 0.24f, 0.34f, 1.0f};
// How far the shaft reaches above the top and below the floor, px.
constexpr float SHAFT_MARGIN = 32.0f;

bool is_player(const engine::Node* node) { return node && node->is_in_group(GameNames::GROUP_PLAYER); }
}  // namespace

Lift::Lift(std::string name) : engine::Node2D(std::move(name)) {
    set_scene_file_path(SCENE_PATH);
    // The floor moves before the bodies standing on it.
    set_physics_process_priority(-100);
    move_body = create_child<engine::AnimatableBody2D>("MoveBody");
    // Shifted down by half its height, so y = 0 of the moving body is the surface the hero stands
    // on.
    move_body->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(FLOOR_SIZE))
        ->set_position({0, FLOOR_SIZE.y * 0.5f});
    animator = move_body->create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    animator->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
    animator->set_offset({0, FLOOR_SIZE.y * 0.5f});
    lift_area = move_body->create_child<engine::Area2D>("LiftArea");
    lift_area->set_collision_layer(0);
    lift_area->set_collision_mask(Player::BODY_LAYER);
    lift_area->set_monitorable(false);
    // Spans 6 px upward from the surface and ends 2 px short of each edge, so it senses what
    // stands on the floor and not what is beside it.
    lift_area->create_child<engine::CollisionShape2D>("CollisionShape2D",
                                                       engine::Shape2D::rectangle({FLOOR_SIZE.x - 4, 6}))
        ->set_position({0, -3});
    // Gets its shape in build_shaft, because its height depends on the top marker.
    activate_area = create_child<engine::Area2D>("ActivateArea");
    activate_area->set_collision_layer(0);
    activate_area->set_collision_mask(Player::BODY_LAYER);
    activate_area->set_monitorable(false);
}

void Lift::_ready() {
    // Taken before the floor ever moves. This global point is the goal of every descent.
    _bottom = move_body->global_position();
    auto* top = top_point.empty() ? nullptr : get_node_or_null<engine::Node2D>(top_point);
    auto* side = side_point.empty() ? nullptr : get_node_or_null<engine::Node2D>(side_point);
    if (!top || !side) {
        engine::warning("lift '{}': the markers top_point and side_point are both needed; it is left out", name());
        queue_free();
        return;
    }
    // The markers are kept in references that target tests each time; if one is gone, the floor
    // heads for the bottom.
    _top = top;
    _side = side;
    build_shaft(top->global_position().y);

    _player = ServiceLocator::player_instance();
    if (auto* bus = EventBus::instance()) bus->on_player_spawned.connect(this, [this](Player* hero) { _player = hero; });
    activate_area->body_entered.connect(this, [this](engine::Node2D* body) { if (is_player(body)) _player_inside = true; });
    activate_area->body_exited.connect(this, [this](engine::Node2D* body) { if (is_player(body)) _player_inside = false; });
    lift_area->body_entered.connect(this, [this](engine::Node2D* body) { if (is_player(body)) _player_on_lift = true; });
    lift_area->body_exited.connect(this, [this](engine::Node2D* body) { if (is_player(body)) _player_on_lift = false; });

    _sound_player = make_player(lift_sound, "LiftSound");
    _start_player = make_player(lift_start_sound, "LiftStartSound");
    if (_start_player) {
        _start_player->finished.connect(this, [this] {
            // The start clip hands over to the running sound here. The _sound_on test keeps an end
            // that arrives after the rise is over from starting it.
            if (_sound_on && _sound_player && !_sound_player->is_playing()) _sound_player->play();
        });
    }
    animator->play("idle");
    set_process(true);
}

// The shaft: the area the hero must be in, from below the floor to above the top, and two
// rails drawn along it behind the floor.
void Lift::build_shaft(float top_y) {
    // Up is negative y: a marker 100 px above the node gives a top of -132, and the rails then
    // begin at -104.
    const float top = to_local({0, top_y}).y - SHAFT_MARGIN;
    const float bottom = FLOOR_SIZE.y + 8;
    const float half = FLOOR_SIZE.x * 0.5f;
    activate_area->create_child<engine::CollisionShape2D>("CollisionShape2D",
                                                           engine::Shape2D::rectangle({FLOOR_SIZE.x, bottom - top}))
        ->set_position({0, (top + bottom) * 0.5f});
    const float rail_top = top + SHAFT_MARGIN - 4;
    // Each rail is 2 px wide and lies just outside the floor, from -half - 2 to -half and from
    // half to half + 2.
    for (float x : {-half - 2, half}) {
        auto* rail = create_child<engine::Polygon2D>("Rail");
        rail->set_polygon({{x, rail_top}, {x + 2, rail_top}, {x + 2, bottom}, {x, bottom}});
        rail->set_vertical_gradient(RAIL_LIGHT, RAIL_DARK);
        rail->set_show_behind_parent(true);
        move_child(rail, 0);
    }
}

// Returns null for an empty path or a clip that does not load, so each use of the players tests
// for null.
engine::AudioStreamPlayer* Lift::make_player(const std::string& path, const char* name) {
    if (path.empty()) return nullptr;
    auto clip = engine::AudioLibrary::get().load(path);
    if (!clip) return nullptr;
    auto* player = create_child<engine::AudioStreamPlayer>(name);
    player->set_bus("SFX");
    player->set_volume_db(static_cast<float>(lift_sound_volume_db));
    player->set_stream(std::move(clip));
    return player;
}

void Lift::_process(double) {
    const char* animation = "idle";
    // Distance from the bottom decides, so "work" also plays while the floor sinks or waits at the
    // top.
    if (move_body->global_position().distance_to(_bottom) > WORK_DISTANCE) {
        animation = "work";
    } else if (_player_on_lift) {
        animation = "invite";
    }
    // Played only on a change, or the animation would start over every frame.
    if (animator->animation() != animation) animator->play(animation);
}

engine::Vec2 Lift::target() const {
    const Player* hero = _player.get();
    const engine::Node2D* top = _top.get();
    const engine::Node2D* side = _side.get();
    if (!hero || !top || !side || !_player_inside || !_player_on_lift) return _bottom;
    if (hero->current_form != Player::Form::MEKK) return _bottom;
    const engine::Vec2 at = hero->global_position();
    // y grows downward, so this holds when the floor is above the hero by more than the tolerance,
    // as when he touches it from below.
    if (lift_area->global_position().y < at.y - STAND_TOLERANCE) return _bottom;
    if (get_tree() && get_tree()->input().is_action_pressed("crouch")) return _bottom;
    const int push = hero->get_movement_input();
    const float side_x = side->global_position().x;
    // With the side marker at x = 200, a hero at 150 must push right (1) and one at 250 left (-1).
    // Exactly at 200, or without a push, the floor goes down.
    const bool toward_side = (push == 1 && at.x < side_x) || (push == -1 && at.x > side_x);
    // Keeps the bottom's x, so the goal differs in height only.
    return toward_side ? engine::Vec2(_bottom.x, top->global_position().y) : _bottom;
}

void Lift::_physics_process(double delta_sec) {
    // Without a hero the floor stays where it is and falls silent.
    if (!_player.get()) {
        set_sound(false);
        return;
    }
    const engine::Vec2 goal = target();
    // Compared before the move. At the top the goal equals the position, so the sound ends there
    // even while he keeps pushing.
    _rising = goal.y < move_body->global_position().y - RISE_THRESHOLD;
    move_toward(goal.y, delta_sec);
    set_sound(_rising);
}

void Lift::move_toward(float target_y, double delta_sec) {
    engine::Vec2 at = move_body->global_position();
    const double distance = std::abs(static_cast<double>(target_y) - at.y);
    // An exact comparison works because arrival below assigns target_y itself.
    if (distance == 0.0) {
        _carry = 0.0;
        return;
    }
    // The floor moves by whole pixels and carries the rest over. At 50 px/s and 1/60 s the first
    // step has 0.83 px and stays put; the second has 1.67, moves 1 and carries 0.67.
    const double budget = speed * delta_sec + _carry;
    // The last step lands exactly on the target, even at a fraction of a pixel, and drops the
    // remainder.
    if (distance <= budget) {
        at.y = target_y;
        _carry = 0.0;
    } else {
        // A budget a rounding error short of a whole pixel counts as that pixel.
        const double whole = std::floor(budget + 1e-6);
        at.y += static_cast<float>(target_y > at.y ? whole : -whole);
        _carry = budget - whole;
    }
    move_body->set_global_position(at);
}

void Lift::set_sound(bool on) {
    // Called every physics step, so only a change acts; otherwise the start clip would restart
    // throughout the rise.
    if (on == _sound_on) return;
    _sound_on = on;
    if (on) {
        if (_start_player) {
            _start_player->play();
        } else if (_sound_player) {
            _sound_player->play();
        }
        return;
    }
    // Either player may be the one sounding, depending on whether the start clip has ended.
    for (engine::AudioStreamPlayer* player : {_start_player, _sound_player}) {
        if (player && player->is_playing()) player->stop();
    }
}

}  // namespace game

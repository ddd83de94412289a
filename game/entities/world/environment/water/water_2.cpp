/*
 * Joins an area, its collision outline and a drawn fill into one body of water and reacts to the
 * hero and to bubbles. The outline held by the collision node is the single source for the fill
 * and for the surface height. Area events handle the bottom sensor and departing bubbles, while
 * _process watches the hero's speed and position each frame to place splashes. Both paths take the
 * hero from the service locator and do nothing for him when there is none.
 */
#include "game/entities/world/environment/water/water_2.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_polygon_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/polygon_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_sound_controller.h"
#include "game/entities/world/environment/water/bubble.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"

namespace game {

namespace {
constexpr double INF = std::numeric_limits<double>::infinity();

// The hero has several sensors on the same layer, so both groups are needed to pick out the one
// that decides whether he is in the water.
bool is_bottom_water_check(const engine::Area2D* other) {
    return other && other->is_in_group(GameNames::GROUP_PLAYER) && other->is_in_group(GameNames::GROUP_PLAYER_BOTTOM_WATER_CHECK);
}
}  // namespace

Water2::Water2(std::string name) : engine::Node2D(std::move(name)) {
    set_scene_file_path(SCENE_PATH);
    area = create_child<engine::Area2D>("Area2D");
    area->set_collision_layer(WATER_LAYER);
    // The hero's sensors (layer 2) and the bubbles.
    area->set_collision_mask(Player::BODY_LAYER | BUBBLE_LAYER);
    collision = area->create_child<engine::CollisionPolygon2D>("CollisionPolygon2D");
}

const std::vector<engine::Vec2>& Water2::polygon() const { return collision->polygon(); }

void Water2::set_polygon(std::vector<engine::Vec2> points) {
    // The outline must be changed through here: the fill keeps its own copy of the points and
    // would otherwise show the old shape.
    collision->set_polygon(std::move(points));
    update_fill();
}

// The fill is drawn behind the collision node, shaded from the colour at the surface to a
// deeper tone at the bottom.
void Water2::update_fill() {
    // Made on first use, because set_polygon may run before the node is ready; later calls reuse
    // the same node. A new water_fill_color shows only after the next call.
    if (!_fill) {
        _fill = collision->create_child<engine::Polygon2D>("Fill");
        _fill->set_show_behind_parent(true);
    }
    _fill->set_polygon(collision->polygon());
    const engine::Color top = water_fill_color;
    // The default colour (0.1, 0.1, 0.5, 0.5) becomes (0.05, 0.05, 0.35, 0.75): darker, with blue
    // kept strongest, and less transparent.
    const engine::Color bottom{top.r * 0.5f, top.g * 0.5f, top.b * 0.7f, std::min(1.0f, top.a + 0.25f)};
    _fill->set_vertical_gradient(top, bottom);
}

void Water2::_ready() {
    add_to_group(GameNames::GROUP_WATER);
    // The flight state finds water by the group of the area it touches.
    area->add_to_group(GameNames::GROUP_WATER);
    update_fill();
    area->area_entered.connect(this, &Water2::on_area_entered);
    area->area_exited.connect(this, &Water2::on_area_exited);
    set_process(true);
}

double Water2::surface_y_at(double global_x) const {
    const std::vector<engine::Vec2>& points = collision->polygon();
    const size_t count = points.size();
    if (count < 2) return INF;
    const engine::Transform2D to_global = collision->global_transform();
    // The edges are in the collision node's coordinates, so the asked x is brought there first and
    // the height found is taken back to global at the end.
    const engine::Vec2 local = to_global.affine_inverse().xform(engine::Vec2(static_cast<float>(global_x), 0));
    const double x = local.x;
    double top = INF;
    for (size_t i = 0; i < count; ++i) {
        const engine::Vec2 a = points[i];
        // The remainder joins the last point to the first, which closes the outline.
        const engine::Vec2 b = points[(i + 1) % count];
        // A vertical edge has no single height at x, and its zero width would be divided by below.
        if (std::abs(a.x - b.x) < 1e-4f) continue;
        if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
        // For an edge from (0, 10) to (20, 20) and x = 5, t is 0.25 and the height 12.5. The
        // smallest y wins, since y grows downwards.
        const double t = (x - a.x) / (b.x - a.x);
        top = std::min(top, a.y + t * (b.y - a.y));
    }
    if (top == INF) return INF;
    return to_global.xform(engine::Vec2(static_cast<float>(x), static_cast<float>(top))).y;
}

void Water2::splash(engine::Vec2 splash_position, double) {
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();
    if (water_splash.empty() || !scenes.has(water_splash)) return;
    engine::Node* container = SpawnHelper::get_container();
    // No spawn container: the splash shows under the window root of the water's own tree.
    if (!container && is_inside_tree()) container = get_tree()->root();
    if (!container) return;
    // A lambda that holds a unique_ptr cannot be copied; the shared_ptr around it makes the
    // deferred call copyable and still frees the effect if the call is never run.
    auto made = std::make_shared<std::unique_ptr<engine::Node>>(scenes.instantiate(water_splash));
    const engine::Vec2 at = splash_position - engine::Vec2(0, static_cast<float>(water_splash_y_offset));
    // Added at the end of the frame; the effect frees itself when its animation ends.
    container->call_deferred([container, made, at] {
        if (!*made) return;
        engine::Node* node = container->add_child(std::move(*made));
        if (auto* effect = dynamic_cast<engine::Node2D*>(node)) effect->set_global_position(at);
    });
}

void Water2::_process(double delta_sec) {
    _since_splash += delta_sec;
    Player* hero = ServiceLocator::player_instance();
    if (!hero || hero->is_dead) return;
    const double vy = hero->velocity.y;
    if (std::abs(vy) < SPLASH_MIN_SPEED) return;
    const int direction = vy > 0 ? 1 : -1;
    // The direction starts at 0, so the first splash needs only the short gap. After a dive,
    // coming up may splash 0.15 s later, but another downward splash must wait 0.8 s.
    const double gap = direction == _splash_direction ? SPLASH_COOLDOWN_SAME_DIR : SPLASH_COOLDOWN_OPPOSITE;
    if (_since_splash < gap) return;
    const engine::Vec2 at = hero->global_position();
    const double surface = surface_y_at(at.x);
    if (surface == INF) return;
    double height = FALLBACK_BODY_HEIGHT;
    if (hero->collider && !hero->collider->disabled() && hero->collider->shape().type() == engine::ShapeType::RECTANGLE) {
        height = hero->collider->shape().size().y;
    }
    // The hero's origin is taken as his feet. With feet at y 200 and a height of 32 the head is at
    // 168, so a surface at 180 crosses him and one at 160 does not.
    const double feet = at.y;
    const double head = feet - height;
    if (surface < head || surface > feet) return;
    // Tested before the timer is reset, so a suppressed splash does not use up the cooldown.
    if (hero->is_camera_change_in_water) return;
    _since_splash = 0.0;
    _splash_direction = direction;
    splash({at.x, static_cast<float>(surface)});
    if (hero->sound_controller) hero->sound_controller->play_sound(PlayerSoundController::PlayerSounds::WATER_SPLASH);
}

void Water2::on_area_entered(engine::Area2D* other) {
    Player* hero = ServiceLocator::player_instance();
    if (!is_bottom_water_check(other) || !hero) return;
    if (auto* bus = EventBus::instance()) bus->on_player_water_toggle.emit(true, hero->global_position());
    // Pushes him 2 px deeper once the event has gone out, so listeners get the position he had on
    // touching the water.
    hero->translate({0, 2});
}

void Water2::on_area_exited(engine::Area2D* other) {
    if (!other) return;
    // The area that leaves is the bubble's child, so the group is looked up on its parent.
    if (engine::Node* parent = other->get_parent(); parent && parent->is_in_group(GameNames::GROUP_BUBBLES)) {
        if (auto* bubble = dynamic_cast<Bubble*>(parent)) bubble->despawn();
    }
    Player* hero = ServiceLocator::player_instance();
    if (!is_bottom_water_check(other) || !hero) return;
    // The kick is added to the speed he already has, and comes before the event so that listeners
    // see the new speed.
    if (hero->current_form == Player::Form::TOLVIN) hero->velocity.y -= static_cast<float>(hero->config.tolvin_jump_force);
    if (auto* bus = EventBus::instance()) bus->on_player_water_toggle.emit(false, hero->global_position());
}

}  // namespace game

/*
 * Flies level along one fixed direction and releases at most one bomb. The frame step chooses the
 * direction at first sight, runs the off-screen clock and decides the drop, while the physics step
 * only moves the body. Until first sight the direction is 0, so the crow stays where it was
 * placed. The bomb area's signals keep a cheap flag that must be set before the ray test is tried.
 */
#include "game/entities/enemy/crow/crow.h"

#include <cmath>

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/crow/crow_bomb.h"
#include "game/entities/player/player.h"

namespace game {

Crow::Crow() : Enemy("Crow") {
    build_parts({12, 8}, {14, 10}, SPRITE_SHEET, "audio/sfx/crow_dead");
    health = 1;
    sprite->set_autoplay("fly");
    bomb_area = create_child<engine::Area2D>("BombArea");
    // Layer 0 keeps the area from being found by others while its mask still finds the hero. Its
    // column is centred 104 px down and 200 px tall, so it spans 4 to 204 px below the crow.
    bomb_area->set_collision_layer(0);
    bomb_area->set_collision_mask(HERO_LAYER);
    // A tall column under the crow; the drop test narrows it to 8 px.
    bomb_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({24, 200}))->set_position({0, 104});
    bomb = create_child<CrowBomb>();
    bomb->set_position({0, 6});
    sight_ray_ = create_child<engine::RayCast2D>("SightRay");
    sight_ray_->set_enabled(false);
    sight_ray_->collision_mask = SIGHT_MASK;
}

void Crow::_enemy_ready() {
    if (!with_bomb) {
        if (bomb) bomb->queue_free();
        bomb = nullptr;
        return;
    }
    if (bomb) sight_ray_->add_exception(bomb);
    if (bomb_area) {
        bomb_area->area_entered.connect(this, [this](engine::Area2D*) { player_inside_bomb_area_ = true; });
        bomb_area->area_exited.connect(this, [this](engine::Area2D*) { player_inside_bomb_area_ = false; });
    }
}

void Crow::_enemy_process(double delta_sec) {
    const Player* hero = player.get();
    if (!hero || is_dead) return;
    if (!first_show_) {
        if (!is_on_screen()) return;
        first_show_ = true;
        direction_ = side_of_hero();
        set_scale({direction_, scale().y});
    }
    if (is_on_screen()) {
        disappear_timer_ = 0.0;
    } else {
        disappear_timer_ += delta_sec;
        if (disappear_timer_ > DISAPPEAR_SEC) {
            queue_free();
            return;
        }
    }
    // The timer keeps falling below 0 while the hero is elsewhere, so the first check after he
    // enters is immediate; later ones are at least DROP_CHECK_SEC apart.
    bomb_throw_check_timer_ -= delta_sec;
    if (!with_bomb || !bomb || !player_inside_bomb_area_ || bomb_fired_ || bomb_throw_check_timer_ > 0.0) return;
    bomb_throw_check_timer_ = DROP_CHECK_SEC;
    if (!clear_drop()) return;
    bomb_fired_ = true;
    // The member is cleared at once but the call runs later, so the lambda needs its own copy of
    // the pointer.
    CrowBomb* dropped = bomb;
    bomb = nullptr;
    dropped->call_deferred([dropped] { dropped->enable_falling(); });
}

bool Crow::clear_drop() const {
    const Player* hero = player.get();
    if (!hero || std::abs(hero->global_position().x - global_position().x) > DROP_REACH_X) return false;
    // Leaves the hero out, so that his own body cannot count as the obstacle in front of him.
    sight_ray_->add_exception(hero);
    // Straight down to his height: a hero 60 px lower gives {0, 60}. With x at 0 the crow's
    // mirrored scale does not bend the ray.
    sight_ray_->target_position = {0, hero->global_position().y - global_position().y};
    return !ray_hits(sight_ray_);
}

void Crow::_enemy_physics_process(double delta_sec) {
    if (is_dead) return;
    velocity.x = direction_ * speed * static_cast<float>(delta_sec);
    velocity.y = 0;
    move_and_slide();
}

}  // namespace game

/*
 * Waits for the hero below, falls, and breaks on contact. The constructor lays out the body, a
 * detection area under the tip and a hit box at the tip, and _ready() connects their signals.
 * Detection leads to start_fall(), while contacts of hit box and body both end in on_touch(),
 * which hurts the hero and then breaks the object through take_damage(). `_falling` and `_has_hit`
 * make the fall and the hurt happen once.
 */
#include "game/entities/destructible/stalactite/stalactite.h"

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/entities/pickable/pickable.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"

namespace game {

namespace {
constexpr engine::Vec2 SIZE{10, 16};
}

Stalactite::Stalactite() : Destructible("Stalactite") {
    set_scene_file_path(SCENE_PATH);
    // Hangs from its top: the origin is the ceiling point it hangs from.
    build_body("stalactite", SIZE);
    // build_body() centres the parts above the origin, at y -8; this moves them to 8, so they span
    // 0 to 16 below the ceiling point. The casts give the list one common element type.
    for (engine::Node2D* part : {static_cast<engine::Node2D*>(sprite), static_cast<engine::Node2D*>(collider)}) {
        part->set_position({0, SIZE.y * 0.5f});
    }
    visible_on_screen->set_rect({-SIZE.x * 0.5f, 0, SIZE.x, SIZE.y});
    // Leaves out BLAST_LAYER, which the base constructor had included.
    set_collision_layer(HIT_LAYER);
    set_collision_mask(1u | Pickable::HERO_LAYER);
    // Contacts are monitored for the body_entered signal connected in _ready().
    contact_monitor = true;
    max_contacts_reported = 4;
    destruction_sound = "audio/sfx/stone_break";
    debris_spawn_on_destruction = true;
    debris_textures = {"debris_stone", "debris_metal"};
    debris_count = 4;

    // The area is 24 px wide and starts at the tip: its centre is at 16 + 80 = 96, so it reaches
    // from y 16 to 176.
    detect_area = create_child<engine::Area2D>("DetectArea");
    detect_area->set_collision_layer(0);
    detect_area->set_collision_mask(Pickable::HERO_LAYER);
    detect_area->set_monitorable(false);
    detect_area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({24, DETECT_DEPTH}))
        ->set_position({0, SIZE.y + DETECT_DEPTH * 0.5f});
    // Covers the lowest 6 px, y 10 to 16, and is slightly narrower than the body.
    hit_box = create_child<engine::Area2D>("HitBox");
    hit_box->set_collision_layer(0);
    hit_box->set_collision_mask(Pickable::HERO_LAYER);
    hit_box->set_monitorable(false);
    hit_box->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({8, 6}))
        ->set_position({0, SIZE.y - 3});
}

void Stalactite::_ready() {
    Destructible::_ready();
    detect_area->area_entered.connect(this, [this](engine::Area2D* area) {
        // Several areas may enter before the deferred call runs, which is why start_fall() checks
        // `_falling` again.
        if (!_falling && ObjectTag::get(area, GameNames::TAG_PLAYER_ROOT)) call_deferred([this] { start_fall(); });
    });
    hit_box->area_entered.connect(this, [this](engine::Area2D* area) { on_touch(area); });
    body_entered.connect(this, [this](engine::Node2D* body) { on_touch(body); });
}

void Stalactite::start_fall() {
    // A shot may have broken it between the detection and this call.
    if (_falling || is_destroyed()) return;
    _falling = true;
    set_freeze(false);
    set_sleeping(false);
    free_after(FALL_LIFETIME_SEC);
}

// Hit box and body can both report one touch; `_has_hit` keeps the hero from being hurt twice. The
// fall is not a condition, so touching a hanging stalactite counts too.
void Stalactite::on_touch(engine::Node2D* node) {
    if (!_has_hit && !is_destroyed() && node) {
        if (auto* hero = ObjectTag::get_as<PlayerDamageTarget>(node, GameNames::TAG_PLAYER_ROOT)) {
            _has_hit = true;
            // Pushes the hero away from the centre line: at x 90 against 100 he goes left, and at
            // equal x he goes right.
            const engine::Vec2 direction = node->global_position().x < global_position().x ? engine::Vec2(-1, 0)
                                                                                            : engine::Vec2(1, 0);
            hero->take_damage(damage, direction, knockback, DAMAGE_SOURCE);
        }
    }
    // Full health as damage brings any remaining health to zero or below in one hit, though
    // take_damage() still applies its own checks.
    take_damage(health);
}

}  // namespace game

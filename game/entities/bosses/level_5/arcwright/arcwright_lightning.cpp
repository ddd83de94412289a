/*
 * Lays a centred row of lightning sprites over one hazard box and runs it on an age clock:
 * harmless, then shocking, then gone. The constructor makes the parts, configure takes the maker's
 * numbers, and _ready turns the width into tiles and a box, so changing width later alters
 * neither. After that _process decides each frame whether contact_ may shock.
 */
#include "game/entities/bosses/level_5/arcwright/arcwright_lightning.h"

#include <cmath>
#include <algorithm>
#include <string>

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/enemy/enemy.h"

namespace game {

ArcwrightLightning::ArcwrightLightning() : engine::Node2D("ArcwrightLightning") {
    set_scene_file_path(SCENE_PATH);
    tile_template = create_child<engine::AnimatedSprite2D>("TileTemplate");
    tile_template->set_sprite_frames(engine::Assets::sprite_frames(TILE_SHEET));
    tile_template->set_autoplay("spark");
    hazard = create_child<engine::Area2D>("Hazard");
    hazard->set_collision_layer(0);
    hazard->set_collision_mask(Enemy::HERO_LAYER);
    hazard_shape = hazard->create_child<engine::CollisionShape2D>(
        "Shape", engine::Shape2D::rectangle({static_cast<float>(width), HAZARD_HEIGHT}));
}

void ArcwrightLightning::configure(const Shock& shock) {
    lifetime = shock.lifetime;
    width = shock.width;
    damage = shock.damage;
    knockback = shock.knockback;
    damage_cooldown = shock.damage_cooldown;
    damage_delay = shock.damage_delay;
}

void ArcwrightLightning::_ready() {
    build_tiles();
    if (hazard_shape && hazard_shape->shape().type() == engine::ShapeType::RECTANGLE) {
        // The constructor sized the box from the default width, before configure could run. This
        // edits a copy, so it has to be set back; the height is kept.
        engine::Shape2D shape = hazard_shape->shape();
        shape.set_size({static_cast<float>(width), shape.size().y});
        hazard_shape->set_shape(shape);
    }
    if (hazard) contact_.watch(hazard, this);
}

void ArcwrightLightning::build_tiles() {
    if (!tile_template || tile_width <= 0) return;
    // Rounds up so the tiles cover the full width: 256 / 32 gives 8, with centres from -112 to
    // 112. The template is the first tile, hence the loop from 1.
    tile_count_ = std::max(1, static_cast<int>(std::ceil(width / tile_width)));
    const float first_x = static_cast<float>(-width / 2 + tile_width / 2);
    tile_template->set_position({first_x, tile_template->position().y});
    for (int i = 1; i < tile_count_; ++i) {
        auto* copy = create_child<engine::AnimatedSprite2D>("Tile" + std::to_string(i));
        copy->set_sprite_frames(tile_template->sprite_frames());
        copy->set_autoplay("spark");
        copy->set_position({first_x + static_cast<float>(i * tile_width), tile_template->position().y});
    }
}

void ArcwrightLightning::_process(double delta_sec) {
    if (freed_) return;
    age_ += delta_sec;
    // Tested before arming, so a lifetime no longer than damage_delay ends the strip without a
    // shock.
    if (age_ >= lifetime) {
        freed_ = true;
        queue_free();
        return;
    }
    if (!armed_) {
        if (age_ < damage_delay) return;
        armed_ = true;
    } else {
        contact_.tick(delta_sec);
    }
    if (contact_.shock_due()) shock();
}

void ArcwrightLightning::shock() { contact_.shock({0, -1}, damage, knockback, damage_cooldown, SOURCE); }

}  // namespace game

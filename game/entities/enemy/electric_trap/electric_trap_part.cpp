/*
 * Gives one spark coil its animation and an area that watches for the hero. The area's signals
 * only tell contact_ who came in or that he left; the damage itself is dealt from _process(),
 * through the contact's update.
 */
#include "game/entities/enemy/electric_trap/electric_trap_part.h"

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/enemy/enemy.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"

namespace game {

ElectricTrapPart::ElectricTrapPart(std::string name) : engine::Node2D(std::move(name)) {
    sprite = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    sprite->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
    sprite->set_autoplay("spark");
    detect_area = create_child<engine::Area2D>("DetectArea");
    detect_area->set_collision_layer(HazardContact::LAYER);
    detect_area->set_collision_mask(Enemy::HERO_LAYER);
    // The shape is 16 px high, the same as the trap's part spacing, so stacked coils leave no gap
    // between their areas.
    detect_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({10, 16}));
}

void ElectricTrapPart::_ready() {
    if (!detect_area) return;
    // Connections made by the area die with this part, so leaving the tree stops the watch.
    detect_area->area_entered.connect(this, [this](engine::Area2D* area) {
        // The area that enters is only a piece of the hero; the tag on it leads to his root node,
        // which is what gets hurt. Areas without the tag are ignored.
        if (auto* hero = ObjectTag::get_as<engine::Node2D>(area, GameNames::TAG_PLAYER_ROOT)) contact_.enter(hero);
    });
    detect_area->area_exited.connect(this, [this](engine::Area2D* area) {
        if (ObjectTag::get(area, GameNames::TAG_PLAYER_ROOT)) contact_.leave();
    });
}

// The update runs each frame, contact or not, and passes the coil's current position, so a moved
// coil hurts from where it is now.
void ElectricTrapPart::_process(double delta_sec) {
    contact_.update(delta_sec, global_position(), damage, knockback, DAMAGE_SOURCE);
}

}  // namespace game

/*
 * Swaps the intact sprite for two hidden ones when the hydrant breaks: one flies off with the
 * body, the other is handed to the parent node. The constructor prepares both, and destroy_step()
 * replaces the base step, leaving the freeing to fly_off().
 */
#include "game/entities/destructible/hydrant/hydrant.h"

#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"

namespace game {

Hydrant::Hydrant() : Destructible("Hydrant") {
    set_scene_file_path(SCENE_PATH);
    build_body("hydrant", {10, 14});
    destruction_sound = "audio/sfx/metal_break";
    take_damage_sound = "audio/sfx/object_hit";
    animator = create_child<engine::AnimatedSprite2D>("Animator");
    animator->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    animator->set_position({0, -7});
    animator->hide();
    fountain = create_child<engine::AnimatedSprite2D>("Fountain");
    fountain->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    fountain->set_position({0, -15});
    fountain->hide();
}

void Hydrant::destroy_step() {
    set_z_index(Z_INDEX_FLYING);
    hide_and_disable();
    // The fountain must leave this node, or it would fly off and be freed with it. The parent
    // check keeps it from being handed over twice.
    if (fountain && get_parent() && fountain->get_parent() == this) {
        // The position is taken before the move and written back after it, so the fountain stays
        // put under its new parent.
        const engine::Vec2 at = fountain->global_position();
        fountain->reparent(get_parent());
        fountain->set_global_position(at);
        fountain->show();
        fountain->play("fountain");
    }
    // Comes after hide_and_disable(), which would otherwise switch off the shape that the flight
    // needs.
    fly_off();
    animator->show();
    animator->play("hydrant_destroy");
}

}  // namespace game

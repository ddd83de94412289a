/*
 * Carries a thrown piece along an arc without collisions and frees it in the first frame that
 * finds it off screen.
 */
#include "game/entities/bosses/level_1/boss_1_debris.h"

#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/entities/bosses/level_1/boss_level_1.h"

namespace game {

Boss1Debris::Boss1Debris(const std::string& frame) : engine::CharacterBody2D("Debris") {
    set_collision_layer(0);
    set_collision_mask(0);
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({12, 12}));
    auto* sprite = create_child<engine::AnimatedSprite2D>("Sprite");
    sprite->set_sprite_frames(engine::Assets::sprite_frames("sprites/bosses/boss_1_arms"));
    sprite->set_autoplay(frame);
    visible_notifier = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
    visible_notifier->set_rect({-12, -12, 24, 24});
}

void Boss1Debris::_process(double) {
    // Refreshed right before the test, so the answer fits the present position. Leaving by any
    // side counts, so a piece has to start inside the view.
    visible_notifier->update_on_screen();
    if (!visible_notifier->is_on_screen()) queue_free();
}

void Boss1Debris::_physics_process(double delta_sec) {
    // A piece thrown up at 200 px/s peaks after 0.4 s, about 40 px higher.
    velocity.y += static_cast<float>(GRAVITY * delta_sec);
    move_and_slide();
}

}  // namespace game

/*
 * Moves a falling bolt by hand in each physics step until it reaches the ground height, then lays
 * a lightning strip under the same parent. The sound, the signal and the bolt's own removal follow
 * whether or not a strip could be made.
 */
#include "game/entities/bosses/level_5/arcwright/arcwright_thunderbolt.h"

#include <memory>

#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_lightning.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_sound.h"

namespace game {

ArcwrightThunderbolt::ArcwrightThunderbolt() : engine::Node2D("ArcwrightThunderbolt") {
    set_scene_file_path(SCENE_PATH);
    animator = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    animator->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    animator->set_autoplay("spark");
}

void ArcwrightThunderbolt::_physics_process(double delta_sec) {
    // Keeps a further step from striking twice.
    if (struck_) return;
    engine::Vec2 at = position();
    at.y += static_cast<float>(fall_speed * delta_sec);
    set_position(at);
    if (at.y >= ground_y) strike();
}

void ArcwrightThunderbolt::strike() {
    struck_ = true;
    const std::string scene = lightning_scene.empty() ? ArcwrightLightning::SCENE_PATH : lightning_scene;
    std::unique_ptr<engine::Node> made = engine::SceneRegistry::instance().instantiate(scene);
    // A scene of another type gives null here; `made` still owns that node and frees it on return.
    auto* strip = dynamic_cast<ArcwrightLightning*>(made.get());
    engine::Node* parent = get_parent();
    if (strip && parent) {
        strip->configure(lightning);
        // The parent takes ownership, while `strip` goes on pointing at the same node for the
        // placing below.
        parent->add_child_node(std::move(made));
        strip->set_position({static_cast<float>(lightning_center_x), static_cast<float>(ground_y + lightning_y_offset)});
    }
    play_arcwright_sound(strike_sound);
    struck.emit();
    queue_free();
}

}  // namespace game

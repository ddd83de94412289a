#include <string>
#include <vector>

#include "engine/core/class_db.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/node2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/world/environment/rope/rope.h"
#include "game/entities/world/environment/submarine/submarine.h"
#include "game/entities/world/environment/water/bubble.h"
#include "game/entities/world/environment/water/water_2.h"
#include "game/entities/world/environment/water/water_splash.h"
#include "game/entities/world/levels/placeholder_level.h"
#include "game/game_classes.h"
#include "game/global/scene_manager.h"

namespace game {

void register_world_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    // Water, bubbles, the submarine and ropes, placed in maps by these scene paths.
    db.register_class<Water2, engine::Node2D>("Water2")
        .property("water_fill_color", &Water2::water_fill_color)
        .property("water_splash", &Water2::water_splash)
        .property("water_splash_y_offset", &Water2::water_splash_y_offset)
        .property<std::vector<engine::Vec2>>(
            "polygon", [](const Water2& w) { return w.polygon(); },
            [](Water2& w, const std::vector<engine::Vec2>& points) { w.set_polygon(points); });
    scenes.register_scene(Water2::SCENE_PATH, make_scene<Water2>);
    db.register_class<WaterSplash, engine::AnimatedSprite2D>("WaterSplash");
    scenes.register_scene(WaterSplash::SCENE_PATH, make_scene<WaterSplash>);
    db.register_class<Bubble, engine::Node2D>("Bubble")
        .property("pop_speed", &Bubble::pop_speed)
        .property("sway_amplitude", &Bubble::sway_amplitude)
        .property("sway_speed", &Bubble::sway_speed);
    scenes.register_scene(Bubble::SCENE_PATH, make_scene<Bubble>);
    db.register_class<Submarine, engine::Node2D>("Submarine");
    scenes.register_scene(Submarine::SCENE_PATH, make_scene<Submarine>);
    db.register_class<Rope, engine::Node2D>("Rope")
        .property("start_point", &Rope::start_point)
        .property("end_point", &Rope::end_point);
    scenes.register_scene(Rope::SCENE_PATH, make_scene<Rope>);

    // Every level key has a stand-in made from the test map until its real level is built.
    db.register_class<PlaceholderLevel, engine::Node2D>("PlaceholderLevel");
    for (const SceneManager::LevelEntry& level : SceneManager::default_levels()) {
        if (scenes.has(level.scene)) continue;
        const std::string name = level.scene.substr(level.scene.rfind('/') + 1);
        scenes.register_scene(level.scene, [name] { return std::make_unique<PlaceholderLevel>(name); });
    }
    scenes.register_scene(PlaceholderLevel::GALLERY_SCENE,
                          [] { return std::make_unique<PlaceholderLevel>(PlaceholderLevel::GALLERY_NAME); });
}

}  // namespace game

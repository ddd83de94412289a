/*
 * Builds a level from the test map and keeps it under a black rectangle until the game is ready.
 * Entering the tree blackens the cover and emits the enter signal, _ready subscribes to
 * on_game_ready and then announces the level as loaded, and on_game_ready starts the fade.
 */
#include "game/entities/world/levels/placeholder_level.h"

#include "engine/render/canvas_layer.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/map_builder.h"
#include "engine/scene/scene_starter.h"
#include "engine/ui/color_rect.h"
#include "game/entities/world/levels/level_fade.h"
#include "game/global/event_bus.h"

namespace game {

PlaceholderLevel::PlaceholderLevel(std::string name) : engine::Node2D(std::move(name)) {
    if (auto map = engine::MapBuilder::build_level(engine::default_assets_dir(), "test_level")) {
        add_child_node(std::move(map));
    }
    create_child<engine::CameraDirector2D>("CameraDirector2D");
    create_child<engine::Node2D>("SharedObjects");
    auto* cover = create_child<engine::CanvasLayer>("FadeLayer");
    cover->set_layer(90);
    fade_rect_ = cover->create_child<engine::ColorRect>("FadeRect");
    fade_rect_->set_color(engine::Color(0, 0, 0, 1));
    fade_rect_->set_size({256, 224});
}

void PlaceholderLevel::_enter_tree() {
    LevelFade::show_black(fade_rect_);
    if (auto* bus = EventBus::instance()) bus->level_on_level_enter.emit();
}

void PlaceholderLevel::_ready() {
    if (auto* bus = EventBus::instance()) {
        // Connected before level_on_level_loaded is emitted, so a ready signal sent in answer to
        // it is still caught; one-shot, so one _ready starts at most one fade.
        bus->on_game_ready.connect(this, &PlaceholderLevel::on_game_ready, engine::CONNECT_ONE_SHOT);
        bus->level_on_level_loaded.emit();
    }
}

void PlaceholderLevel::on_game_ready() { run_task(LevelFade::fade_in_from_black(this, fade_rect_, FADE_IN_SEC)); }

void PlaceholderLevel::_exit_tree() {
    if (auto* bus = EventBus::instance()) bus->level_on_level_exit.emit();
}

}  // namespace game

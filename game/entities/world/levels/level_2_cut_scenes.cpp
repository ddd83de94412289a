/*
 * Paints two outro pictures from boxes and shapes, and moves the robot in the second one. The
 * hooks share rising_ and target_y_: set_up_scene parks the robot at his start, begin_scene lets
 * him go, _process lifts him frame by frame, and stop_scene halts him. The rise therefore runs
 * beside the typed replicas instead of holding them up.
 */
#include "game/entities/world/levels/level_2_cut_scenes.h"

#include <algorithm>

#include "engine/audio/audio_library.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/gui/cut_scenes/scene_painter.h"
#include "game/entities/gui/gui_style.h"

namespace game {

namespace {
using engine::Color;
using namespace scene_painter;

const Color SEA = Color::from_rgba8(0x3b, 0x5d, 0xc9);
}  // namespace

Level2CutScenes::Level2CutScenes() : OutroCutScenes("Level2CutScenes") {
    scene_music[0] = engine::AudioLibrary::get().load("audio/music/outro_triumph");
    scene_music[1] = engine::AudioLibrary::get().load("audio/music/outro_story");
    // 1: the docks at sunrise, the beaten machine sinking by the pier.
    {
        engine::Control* s = make_scene(0);
        sky(s, gui_style::RUST, gui_style::GOLD, 110);
        box(s, 108, 84, 40, 20, gui_style::GOLD.lerp(Color::WHITE, 0.4f));
        city(s, 110, gui_style::INK, gui_style::GOLD, 0x42u, 12, -4, 256, 0);
        box(s, 0, 110, 256, 56, SEA);
        // The offset staggers the wave lines: y 114 gives 798 % 60 = 18, y 123 gives 21.
        for (float y = 114; y < 166; y += 9) box(s, float(int(y * 7) % 60), y, 70, 1, gui_style::SKY);
        box(s, 0, 128, 96, 10, gui_style::STEEL);
        for (float x = 6; x < 96; x += 22) box(s, x, 138, 5, 28, gui_style::SLATE);
        shape(s, {{160, 166}, {172, 128}, {214, 124}, {232, 166}}, gui_style::STEEL, gui_style::INK);
        box(s, 186, 116, 12, 10, gui_style::EMBER);
        scene_1_animator = sprite(s, renamed("sprites/player/mekk", {{"default", "mekk_win", 1}}), {48, 110},
                                  "default");
        scene_1_replicas = {"OUTRO_2_SCENE_1_P1", "OUTRO_2_SCENE_1_P2"};
    }
    // 2: night on the harbour: the robot climbs out of the water towards the lit city.
    {
        engine::Control* s = make_scene(1);
        sky(s, gui_style::INK, gui_style::NIGHT, 166);
        // The remainders scatter the stars the same way on each run: star 5 lands at 265 % 250 =
        // 15, 145 % 60 = 25.
        for (int i = 0; i < 12; ++i) box(s, float((i * 53) % 250), float((i * 29) % 60), 1, 1, gui_style::SNOW);
        city(s, 90, gui_style::SLATE, gui_style::GOLD, 0x24u, 40, 120, 256, 80);
        shape(s, {{0, 166}, {0, 120}, {90, 108}, {130, 166}}, gui_style::PINE, gui_style::INK);
        scene_2_mekk_animator = sprite(s, renamed("sprites/player/mekk", {{"default", "mekk_fly", 1}}),
                                       {70, float(scene_2_mekk_start_y)}, "default");
        // Added after the robot, so that the water can cover him; his start at y 224 lies below
        // the picture's lower edge at 166.
        box(s, 0, 150, 256, 16, SEA);
        scene_2_replicas = {"OUTRO_2_SCENE_2_P1", "OUTRO_2_SCENE_2_P2", "OUTRO_2_SCENE_2_P3"};
    }
    set_process(true);
}

void Level2CutScenes::set_up_scene(int scene) {
    if (scene == 0) {
        if (scene_1_animator) scene_1_animator->play("default");
        return;
    }
    if (scene_2_mekk_animator) {
        scene_2_mekk_animator->set_position({scene_2_mekk_animator->position().x, float(scene_2_mekk_start_y)});
        scene_2_mekk_animator->play("default");
    }
    // Copied here, so a new end height counts from the next set-up.
    target_y_ = scene_2_mekk_end_y;
    if (engine::RichTextLabel* label = scene_text[1]) {
        label->set_text("");
        label->set_visible_ratio(0.0);
    }
}

// Returns at once; the flag is all that _process needs to start the rise.
engine::Task Level2CutScenes::begin_scene(int scene) {
    if (scene == 1) rising_ = true;
    co_return;
}

engine::Task Level2CutScenes::play_replicas(int scene) {
    co_await play_list(scene, scene == 0 ? scene_1_replicas : scene_2_replicas);
}

void Level2CutScenes::stop_scene(int scene) {
    if (scene == 1) rising_ = false;
}

void Level2CutScenes::_process(double delta) {
    if (!rising_ || !scene_2_mekk_animator) return;
    if (scene_control[1]) scene_control[1]->show();
    engine::Vec2 at = scene_2_mekk_animator->position();
    if (double(at.y) <= target_y_) return;
    // The clamp stops a long frame from overshooting. The climb from 224 to 60 at 18 a second
    // takes about 9.1 seconds.
    at.y = float(std::max(double(at.y) - scene_2_mekk_move_speed * delta, target_y_));
    scene_2_mekk_animator->set_position(at);
}

}  // namespace game

/*
 * Builds an outro of two painted scenes whose second picture is held back. The constructor draws
 * both and fills the text lists; set_up_scene hides the second picture, and play_replicas shows it
 * between the intro and outro lists. For that the whole picture hangs under one control,
 * scene_2_visual, which can be switched with a single call while the scene's text goes on.
 */
#include "game/entities/world/levels/level_4_cut_scenes.h"

#include "engine/audio/audio_library.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/gui/cut_scenes/scene_painter.h"
#include "game/entities/gui/gui_style.h"

namespace game {

namespace {
using engine::Color;
using namespace scene_painter;

const Color PLUM = Color::from_rgba8(0x5d, 0x27, 0x5d);
}  // namespace

Level4CutScenes::Level4CutScenes() : OutroCutScenes("Level4CutScenes") {
    scene_music[0] = engine::AudioLibrary::get().load("audio/music/outro_triumph");
    scene_music[1] = engine::AudioLibrary::get().load("audio/music/outro_story");
    // 1: the radio tower broken in the storm, the robot on the roof below it.
    {
        engine::Control* s = make_scene(0);
        sky(s, PLUM, gui_style::INK, 166);
        shape(s, {{60, 0}, {120, 0}, {100, 30}, {40, 24}}, gui_style::INK, PLUM);
        shape(s, {{124, 26}, {134, 26}, {126, 50}, {138, 50}, {118, 84}, {122, 58}, {112, 58}}, gui_style::SKY,
              gui_style::SNOW);
        city(s, 140, gui_style::INK, gui_style::GOLD, 0x44u, 5);
        // The tower, its top bent over.
        shape(s, {{170, 140}, {186, 40}, {194, 40}, {210, 140}}, gui_style::STEEL, gui_style::SLATE);
        // Shares the edge from (186, 40) to (194, 40) with the shaft above, so the bent top joins
        // it without a gap.
        shape(s, {{186, 40}, {194, 40}, {226, 24}, {222, 18}}, gui_style::STEEL, gui_style::SLATE);
        for (float y = 56; y < 140; y += 14) box(s, 178 + (y - 56) / 10, y, 24 - (y - 56) / 5, 2, gui_style::INK);
        box(s, 222, 16, 6, 6, gui_style::RUST);
        box(s, 0, 140, 256, 26, gui_style::INK);
        sprite(s, renamed("sprites/player/mekk", {{"win", "mekk_win", 1}}), {90, 124}, "win");
        scene_1_replicas = {"OUTRO_4_SCENE_1_P1", "OUTRO_4_SCENE_1_P2"};
    }
    // 2: darkness, then the villain's power station far off on the horizon.
    {
        engine::Control* s = make_scene(1);
        scene_2_visual = s->create_child<engine::Control>("Visual");
        scene_2_visual->set_rect({{0, 0}, {256, 166}});
        // The control covers the whole 256 by 166 picture, so it is told to ignore the mouse
        // rather than catch it.
        scene_2_visual->set_mouse_filter(engine::MouseFilter::IGNORE);
        s->move_child(scene_2_visual, 0);
        sky(scene_2_visual, gui_style::INK, PLUM, 166);
        box(scene_2_visual, 0, 130, 256, 36, gui_style::INK);
        box(scene_2_visual, 150, 70, 50, 60, gui_style::SLATE);
        box(scene_2_visual, 160, 40, 10, 30, gui_style::SLATE);
        box(scene_2_visual, 180, 50, 10, 20, gui_style::SLATE);
        // Six windows, x 154 to 194; the last ends at 198, inside the building's right wall at
        // 200.
        for (float x = 154; x < 196; x += 8) box(scene_2_visual, x, 80, 4, 6, gui_style::SKY);
        shape(scene_2_visual, {{163, 40}, {170, 20}, {166, 34}, {176, 10}}, gui_style::SKY, gui_style::SNOW);
        // Five poles, x 0 to 112. The post spans x + 10 to x + 12 and the arm x + 4 to x + 18, so
        // both are centred on x + 11.
        for (float x = 0; x < 140; x += 28) {
            box(scene_2_visual, x + 10, 96, 2, 34, gui_style::STEEL);
            box(scene_2_visual, x + 4, 98, 14, 2, gui_style::STEEL);
        }
        // The wire ends at 150, where the station's left wall begins.
        box(scene_2_visual, 0, 104, 150, 1, gui_style::SKY);
        scene_2_replicas_intro = {"OUTRO_4_SCENE_2_INTRO_P1", "OUTRO_4_SCENE_2_INTRO_P2"};
        scene_2_replicas_outro = {"OUTRO_4_SCENE_2_OUTRO_P1", "OUTRO_4_SCENE_2_OUTRO_P2"};
    }
}

void Level4CutScenes::set_up_scene(int scene) {
    if (scene != 1) return;
    // Hidden at set-up, not in the constructor, so a scene set up again also begins dark.
    if (scene_2_visual) scene_2_visual->hide();
    if (engine::RichTextLabel* label = scene_text[1]) label->set_text("");
}

engine::Task Level4CutScenes::play_replicas(int scene) {
    if (scene == 0) {
        co_await play_list(scene, scene_1_replicas);
        co_return;
    }
    co_await play_list(scene, scene_2_replicas_intro);
    // Has to stay between the two lists: the intro is read in the dark, the outro over the
    // picture.
    if (scene_2_visual) scene_2_visual->show();
    co_await play_list(scene, scene_2_replicas_outro);
}

}  // namespace game

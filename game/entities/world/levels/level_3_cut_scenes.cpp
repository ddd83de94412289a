/*
 * Paints the two pictures of an outro from flat boxes, polygons and a sprite, all inside the
 * constructor, and fills the lists of text keys that go with them. After that only two hooks are
 * left: set_up_scene resets the second scene, and play_replicas hands the lists to play_list in
 * order. Scenes are counted from 0 in the code, so the blocks marked 1 and 2 are indices 0 and 1.
 */
#include "game/entities/world/levels/level_3_cut_scenes.h"

#include "engine/audio/audio_library.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/gui/cut_scenes/scene_painter.h"
#include "game/entities/gui/gui_style.h"

namespace game {

namespace {
using engine::Color;
using namespace scene_painter;

const Color MOSS = Color::from_rgba8(0x38, 0xb7, 0x64);
}  // namespace

Level3CutScenes::Level3CutScenes() : OutroCutScenes("Level3CutScenes") {
    scene_music[0] = engine::AudioLibrary::get().load("audio/music/outro_triumph");
    scene_music[1] = engine::AudioLibrary::get().load("audio/music/outro_story");
    // 1: the mountain road at noon, the truck on its side against the rocks, smoke rising.
    {
        engine::Control* s = make_scene(0);
        sky(s, gui_style::SKY, gui_style::MIST, 120);
        shape(s, {{0, 120}, {60, 40}, {120, 120}}, gui_style::STEEL, gui_style::SLATE);
        shape(s, {{90, 120}, {170, 30}, {256, 120}}, gui_style::MIST, gui_style::STEEL);
        shape(s, {{150, 48}, {170, 30}, {190, 48}}, gui_style::SNOW, gui_style::MIST);
        box(s, 0, 120, 256, 46, gui_style::PINE);
        box(s, 0, 136, 256, 14, gui_style::SLATE);
        // Road dashes: x runs 4, 28, ... 244, and the last dash is 12 wide, so it ends exactly at
        // the right edge, 256.
        for (float x = 4; x < 256; x += 24) box(s, x, 142, 12, 2, gui_style::GOLD);
        // The truck, overturned.
        box(s, 130, 104, 80, 34, gui_style::RUST);
        box(s, 206, 112, 24, 26, gui_style::STEEL);
        box(s, 212, 116, 12, 8, gui_style::SKY);
        box(s, 140, 96, 14, 10, gui_style::INK);
        box(s, 176, 96, 14, 10, gui_style::INK);
        // Each puff is 5 to the right of and 12 above the one before: the first is at (150, 80),
        // the fifth at (170, 32).
        for (int i = 0; i < 5; ++i) box(s, 150 + float(i) * 5, 80 - float(i) * 12, 10, 9, gui_style::MIST);
        box(s, 196, 100, 6, 6, gui_style::EMBER);
        // The first name in the triple is the one sprite() asks for, so "win" here must match the
        // last argument.
        sprite(s, renamed("sprites/player/mekk", {{"win", "mekk_win", 1}}), {70, 124}, "win");
        scene_1_replicas = {"OUTRO_3_SCENE_1_P1", "OUTRO_3_SCENE_1_P2"};
    }
    // 2: evening over the valley: the helicopter carries the robot home.
    {
        engine::Control* s = make_scene(1);
        scene_2_visual = s->create_child<engine::Control>("Visual");
        scene_2_visual->set_rect({{0, 0}, {256, 166}});
        scene_2_visual->set_mouse_filter(engine::MouseFilter::IGNORE);
        // Child order matters: the picture is created last, and index 0 puts it ahead of whatever
        // make_scene already placed in s.
        s->move_child(scene_2_visual, 0);
        sky(scene_2_visual, gui_style::NIGHT, gui_style::EMBER, 166);
        shape(scene_2_visual, {{0, 166}, {0, 120}, {80, 96}, {160, 130}, {256, 100}, {256, 166}}, MOSS, gui_style::INK);
        box(scene_2_visual, 96, 40, 60, 2, gui_style::INK);
        box(scene_2_visual, 110, 44, 34, 16, gui_style::SLATE);
        box(scene_2_visual, 138, 46, 8, 8, gui_style::SKY);
        box(scene_2_visual, 84, 50, 28, 3, gui_style::SLATE);
        box(scene_2_visual, 118, 60, 2, 24, gui_style::INK);
        // x 119 is the middle of the line drawn just above, which spans 118 to 120.
        sprite(scene_2_visual, renamed("sprites/player/mekk", {{"hang", "mekk_fall", 1}}), {119, 94}, "hang");
        scene_2_replicas_intro = {"OUTRO_3_SCENE_2_INTRO_P1", "OUTRO_3_SCENE_2_INTRO_P2"};
        scene_2_replicas_outro = {"OUTRO_3_SCENE_2_OUTRO_P1", "OUTRO_3_SCENE_2_OUTRO_P2"};
    }
}

void Level3CutScenes::set_up_scene(int scene) {
    if (scene != 1) return;
    if (scene_2_visual) scene_2_visual->show();
    // Emptied so the scene does not open on text left in its label.
    if (engine::RichTextLabel* label = scene_text[1]) label->set_text("");
}

engine::Task Level3CutScenes::play_replicas(int scene) {
    if (scene == 0) {
        co_await play_list(scene, scene_1_replicas);
        co_return;
    }
    // An index other than 0 lands here; the two lists run back to back with the picture unchanged.
    co_await play_list(scene, scene_2_replicas_intro);
    co_await play_list(scene, scene_2_replicas_outro);
}

}  // namespace game

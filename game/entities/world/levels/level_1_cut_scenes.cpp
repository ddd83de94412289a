/*
 * Builds two outro pictures up front and animates the second, where a robot paces while text is
 * typed. The methods take a zero-based scene number, so scene 1 is the second picture.
 * set_up_scene starts the walk, _process moves the robot, and turn() reverses it at either end.
 * These share current_state and need_move, and stop_scene ends the pacing by clearing need_move.
 */
#include "game/entities/world/levels/level_1_cut_scenes.h"

#include "engine/audio/audio_library.h"
#include "engine/core/tween.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/ui/color_rect.h"
#include "game/entities/gui/cut_scenes/scene_painter.h"
#include "game/entities/gui/gui_style.h"

namespace game {

namespace {
using engine::Color;
using namespace scene_painter;

}  // namespace

Level1CutScenes::Level1CutScenes() {
    music_always_restarts = true;
    scene_music[0] = engine::AudioLibrary::get().load("audio/music/outro_triumph");
    scene_music[1] = engine::AudioLibrary::get().load("audio/music/outro_story");
    // 1: the factory hall after the fight: the boss's wreck smoking under the cranes.
    {
        engine::Control* s = make_scene(0);
        sky(s, gui_style::INK, gui_style::SLATE, 166);
        // Six columns, at x 12, 60, 108, 156, 204 and 252, each with a short crosspiece that
        // starts 4 px further left.
        for (float x = 12; x < 256; x += 48) {
            box(s, x, 0, 6, 130, gui_style::INK);
            box(s, x - 4, 20, 14, 3, gui_style::STEEL);
        }
        box(s, 0, 24, 256, 4, gui_style::STEEL);
        box(s, 150, 28, 2, 40, gui_style::MIST);
        box(s, 144, 68, 14, 6, gui_style::GOLD);
        box(s, 0, 130, 256, 36, gui_style::INK);
        box(s, 0, 128, 256, 2, gui_style::STEEL);
        // The wreck: a toppled press with a cracked dome and broken arms.
        shape(s, {{120, 130}, {132, 96}, {196, 92}, {214, 130}}, gui_style::STEEL, gui_style::SLATE);
        box(s, 150, 84, 30, 12, gui_style::RUST);
        box(s, 158, 86, 6, 4, gui_style::EMBER);
        box(s, 200, 112, 28, 6, gui_style::STEEL);
        box(s, 222, 106, 6, 18, gui_style::SLATE);
        box(s, 104, 118, 22, 5, gui_style::STEEL);
        // Four puffs that rise to the right and shrink, from size 8 at (160, 70) to size 5 at
        // (178, 40).
        for (int i = 0; i < 4; ++i) box(s, 160 + float(i) * 6, 70 - float(i) * 10, 8 - float(i), 8 - float(i), gui_style::MIST);
        sprite(s, renamed("sprites/player/mekk", {{"win", "mekk_win", 1}}), {64, 112}, "win");
        scene_1_replicas = {"OUTRO_1_SCENE_1_P1", "OUTRO_1_SCENE_1_P2"};
    }
    // 2: the inventor's garage at dusk; the robot paces while the inventor speaks.
    {
        engine::Control* s = make_scene(1, 44);
        box(s, 0, 0, 256, 166, gui_style::PINE.lerp(gui_style::INK, 0.55f));
        for (float x = 8; x < 256; x += 40) box(s, x, 12, 24, 44, gui_style::INK);
        box(s, 0, 122, 256, 44, gui_style::INK);
        box(s, 0, 120, 256, 2, gui_style::STEEL);
        box(s, 20, 96, 40, 24, gui_style::RUST);
        box(s, 24, 90, 32, 6, gui_style::STEEL);
        box(s, 206, 70, 36, 50, gui_style::SLATE);
        box(s, 212, 76, 24, 14, gui_style::SKY);
        box(s, 212, 96, 10, 4, gui_style::GOLD);
        scene_2_mekk_animator = sprite(
            s, renamed("sprites/player/mekk", {{"walk", "mekk_walk", 1}, {"turn", "mekk_turn_left", 0}}),
            {WALK_LEFT_X, WALK_Y}, "walk");
        scene_2_dialog_box = text_box(1);
        gui_style::add_panel(scene_2_dialog_box, {{3, 3}, {36, 36}}, gui_style::INK);
        // Positioned inside the text box: 21 is the middle of the panel, which starts at 3 and is
        // 36 wide.
        scene_2_animator = sprite(scene_2_dialog_box,
                                  renamed("sprites/ui/dialog/portraits", {{"talk", "sprock", 1}, {"idle", "sprock_idle", 1}}),
                                  {21, 21}, "idle");
        scene_2_replicas = {"OUTRO_1_SCENE_2_P1", "OUTRO_1_SCENE_2_P2", "OUTRO_1_SCENE_2_P3"};
    }
    set_process(true);
}

// Puts the robot back at the left end, whatever an earlier walk left behind. Taking the absolute x
// scale undoes the mirroring of a turn, so it faces right again.
void Level1CutScenes::start_walk() {
    if (!scene_2_mekk_animator) return;
    scene_2_mekk_animator->set_position({WALK_LEFT_X, WALK_Y});
    const engine::Vec2 scale = scene_2_mekk_animator->scale();
    scene_2_mekk_animator->set_scale({std::abs(scale.x), scale.y});
    current_state = Level1CutSceneMekkState::MOVE_RIGHT;
    scene_2_mekk_animator->play("walk");
    need_move = true;
}

// The limit is tested before the step, so the robot can pass it by up to one step, and the turn
// begins on the following frame. The overshoot does no harm, since the next leg tests only the
// opposite limit.
void Level1CutScenes::_process(double delta) {
    if (!need_move || !scene_2_mekk_animator) return;
    engine::Vec2 at = scene_2_mekk_animator->position();
    const float step = float(move_speed * delta);
    switch (current_state) {
        case Level1CutSceneMekkState::MOVE_RIGHT:
            if (at.x < WALK_RIGHT_X) {
                at.x += step;
                scene_2_mekk_animator->set_position(at);
                return;
            }
            break;
        case Level1CutSceneMekkState::MOVE_LEFT:
            if (at.x > WALK_LEFT_X) {
                at.x -= step;
                scene_2_mekk_animator->set_position(at);
                return;
            }
            break;
        case Level1CutSceneMekkState::TURN:
            return;
    }
    // Set before the task starts, so the following frames return at the TURN case and do not start
    // a second turn.
    current_state = Level1CutSceneMekkState::TURN;
    run_task(turn());
}

engine::Task Level1CutScenes::turn() {
    engine::AnimatedSprite2D* robot = scene_2_mekk_animator;
    robot->play("turn");
    co_await engine::wait(robot->animation_finished);
    // During the wait the scene may have stopped or the walk may have been restarted; mirroring
    // the robot then would leave it facing the wrong way.
    if (!need_move || current_state != Level1CutSceneMekkState::TURN) co_return;
    robot->play("walk");
    const engine::Vec2 scale = robot->scale();
    robot->set_scale({-scale.x, scale.y});
    // scale still holds the value from before the mirroring, hence the minus: an old x scale of 1
    // becomes -1 and the robot moves left.
    current_state = -scale.x > 0 ? Level1CutSceneMekkState::MOVE_RIGHT : Level1CutSceneMekkState::MOVE_LEFT;
}

void Level1CutScenes::set_up_scene(int scene) {
    if (scene != 1) return;
    // Made transparent here so that begin_scene has a fade from 0 to 1 to play.
    if (scene_2_dialog_box) scene_2_dialog_box->set_modulate(Color(1, 1, 1, 0));
    start_walk();
}

// Finishes only when the text box is fully visible; the first scene has no box to fade and returns
// at once.
engine::Task Level1CutScenes::begin_scene(int scene) {
    if (scene != 1 || !scene_2_dialog_box) co_return;
    auto tween = create_tween();
    gui_style::fade(*tween, scene_2_dialog_box, 1.0f, 1.0);
    co_await engine::wait(tween->finished);
}

engine::Task Level1CutScenes::play_replicas(int scene) {
    co_await play_list(scene, scene == 0 ? scene_1_replicas : scene_2_replicas);
}

// The portrait talks only while letters are being typed and idles between phrases.
void Level1CutScenes::on_typing(int scene, bool typing) {
    if (scene == 1 && scene_2_animator) scene_2_animator->play(typing ? "talk" : "idle");
}

// The robot stops where it is, and a turn still waiting for its animation ends at its own check of
// this flag.
void Level1CutScenes::stop_scene(int scene) {
    if (scene == 1) need_move = false;
}

}  // namespace game

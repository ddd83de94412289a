/*
 * Plays a finale scene: a hero frees an ally hanging from a rope, two friends walk in, and the
 * next finale level loads. The constructor paints the hall and creates the actors, with invisible
 * markers for where they should end up; set_up hides those who enter later. run_sequence then
 * plays the steps strictly one after another, waiting for each move, pause and dialog. Dialogs go
 * out over the EventBus, and the sequence resumes on its dialog_finished signal. Most steps check
 * their actors first, so a missing one shortens the scene instead of stopping it.
 */
#include "game/entities/world/levels/level_final_1.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/core/tween.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "game/entities/dialog_system/dialog_resource.h"
#include "game/entities/dialog_system/dialog_system.h"
#include "game/entities/dialog_system/events/dialog_text_event.h"
#include "game/entities/gui/cut_scenes/scene_painter.h"
#include "game/entities/gui/gui_style.h"
#include "game/global/event_bus.h"

namespace game {

namespace {
using engine::Color;
using engine::Vec2;
using namespace scene_painter;

const Color PLUM = Color::from_rgba8(0x5d, 0x27, 0x5d);
const Color ROPE = Color::from_rgba8(0xa7, 0x70, 0x3c);
constexpr float GROUND_Y = 150;

// Adds an invisible named point; the parent owns it and the returned pointer only refers to it.
engine::Node2D* marker(engine::Node* parent, const char* name, Vec2 at) {
    auto* node = parent->create_child<engine::Node2D>(name);
    node->set_position(at);
    return node;
}

struct Line {
    const char* speaker;
    const char* key;
};

// Turns speaker and text-key pairs into a dialog shown at the top, and flags the last event as the
// end. The list must hold at least one line, because back() is called on the events.
DialogResource dialog_of(std::initializer_list<Line> lines) {
    DialogResource dialog;
    dialog.show_on_top = true;
    for (const Line& line : lines) {
        DialogTextEvent event;
        event.character = line.speaker;
        event.text = line.key;
        dialog.add(std::move(event));
    }
    dialog.events.back()->is_end_of_dialog = true;
    return dialog;
}
}  // namespace

LevelFinal1::LevelFinal1() : FinaleScene("level_final_1", SceneManager::Levels::LevelFinal1) {
    // show_dialog waits for dialog_finished, so the scene brings its own dialog system before any
    // sequence runs.
    add_child(std::make_unique<DialogSystem>());
    music = engine::AudioLibrary::get().load("audio/music/outro_story");
    laser_sound = engine::AudioLibrary::get().load("audio/sfx/laser");
    landing_sound = engine::AudioLibrary::get().load("audio/sfx/landing_thud");
    // The villain's hall after the last fight: pillars, a broken reactor, the ally hanging
    // from a crane hook above the floor.
    engine::CanvasLayer* p = picture;
    sky(p, PLUM.lerp(gui_style::INK, 0.5f), gui_style::INK, int(GROUND_Y));
    // Four pillars, at x 4, 68, 132 and 196, each 14 wide with a lighter strip 2 in from its left
    // side.
    for (float x = 0; x < 256; x += 64) {
        box(p, x + 4, 0, 14, GROUND_Y, gui_style::SLATE);
        box(p, x + 6, 0, 2, GROUND_Y, gui_style::STEEL);
    }
    box(p, 0, 12, 256, 6, gui_style::STEEL);
    box(p, 150, 18, 20, 8, gui_style::SLATE);
    shape(p, {{200, GROUND_Y}, {208, 80}, {248, 80}, {256, GROUND_Y}}, gui_style::STEEL, gui_style::INK);
    box(p, 214, 90, 28, 14, gui_style::SKY.lerp(gui_style::INK, 0.6f));
    box(p, 0, GROUND_Y, 256, 74, gui_style::INK);
    box(p, 0, GROUND_Y, 256, 2, gui_style::STEEL);
    for (float x = 10; x < 256; x += 30) box(p, x, GROUND_Y + 12, 16, 2, gui_style::INK);
    // The rope is a node of its own so that it can be hidden when it is cut, while the crane
    // stays.
    rope = marker(p, "Rope", {0, 0});
    // Starts at y 26, where the hook block ends (18 + 8), and reaches 74. Its middle is (160, 50),
    // the very point the shot is aimed at, so the two should be moved together.
    box(rope, 159, 26, 2, 48, ROPE);
    rope_point = marker(p, "RopePoint", {160, 50});
    vantor = sprite(p, engine::Assets::sprite_frames("sprites/story/vantor"), {160, 88}, "tied");
    // Markers for standing places lie on the floor line; run_sequence passes them through
    // foot_target to get the sprite's own position.
    vantor_fall_point = marker(p, "VantorFallPoint", {160, GROUND_Y});
    mekk = sprite(p,
                  renamed("sprites/player/mekk", {{"walk", "mekk_walk", 1},
                                                  {"rescue", "mekk_idle_fire_up", 1},
                                                  {"idle", "mekk_idle", 1},
                                                  {"loop", "mekk_idle_hello", 1},
                                                  {"pose", "mekk_win", 1}}),
                  {-40, 120}, "idle");
    mekk_target = marker(p, "MekkTarget", {96, GROUND_Y});
    fubb = sprite(p, engine::Assets::sprite_frames("sprites/story/fubb"), {-40, 140}, "idle");
    fubb_target = marker(p, "FubbTarget", {56, GROUND_Y});
    // Both names lead to the same clip, since walk_in_allies asks each mover for "walk".
    lirabel = sprite(p, renamed("sprites/npc/lirabel", {{"walk", "idle", 1}, {"idle", "idle", 1}}), {-40, 130}, "idle");
    // A negative x scale mirrors the sprite.
    lirabel->set_scale({-1, 1});
    lirabel_target = marker(p, "LirabelTarget", {32, GROUND_Y});
    auto* shot = marker(p, "Laser", {0, 0});
    // Both bars are centred on the node's origin and form a small cross, so the laser's position
    // is the middle of the shot.
    box(shot, -3, -1, 6, 2, gui_style::SKY);
    box(shot, -1, -3, 2, 6, gui_style::SNOW);
    laser = shot;
}

void LevelFinal1::set_up() {
    play(vantor, "tied");
    // The tied ally is left out, as he is in view from the start; the others are shown when their
    // step comes.
    for (engine::CanvasItem* item : std::initializer_list<engine::CanvasItem*>{mekk, fubb, lirabel, laser}) {
        if (item) item->hide();
    }
    if (auto* audio = AudioManager::instance(); audio && music) audio->play_music(music);
}

DialogResource LevelFinal1::first_dialog() {
    DialogResource dialog = dialog_of({{"mekk", "FINAL1_MEKK_FREED_P1"},
                                       {"mekk", "FINAL1_MEKK_FREED_P2"},
                                       {"vantor", "FINAL1_VT_NORESCUE_P1"},
                                       {"vantor", "FINAL1_VT_NORESCUE_P2"},
                                       {"vantor", "FINAL1_VT_MYSELF_P1"},
                                       {"vantor", "FINAL1_VT_MYSELF_P2"}});
    // The cast holds because dialog_of adds nothing but text events. The callback hangs on the
    // last line and switches the hero to his "loop" animation.
    static_cast<DialogTextEvent&>(*dialog.events.back()).callback = DialogCallback(this, [this] { play(mekk, "loop"); });
    return dialog;
}

DialogResource LevelFinal1::second_dialog() {
    return dialog_of({{"lirabel2", "FINAL1_LIRABEL_1"},
                      {"lirabel2", "FINAL1_LIRABEL_2_P1"},
                      {"lirabel2", "FINAL1_LIRABEL_2_P2"},
                      {"vantor", "FINAL1_VT_THANKS_1_P1"},
                      {"vantor", "FINAL1_VT_THANKS_1_P2"},
                      {"vantor", "FINAL1_VT_THANKS_2"},
                      {"vantor", "FINAL1_VT_THANKS_3_P1"},
                      {"vantor", "FINAL1_VT_THANKS_3_P2"}});
}

// Takes the dialog by value so that it lives in the coroutine's frame: the signal carries only a
// pointer, which must stay good until dialog_finished arrives.
engine::Task LevelFinal1::show_dialog(DialogResource dialog) {
    EventBus& bus = EventBus::get();
    bus.show_dialog_with_portrait.emit(&dialog);
    co_await engine::wait(bus.dialog_finished);
}

engine::Task LevelFinal1::run_sequence() {
    if (mekk && mekk_target) {
        mekk->show();
        const Vec2 target = foot_target(mekk, mekk_target);
        // Starts at the target's height, so the walk runs level and only x changes.
        mekk->set_position({float(offscreen_x), target.y});
        play(mekk, "walk");
        co_await move(mekk, target, mekk_move_time, engine::TransitionType::SINE, engine::EaseType::OUT);
    }
    play(mekk, "rescue");
    co_await engine::wait_seconds(aim_delay, false);
    if (laser && rope_point) {
        if (auto* audio = AudioManager::instance(); audio && laser_sound) audio->play_audio(laser_sound);
        // The shot leaves 6 to the right of and 14 above the hero's position: from (96, 120) it
        // would start at (102, 106).
        laser->set_position(mekk ? mekk->position() + Vec2(6, -14) : laser->position());
        laser->show();
        co_await move(laser, rope_point->position(), laser_time, engine::TransitionType::LINEAR,
                      engine::EaseType::IN_OUT);
        laser->hide();
        // The cut rope's lower part falls away with the ally.
        if (rope) rope->hide();
    }
    play(mekk, "idle");
    if (vantor) {
        play(vantor, "freed");
        if (vantor_fall_point) {
            // QUAD with IN starts slowly and speeds up, as a falling body does.
            co_await move(vantor, foot_target(vantor, vantor_fall_point), vantor_fall_time,
                          engine::TransitionType::QUAD, engine::EaseType::IN);
        }
        // Played after the awaited move, so the thud falls together with the landing.
        if (auto* audio = AudioManager::instance(); audio && landing_sound) audio->play_audio(landing_sound);
        play(vantor, "idle");
    }
    co_await engine::wait_seconds(vantor_landed_pause, false);
    co_await show_dialog(first_dialog());
    play(mekk, "pose");
    co_await engine::wait_seconds(step_pause, false);
    co_await walk_in_allies();
    co_await show_dialog(second_dialog());
    // Comes last, once the second dialog is finished, because it leaves this scene for the next.
    SceneManager::get().load_level_by_index(SceneManager::Levels::LevelFinal2);
}

// Brings the friends in side by side. They share one distance and one duration, so they walk at
// the same speed, keep their spacing and arrive together.
engine::Task LevelFinal1::walk_in_allies() {
    std::vector<std::pair<engine::AnimatedSprite2D*, Vec2>> movers;
    if (fubb && fubb_target) movers.emplace_back(fubb, foot_target(fubb, fubb_target));
    if (lirabel && lirabel_target) movers.emplace_back(lirabel, foot_target(lirabel, lirabel_target));
    // With nobody to move, the tween would have no steps to finish, so the wait on it is avoided.
    if (movers.empty()) co_return;
    float travel = 0;
    // The longest way in counts for all. If offscreen_x is -40 and the targets are x 56 and 32,
    // the ways are 96 and 72, so travel is 96: the first starts at -40 and the second at -64, 24
    // apart as at the end.
    for (const auto& [sprite, target] : movers) travel = std::max(travel, target.x - float(offscreen_x));
    auto tween = create_tween();
    // Without this the movers would walk in one after the other.
    tween->set_parallel(true);
    for (const auto& [sprite, target] : movers) {
        sprite->show();
        sprite->set_position({target.x - travel, target.y});
        play(sprite, "walk");
        // The cast makes the object's type agree with the Node2D getter and setter passed beside
        // it.
        tween->tween_property(static_cast<engine::Node2D*>(sprite), &engine::Node2D::position, &engine::Node2D::set_position, target,
                                    walk_in_time);
    }
    co_await engine::wait(tween->finished);
    play(fubb, "idle");
    play(lirabel, "idle");
}

}  // namespace game

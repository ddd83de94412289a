/*
 * Draws a sunset ring road with two scooter riders and plays their wordless ride-off. The
 * constructor paints the picture back to front and records where the riders stop; set_up() hides
 * them and starts the music. run_sequence() then awaits one step after another, with ride()
 * turning distances into durations, so the timing follows from the speeds and pauses in the
 * header. After the fade it loads finale scene 3.
 */
#include "game/entities/world/levels/level_final_2.h"

#include <algorithm>

#include "engine/audio/audio_library.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "game/entities/gui/cut_scenes/scene_painter.h"
#include "game/entities/gui/gui_style.h"

namespace game {

namespace {
using engine::Color;
using engine::Vec2;
using namespace scene_painter;

constexpr float ROAD_Y = 168;

// A scooter under a rider sprite drawn centred on its position; `height` is the rider's
// half-height, so the wheels sit on the road.
void scooter(engine::Node* rider, float height, const Color& paint) {
    // The boxes are parented to the rider, so moving the sprite moves its scooter. With `height`
    // 15 the wheels span y 10 to 16 below the sprite's centre.
    box(rider, -12, height - 10, 24, 5, paint);
    box(rider, 8, height - 20, 3, 12, gui_style::STEEL);
    box(rider, 6, height - 21, 8, 2, gui_style::INK);
    for (float x : {-10.0f, 6.0f}) {
        box(rider, x, height - 5, 6, 6, gui_style::INK);
        box(rider, x + 2, height - 3, 2, 2, gui_style::MIST);
    }
}

engine::Node2D* stop_marker(engine::Node* parent, const char* name, Vec2 at) {
    auto* node = parent->create_child<engine::Node2D>(name);
    node->set_position(at);
    return node;
}
}  // namespace

LevelFinal2::LevelFinal2() : FinaleScene("level_final_2", SceneManager::Levels::LevelFinal2) {
    music = engine::AudioLibrary::get().load("audio/music/outro_triumph");
    horn_sound = engine::AudioLibrary::get().load("audio/sfx/horn");
    // Sunset over the city's ring road, the two riders heading home.
    engine::CanvasLayer* p = picture;
    sky(p, gui_style::RUST, gui_style::GOLD, 130);
    box(p, 150, 96, 44, 22, gui_style::GOLD.lerp(gui_style::SNOW, 0.5f));
    city(p, 130, gui_style::INK.lerp(gui_style::RUST, 0.3f), gui_style::GOLD, 0x77u, 20, -4, 256, 0);
    box(p, 0, 130, 256, 26, gui_style::PINE.lerp(gui_style::INK, 0.4f));
    box(p, 0, 156, 256, 68, gui_style::SLATE);
    box(p, 0, 156, 256, 2, gui_style::STEEL);
    for (float x = 0; x < 256; x += 32) box(p, x + 4, 190, 16, 2, gui_style::GOLD);
    box(p, 0, 210, 256, 14, gui_style::INK);
    vantor = sprite(p, engine::Assets::sprite_frames("sprites/story/vantor"), {0, 0}, "ride");
    // The negative x scale mirrors the rider to face left, the way both ride.
    vantor->set_scale({-1, 1});
    scooter(vantor, 15, gui_style::EMBER);
    // ride_in() and run_sequence() play "ride" and "ride_look" on this sprite, so both names must
    // stay in the list.
    mekk = sprite(p, renamed("sprites/player/mekk", {{"ride", "mekk_idle", 1}, {"ride_look", "mekk_idle_hello", 1}}),
                  {0, 0}, "ride");
    mekk->set_scale({-1, 1});
    scooter(mekk, 16, gui_style::SKY);
    // The offset must match the half-height given to scooter(): 168 - 15 puts Vantor's centre at y
    // 153. His stop is 48 pixels further left, so he passes the robot on the way in and is ahead
    // for the exit.
    vantor_stop = stop_marker(p, "VantorStop", {112, ROAD_Y - 15});
    mekk_stop = stop_marker(p, "MekkStop", {160, ROAD_Y - 16});
}

void LevelFinal2::set_up() {
    if (mekk) mekk->hide();
    if (vantor) vantor->hide();
    if (auto* audio = AudioManager::instance(); audio && music) audio->play_music(music);
}

engine::Task LevelFinal2::ride(engine::AnimatedSprite2D* sprite, Vec2 to, double speed, bool leaving) {
    // The floor of 1 keeps a zero or negative speed from breaking the division. Riding in from x
    // 300 to 160 at speed 140 takes 1 second.
    const double seconds = (to - sprite->position()).length() / std::max(speed, 1.0);
    co_await move(sprite, to, seconds, leaving ? engine::TransitionType::QUAD : engine::TransitionType::LINEAR,
                  engine::EaseType::IN);
}

engine::Task LevelFinal2::ride_in(engine::AnimatedSprite2D* sprite, engine::Node2D* stop) {
    // A missing sprite or stop ends this step at once and the sequence goes on.
    if (!sprite || !stop) co_return;
    // Taking the stop's y keeps the ride level; the sprite is placed before show() so that it
    // doesn't flash at its old position.
    sprite->set_position({float(offscreen_right_x), stop->position().y});
    play(sprite, "ride");
    sprite->show();
    co_await ride(sprite, stop->position(), enter_speed, false);
}

void LevelFinal2::honk() {
    ++honks_;
    if (auto* audio = AudioManager::instance(); audio && horn_sound) audio->play_audio(horn_sound);
}

engine::Task LevelFinal2::run_sequence() {
    co_await ride_in(mekk, mekk_stop);
    co_await engine::wait_seconds(mekk_solo_time, false);
    co_await ride_in(vantor, vantor_stop);
    co_await engine::wait_seconds(honk_delay, false);
    honk();
    // The gap is split so that the robot turns its head halfway between the two honks, 0.225
    // seconds after the first.
    co_await engine::wait_seconds(honk_gap / 2, false);
    play(mekk, "ride_look");
    co_await engine::wait_seconds(honk_gap / 2, false);
    honk();
    co_await engine::wait_seconds(after_honk_time, false);
    play(mekk, "ride");
    // Started without co_await so that the exits overlap: Vantor needs 172 / 260, about 0.66
    // seconds, and the robot sets off after 0.6.
    if (vantor) run_task(ride(vantor, {float(offscreen_left_x), vantor->position().y}, exit_speed, true));
    co_await engine::wait_seconds(mekk_follow_gap, false);
    if (mekk) co_await ride(mekk, {float(offscreen_left_x), mekk->position().y}, exit_speed, true);
    co_await fade_out();
    SceneManager::get().load_level_by_index(SceneManager::Levels::LevelFinal3);
}

}  // namespace game

/*
 * Plays two story pictures in turn, with music, fades and typed text. Derived outros build their
 * pictures with make_scene() and fill in the hooks; start() then takes both scenes through the
 * same steps in play_scene(). The per-scene arrays share one index, 0 or 1, and start() ends by
 * setting `is_finished` before it emits the signal, so listeners find it set.
 */
#include "game/entities/world/levels/outro_cut_scenes.h"

#include "engine/core/scene_tree.h"
#include "engine/io/translation_server.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/gui/cut_scenes/scene_painter.h"
#include "game/entities/gui/gui_style.h"

namespace game {

namespace {
// The box ends at y 166 + 54 = 220, 4 pixels above the bottom of the 224-pixel screen.
constexpr float BOX_Y = 166;
constexpr float BOX_H = 54;
}  // namespace

OutroCutScenes::OutroCutScenes(std::string name) : CutScenes(std::move(name)) {
    scene_painter::box(this, 0, 0, 256, 224, engine::Color(0, 0, 0, 1));
}

engine::Control* OutroCutScenes::make_scene(int scene, float text_left) {
    engine::Control* control = scene_painter::new_scene(this);
    control->set_name(scene == 0 ? "Scene1" : "Scene2");
    // `scene` indexes arrays of two, so it must be 0 or 1.
    scene_control[size_t(scene)] = control;
    text_box_[size_t(scene)] = gui_style::add_panel(control, {{4, BOX_Y}, {248, BOX_H}}, gui_style::INK);
    auto* label = control->create_child<engine::RichTextLabel>("Text");
    // The width shrinks as the text starts further right, keeping its right edge at x 246: a start
    // of 10 gives 236, a start of 60 gives 186.
    label->set_rect({{text_left, BOX_Y + 4}, {248 - (text_left - 4) - 6, BOX_H - 8}});
    gui_style::style_label(*label, gui_style::SNOW);
    label->set_font(gui_style::text_font());
    label->set_line_spacing(2);
    scene_text[size_t(scene)] = label;
    return control;
}

void OutroCutScenes::_ready() {
    CutScenes::_ready();
    // The text boxes lie over the pictures drawn after them.
    for (int scene = 0; scene < SCENE_COUNT; ++scene) {
        engine::Control* control = scene_control[size_t(scene)];
        for (engine::Node* item : {static_cast<engine::Node*>(text_box_[size_t(scene)]),
                                   static_cast<engine::Node*>(scene_text[size_t(scene)])}) {
            // Index -1 moves the item to the end of the drawing order. The panel goes first and
            // the label second, so the text stays above its panel.
            if (control && item && item->get_parent() == control) control->move_child(item, -1);
        }
    }
    // Nothing shows until start(): the arena holds the outro hidden over its fight.
    hide();
    for (engine::Control* scene : scene_control) {
        if (scene) scene->hide();
    }
    // Run on its own (a developer's run without the game root), it plays itself.
    if (runs_on_its_own()) run_task(start_next_frame());
}

engine::Task OutroCutScenes::start_next_frame() {
    // Waiting a frame lets _ready() finish, including what a derived class does after this part.
    co_await engine::next_frame();
    co_await start();
}

engine::Task OutroCutScenes::start() {
    show();
    for (int scene = 0; scene < SCENE_COUNT; ++scene) co_await play_scene(scene);
    if (auto* audio = AudioManager::instance()) audio->stop_music();
    is_finished = true;
    on_finished.emit();
}

engine::Task OutroCutScenes::play_scene(int scene) {
    current_scene_ = scene;
    engine::Control* control = scene_control[size_t(scene)];
    if (control) control->show();
    const AudioManager::Clip& music = scene_music[size_t(scene)];
    // An empty clip is passed on only when `music_always_restarts` is set; otherwise the current
    // music plays on.
    if (auto* audio = AudioManager::instance(); audio && (music || music_always_restarts)) audio->play_music(music);
    current_text_label = scene_text[size_t(scene)];
    if (current_text_label) current_text_label->set_font(gui_style::text_font());
    set_up_scene(scene);
    co_await start_fade_in();
    co_await begin_scene(scene);
    co_await play_replicas(scene);
    co_await start_fade_out();
    stop_scene(scene);
    if (control) control->hide();
    current_scene_ = -1;
}

engine::Task OutroCutScenes::play_replicas(int scene) {
    // The second scene types nothing unless a derived class overrides this.
    if (scene == 0) co_await play_list(scene, scene_1_replicas);
}

engine::Task OutroCutScenes::play_list(int scene, const std::vector<std::string>& keys) {
    engine::RichTextLabel* label = scene_text[size_t(scene)];
    for (const std::string& key : keys) {
        // The calls come in pairs around the typing, so an animation started by true has stopped
        // before the wait for the player.
        on_typing(scene, true);
        co_await type_replica(label, engine::tr(key));
        on_typing(scene, false);
        co_await wait_for_continue();
    }
}

}  // namespace game

/*
 * Plays the cover between a level's fade-out and the level itself, either as a titled stage card
 * or as a short fade. The constructor builds the backdrop, logo and two titles; _ready() then
 * starts the run() coroutine, which awaits each tween in turn. A flag in the LEVEL section of
 * Storage decides between card and fade, and finish() sets that flag and emits the closing signal.
 * current_level has to be set before _ready(), because run() reads it at once.
 */
#include "game/entities/gui/scene_transition_screen.h"

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/io/translation_server.h"
#include "engine/render/assets.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/scene_manager.h"
#include "game/global/storage.h"

namespace game {

namespace {
constexpr engine::Vec2 SCREEN{256, 224};

// The label is as wide as the screen and its text is centred, so x = 0 is the resting place that
// run() slides both titles to.
engine::Label* make_title(engine::Node* parent, const char* name, float y, engine::Color color) {
    auto* label = parent->create_child<engine::Label>(name);
    label->set_position({0, y});
    label->set_size({SCREEN.x, 16});
    label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    label->set_font_color(color);
    label->set_shadow_color(engine::Color(0.1f, 0.05f, 0.2f, 1));
    label->set_shadow_offset({1, 1});
    return label;
}
}  // namespace

SceneTransitionScreen::SceneTransitionScreen() : engine::CanvasLayer("SceneTransitionScreen") {
    set_process_mode(engine::ProcessMode::ALWAYS);
    auto* back = create_child<engine::ColorRect>("RootControl");
    back->set_color(engine::Color(0.04f, 0.03f, 0.09f, 1));
    back->set_size(SCREEN);
    root_control = back;
    logo_texture_rect = root_control->create_child<engine::TextureRect>("Logo");
    engine::Texture logo = engine::Assets::texture("sprites/ui/title_logo");
    logo_texture_rect->set_texture(logo);
    logo_texture_rect->set_size({static_cast<float>(logo.width()), static_cast<float>(logo.height())});
    // Rounding down keeps the logo on a whole pixel: a width of 201 gives 27.5, which becomes 27.
    logo_texture_rect->set_position({std::floor((SCREEN.x - static_cast<float>(logo.width())) / 2), 48});
    top_title = make_title(root_control, "TopTitle", 120, engine::Color(1, 0.85f, 0.35f, 1));
    bottom_title = make_title(root_control, "BottomTitle", 144, engine::Color(0.85f, 0.92f, 1, 1));
    music = engine::AudioLibrary::get().load("audio/music/stage_card");
}

const char* SceneTransitionScreen::card_flag_key(int level) {
    using L = SceneManager::Levels;
    switch (static_cast<L>(level)) {
        case L::Level1: return "scene_transition_level_1";
        case L::Level2: return "scene_transition_level_2";
        case L::Level3: return "scene_transition_level_3";
        case L::Level4: return "scene_transition_level_4";
        case L::Level5: return "scene_transition_level_5";
        default: return "";
    }
}

void SceneTransitionScreen::_ready() { run_task(run()); }

// Starts from the item's current opacity, so the same helper fades in and out. The item has to be
// an engine::CanvasItem.
engine::Task SceneTransitionScreen::fade(engine::Node* item, double to_alpha, double seconds) {
    auto* canvas_item = dynamic_cast<engine::CanvasItem*>(item);
    auto tween = create_tween();
    tween->set_pause_mode(engine::TweenPauseMode::PROCESS);
    tween->tween_method<double>([canvas_item](const double& a) { canvas_item->set_opacity(a); },
                                canvas_item->opacity(), to_alpha, seconds, item);
    co_await engine::wait(tween->finished);
}

engine::Task SceneTransitionScreen::run() {
    top_title->set_text("");
    bottom_title->set_text("");
    logo_texture_rect->set_opacity(0.0);
    const std::string flag = card_flag_key(current_level);
    // A flag that was never saved loads as false, so the card still shows.
    has_card_ = !flag.empty() && !Storage::get().load(Storage::SaveSection::LEVEL, flag, false).as_bool();
    if (!has_card_) {
        co_await fade(root_control, 0.0, PLAIN_FADE_SEC);
        finish();
        co_return;
    }
    auto& tr = engine::TranslationServer::instance();
    // Levels 1 to 5 are every second value from Level1 on.
    const int number = (current_level - static_cast<int>(SceneManager::Levels::Level1)) / 2 + 1;
    // An offset of 4 from Level1 gives number 3 and the key TRANSITION_LEVEL_NAME_3.
    top_title->set_text(tr.translate("TRANSITION_STAGE") + " " + std::to_string(number));
    bottom_title->set_text(tr.translate("TRANSITION_LEVEL_NAME_" + std::to_string(number)));
    AudioManager::get().play_music(music);

    // The screen width stands in while the control has no size; a zero width would leave the
    // titles nothing to slide across.
    const float width = root_control->size().x > 0 ? root_control->size().x : SCREEN.x;
    // The top title starts one width to the right and the bottom one a width to the left.
    top_title->set_position({width, top_title->position().y});
    bottom_title->set_position({-width, bottom_title->position().y});
    auto slide = create_tween();
    // In parallel mode both titles move together, and finished waits for the pair.
    slide->set_pause_mode(engine::TweenPauseMode::PROCESS)->set_parallel(true);
    for (engine::Label* title : {top_title, bottom_title}) {
        slide->tween_method<double>([title](const double& x) { title->set_position({static_cast<float>(x), title->position().y}); },
                                    title->position().x, 0.0, text_scroll_speed, title)
            ->set_trans(tween_transition)
            ->set_ease(tween_ease);
    }
    co_await engine::wait(slide->finished);
    co_await fade(logo_texture_rect, 1.0, logo_fade_in_speed);
    co_await engine::wait_seconds(CARD_HOLD_SEC, true);
    co_await fade(root_control, 0.0, end_fade_out_speed);
    finish();
}

// Both paths of run() end here, and finished_ limits the signal to one emission. The flag is saved
// first, so a listener already finds it set.
void SceneTransitionScreen::finish() {
    if (finished_) return;
    finished_ = true;
    const std::string flag = card_flag_key(current_level);
    if (!flag.empty()) {
        Storage::get().save(Storage::SaveSection::LEVEL, flag, true);
    }
    EventBus::get().on_scene_transition_finish.emit();
}

}  // namespace game

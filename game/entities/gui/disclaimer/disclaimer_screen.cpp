/*
 * Shows a timed notice on its own layer: the constructor builds the controls, `_ready` hides the
 * text by its alpha, and `start` launches two things side by side. The tween only handles the
 * look; the `hold` task alone decides when the screen ends.
 */
#include "game/entities/gui/disclaimer/disclaimer_screen.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/io/translation_server.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/gui_style.h"

namespace game {

namespace {
constexpr engine::Vec2 SCREEN_SIZE{256, 224};
// The text box leaves a margin of 12 pixels at the sides (29 Latin or 14 CJK characters a
// line) and 8 at the top and bottom (13 lines).
constexpr engine::Vec2 TEXT_MARGIN{12, 8};
}  // namespace

DisclaimerScreen::DisclaimerScreen() : engine::CanvasLayer("DisclaimerScreen") {
    set_process_mode(engine::ProcessMode::ALWAYS);
    set_layer(Game::GUI_LAYER);
    auto* background = create_child<engine::ColorRect>("Background");
    background->set_rect({{0, 0}, SCREEN_SIZE});
    background->set_color(gui_style::INK);
    content_ = create_child<engine::Control>("Content");
    content_->set_rect({{0, 0}, SCREEN_SIZE});
    text_label = content_->create_child<engine::Label>("Text");
    // The margin is taken off both sides, leaving 232x208 pixels.
    text_label->set_rect({TEXT_MARGIN, SCREEN_SIZE - TEXT_MARGIN * 2});
    text_label->set_autowrap_mode(engine::AutowrapMode::WORD);
    text_label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    text_label->set_vertical_alignment(engine::VerticalAlignment::CENTER);
}

std::string DisclaimerScreen::compose_text() {
    std::string text;
    for (const char* key : TEXT_KEYS) {
        if (!text.empty()) text += "\n\n";
        text += engine::tr(key);
    }
    return text;
}

void DisclaimerScreen::_ready() {
    gui_style::style_label(*text_label, gui_style::SNOW);
    content_->set_modulate(engine::Color(1, 1, 1, 0));
    if (starts_when_ready) start();
}

void DisclaimerScreen::start() {
    // A second call would start a second hold, and `finished` would be emitted twice.
    if (started_) return;
    started_ = true;
    text_label->set_text(compose_text());
    auto fade = create_tween();
    gui_style::fade(*fade, content_, 1, FADE_SECONDS);
    // The two fades are taken out of the hold: 5.0 s gives 0.4 + 4.2 + 0.4. Under 0.8 s the pause
    // is zero and the hold ends before the fade-out does.
    fade->tween_interval(std::max(0.0, hold_seconds - 2 * FADE_SECONDS));
    gui_style::fade(*fade, content_, 0, FADE_SECONDS);
    run_task(hold());
}

engine::Task DisclaimerScreen::hold() {
    co_await engine::wait_seconds(hold_seconds, true);
    // Emitted before the screen is queued for deletion, so listeners can still use it.
    finished.emit();
    queue_free();
}

}  // namespace game

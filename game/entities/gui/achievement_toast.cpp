/*
 * Builds an empty box in the constructor, fits it to its texts on entering the tree and moves it
 * with a single tween that ends by freeing the node. setup() only stores what to show; _ready()
 * reads it through lay_out(), so setup() has to come first. Layout runs from the inside out: the
 * labels, their column, the row with the icon, then the panel, whose final size gives the resting
 * place.
 */
#include "game/entities/gui/achievement_toast.h"

#include <algorithm>
#include <cmath>

#include "engine/core/tween.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/gui/gui_style.h"

namespace game {

namespace {
constexpr engine::Vec2 SCREEN_SIZE{256, 224};
constexpr float PADDING = 4;
constexpr float ICON_SIZE = 16;
constexpr float LINE_GAP = 2;
}  // namespace

AchievementToast::AchievementToast() : engine::CanvasLayer("AchievementToast") {
    set_process_mode(engine::ProcessMode::ALWAYS);
    set_layer(LAYER);
    // The panel starts with no size, as the texts are not known yet; lay_out() sizes it.
    panel = gui_style::add_panel(this, {{SCREEN_SIZE.x, SCREEN_SIZE.y}, {0, 0}}, gui_style::INK);
    hbox_ = panel->create_child<engine::Control>("HBox");
    icon_rect = hbox_->create_child<engine::TextureRect>("Icon");
    vbox_ = hbox_->create_child<engine::Control>("VBox");
    title_label = vbox_->create_child<engine::Label>("TitleLabel");
    name_label = vbox_->create_child<engine::Label>("NameLabel");
}

AchievementToast::~AchievementToast() {
    destroyed.emit();
}

void AchievementToast::setup(std::string title, std::string ach_name, engine::Texture icon,
                             double seconds) {
    title_ = std::move(title);
    name_ = std::move(ach_name);
    icon_ = std::move(icon);
    // The default of -1 keeps show_seconds, while 0 makes the toast slide out again with no rest.
    if (seconds >= 0) show_seconds = seconds;
}

// With max_text_width at 128, a text measuring 90 px stays on one line in a 90 px label, and one
// of 150 px wraps in a 128 px label.
void AchievementToast::fit(engine::Label& label) const {
    const auto width = static_cast<float>(label.measure_string(label.text()));
    const bool wraps = width > max_text_width;
    label.set_autowrap_mode(wraps ? engine::AutowrapMode::WORD : engine::AutowrapMode::OFF);
    label.set_custom_minimum_size({wraps ? static_cast<float>(max_text_width) : 0.0f, 0});
    label.set_size({wraps ? static_cast<float>(max_text_width) : width, 0});
    // The height is read last because it depends on the width and wrap mode set above.
    label.set_size({label.size().x, static_cast<float>(label.get_content_height())});
}

void AchievementToast::lay_out() {
    gui_style::style_label(*title_label, gui_style::GOLD);
    title_label->set_font(gui_style::text_font());
    gui_style::style_label(*name_label, gui_style::SNOW);
    title_label->set_text(title_);
    name_label->set_text(name_);
    fit(*title_label);
    fit(*name_label);

    icon_rect->set_texture(icon_);
    icon_rect->set_visible(icon_.is_valid());
    icon_rect->set_rect({{0, 0}, {ICON_SIZE, ICON_SIZE}});
    // With an icon the text starts at 16 + 4 = 20 px; without one it takes the icon's place at 0.
    const float text_x = icon_.is_valid() ? ICON_SIZE + PADDING : 0;
    name_label->set_position({0, title_label->size().y + LINE_GAP});
    const float text_width = std::max(title_label->size().x, name_label->size().x);
    const float text_height = name_label->position().y + name_label->size().y;
    vbox_->set_rect({{text_x, 0}, {text_width, text_height}});
    const engine::Vec2 content{text_x + text_width,
                               std::max(text_height, icon_.is_valid() ? ICON_SIZE : 0.0f)};
    hbox_->set_rect({{PADDING, PADDING}, content});
    // The padding counts on both sides: an icon and a 90 px text give 110 px of content and a 118
    // px box.
    const engine::Vec2 box = content + engine::Vec2(2 * PADDING, 2 * PADDING);
    panel->set_size(box);
    panel->get_node<engine::Control>("Fill")->set_size(box - engine::Vec2(2, 2));
}

void AchievementToast::_ready() {
    lay_out();
    const engine::Vec2 box = panel->size();
    const auto margin = static_cast<float>(edge_margin);
    const float hidden_x = SCREEN_SIZE.x;
    // For a 118 px box and no margin this is 256 - 118 = 138; flooring keeps the box on whole
    // pixels.
    const float resting_x = std::floor(SCREEN_SIZE.x - box.x - margin);
    panel->set_position({hidden_x, std::floor(SCREEN_SIZE.y - box.y - margin)});

    auto slide = create_tween();
    slide->set_pause_mode(engine::TweenPauseMode::PROCESS);
    const float y = panel->position().y;
    gui_style::move(*slide, panel, {resting_x, y}, slide_in_time)
        ->set_trans(engine::TransitionType::BACK)
        ->set_ease(engine::EaseType::OUT);
    slide->tween_interval(show_seconds);
    gui_style::move(*slide, panel, {hidden_x, y}, slide_out_time)
        ->set_trans(engine::TransitionType::SINE)
        ->set_ease(engine::EaseType::IN);
    // The steps run one after another, so with the default times the toast is freed after 0.35 +
    // 3.2 + 0.3 = 3.85 s.
    slide->tween_callback([this] { queue_free(); });
}

}  // namespace game

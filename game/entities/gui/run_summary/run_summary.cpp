/*
 * Builds a full-screen backdrop with a centred panel and three text lines, fills the texts in when
 * the node becomes ready, then waits for a confirm press. That press emits the closing signal and
 * queues the node for deletion.
 */
#include "game/entities/gui/run_summary/run_summary.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/io/translation_server.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "game/entities/dialog_system/dialog_system.h"
#include "game/entities/gui/gui_style.h"
#include "game/entities/player/player_data.h"
#include "game/global/global.h"

namespace game {

namespace {
// Spans the full 256 width so the centred text lines up with the panel, which has 40 pixels free
// on each side.
engine::Label* centred_label(engine::Node* parent, float y, const engine::Color& color) {
    auto* label = parent->create_child<engine::Label>("Line");
    label->set_rect({{0, y}, {256, 14}});
    label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    gui_style::style_label(*label, color);
    return label;
}
}  // namespace

std::string RunSummary::format_time(int seconds) {
    const int total = std::max(seconds, 0);
    // Hours are not wrapped at a day, while minutes are taken modulo 60: 7384 gives 2, 123 % 60 =
    // 3 and 4, so 2:03:04.
    return fmt::format("{}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60);
}

RunSummary::RunSummary() : engine::CanvasLayer("RunSummary") {
    set_layer(LAYER);
    set_process_mode(engine::ProcessMode::ALWAYS);
    set_process_input(true);
    auto* back = create_child<engine::ColorRect>("Back");
    back->set_rect({{0, 0}, {256, 224}});
    back->set_color(gui_style::INK);
    gui_style::add_panel(this, {{40, 60}, {176, 104}}, gui_style::SLATE);
    title_label_ = centred_label(this, 72, gui_style::GOLD);
    coins_label_ = centred_label(this, 100, gui_style::SNOW);
    hint_label_ = centred_label(this, 140, gui_style::MIST);
}

void RunSummary::_ready() {
    title_label_->set_text(engine::tr(TEXT_KEYS[0]));
    hint_label_->set_text(engine::tr(TEXT_KEYS[2]));
    const PlayerData* record = Global::get().player_data.get();
    // Read once, so coins gained later do not show; without player data the count is 0.
    coins_label_->set_text(engine::tr(TEXT_KEYS[1]) + " " + std::to_string(record ? record->current_coins : 0));
}

void RunSummary::_input(const engine::InputEvent& event) {
    if (closed_ || !DialogSystem::is_confirm_pressed(event)) return;
    // The node outlives this call because queue_free() defers deletion, so the flag keeps another
    // confirm press from emitting twice.
    closed_ = true;
    closed.emit();
    queue_free();
}

}  // namespace game

/*
 * Shows storage notices in a panel that grows upward from the bottom edge to fit its text. A
 * notice arrives by signal or is picked up at ready time; either way it is stored untranslated,
 * laid out, shown and given a timer that hides it. A language change lays the stored text out
 * again without touching the timer.
 */
#include "game/entities/gui/save_notice.h"

#include <algorithm>

#include "engine/core/timer.h"
#include "engine/io/translation_server.h"
#include "engine/ui/label.h"
#include "game/entities/gui/gui_style.h"
#include "game/global/storage.h"

namespace game {

namespace {
constexpr engine::real_t SCREEN_W = 256;
constexpr engine::real_t SCREEN_H = 224;
constexpr engine::real_t MARGIN = 4;
constexpr engine::real_t PADDING = 3;
}  // namespace

SaveNotice::SaveNotice() : engine::CanvasLayer("SaveNotice") {
    set_layer(LAYER);
    set_process_mode(engine::ProcessMode::ALWAYS);
    // The height stays 0 until lay_out() has measured a text; only the width, 256 - 2 * 4 = 248,
    // is final here.
    panel_ = gui_style::add_panel(this, {{MARGIN, 0}, {SCREEN_W - 2 * MARGIN, 0}}, gui_style::INK);
    label_ = panel_->create_child<engine::Label>("Text");
    gui_style::style_label(*label_, gui_style::GOLD);
    label_->set_autowrap_mode(engine::AutowrapMode::WORD);
    label_->set_position({PADDING, PADDING});
    label_->set_size({panel_->size().x - 2 * PADDING, 0});
    hide_timer_ = create_child<engine::Timer>("HideTimer");
    hide_timer_->one_shot = true;
    // Keeps the notice up for the same real time when the game runs slowed or sped up.
    hide_timer_->ignore_time_scale = true;
    hide_timer_->timeout.connect(this, &SaveNotice::hide_notice);
    panel_->hide();
}

std::string SaveNotice::shown_text() const { return panel_->visible() ? label_->text() : std::string(); }

void SaveNotice::_ready() {
    Storage& storage = Storage::get();
    storage.notice_posted.connect(this, &SaveNotice::show_notice);
    // The language may be settled only after the notice came (a headless start reads the save
    // in its second frame).
    engine::TranslationServer::instance().locale_changed.connect(this, [this] {
        // A hidden panel needs no update, since the next show_notice() lays its text out afresh.
        if (panel_->visible()) lay_out(notice_);
    });
    // Catches a notice posted before the connection above, whose signal this node missed.
    if (!storage.notice().empty()) show_notice(storage.notice());
}

void SaveNotice::show_notice(const std::string& text) {
    notice_ = text;
    lay_out(text);
    panel_->show();
    hide_timer_->start(SHOW_SECONDS);
}

void SaveNotice::lay_out(const std::string& text) {
    // Each line is a text or a translation key.
    std::string shown;
    // With no newline left, find() returns npos and min() cuts it to the text's end. For "A\nB"
    // start goes 0, 2, 4 and the loop stops; the <= keeps an empty line after a trailing newline.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (start) shown += '\n';
        shown += engine::tr(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    label_->set_text(shown);
    // Measured after the text is set, as wrapping at the label's width decides the line count; 16
    // is the least height.
    const engine::real_t text_h = engine::real_t(std::max(label_->get_content_height(), 16));
    label_->set_size({label_->size().x, text_h});
    const engine::real_t panel_h = text_h + 2 * PADDING;
    // The bottom edge stays fixed: a text 16 high gives a panel of 22 at y = 224 - 4 - 22 = 198.
    panel_->set_rect({{MARGIN, SCREEN_H - MARGIN - panel_h}, {panel_->size().x, panel_h}});
    // The panel's fill follows its frame.
    if (auto* fill = dynamic_cast<engine::Control*>(panel_->find_child("Fill", false))) {
        fill->set_size(panel_->size() - engine::Vec2(2, 2));
    }
}

void SaveNotice::hide_notice() { panel_->hide(); }

}  // namespace game

/*
 * Runs the settings menu under a one-row list, whose label's visibility is the only record here of
 * which of the two is in front. Opening hides the label and shows the settings page; the menu's
 * `closed` signal shows the label again. The constructor builds the backdrop and label, while the
 * menu itself waits for `_ready`, when `pause_copy` is final.
 */
#include "game/entities/gui/settings/settings_test_host.h"

#include "engine/core/command_line.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/io/translation_server.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/gui_style.h"
#include "game/entities/gui/menu_input.h"
#include "game/entities/gui/settings/settings_menu.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/game_setup.h"

namespace game {

SettingsTestHost::SettingsTestHost() : engine::CanvasLayer("SettingsTestHost") {
    set_layer(Game::GUI_LAYER);
    set_process_unhandled_input(true);
    auto* backdrop = create_child<engine::ColorRect>("Backdrop");
    backdrop->set_rect({{0, 0}, {256, 224}});
    backdrop->set_color(gui_style::NIGHT);
    list_label_ = create_child<engine::Label>("List");
    // The row is centred vertically on the backdrop: 104 + 16 / 2 = 112, half of 224.
    list_label_->set_rect({{0, 104}, {256, 16}});
    list_label_->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
}

void SettingsTestHost::_ready() {
    // Started from the command line: "-- --settings-host=pause" hosts the pause menu's copy,
    // "--settings-page=controls" opens on the controls page and "--settings-language=<locale
    // code>" shows the pages in that language.
    const engine::CommandLine& args = command_line();
    // The option can only turn the pause copy on; with another value or none, `pause_copy` keeps
    // what the creator set.
    if (args.user_option(PAUSE_HOST_OPTION) == "pause") pause_copy = true;
    if (const auto code = args.user_option(LANGUAGE_OPTION)) {
        for (int i = 0; i < Global::LANGUAGE_COUNT; ++i) {
            const auto language = static_cast<Global::Language>(i);
            // A code that matches no language leaves the current one in place.
            if (Global::locale_code(language) == *code) Global::get().set_language(language);
        }
    }
    settings_menu_ = create_child<SettingsMenu>(!pause_copy);
    settings_menu_->closed.connect(this, [this] { list_label_->show(); });
    gui_style::style_label(*list_label_, gui_style::GOLD);
    list_label_->set_text(engine::tr("MENU_SETTINGS"));
    // A host announces the language once when it is ready, so that every listener labels itself.
    EventBus::get().on_language_changed.emit(Global::get().language());
    if (open_at_start) open_pages();
    // Comes after `open_pages`, which has hidden the list. With `open_at_start` off, the page
    // option has no effect.
    if (open_at_start && args.user_option(PAGE_OPTION) == "controls") settings_menu_->open_controls();
}

void SettingsTestHost::open_pages() {
    list_label_->hide();
    settings_menu_->open_settings();
}

void SettingsTestHost::_unhandled_input(const engine::InputEvent& event) {
    // While the list is hidden, a confirm is left for the menu's own pages to handle.
    if (list_label_->visible() && MenuInput::is_confirm(event)) {
        open_pages();
        get_tree()->set_input_as_handled();
    }
}

}  // namespace game

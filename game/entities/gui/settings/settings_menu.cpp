/*
 * Runs the settings and controls pages of the menu, from building their widgets to storing what
 * the player changes. Input enters through _unhandled_input() and is routed by mode: a running key
 * rebind or nickname edit takes it first, then the mouse, then the page on show. Changes are
 * applied to Global, the audio classes, Analytics or InputManager, and the labels are then read
 * back from there, so the menu keeps no copy of the values. The constructor builds both pages
 * hidden, _ready() styles and fills them, and open_settings() or open_controls() brings one up.
 * Selection, device and language changes each redo the hint bar, whose layout depends on text
 * widths.
 */
#include "game/entities/gui/settings/settings_menu.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/audio_math.h"
#include "engine/audio/audio_server.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_device_service.h"
#include "engine/input/input_event.h"
#include "engine/io/translation_server.h"
#include "engine/render/assets.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/gui/gui_style.h"
#include "game/entities/gui/menu_input.h"
#include "game/global/analytics.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/input_manager.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"
#include "game/global/touch_controls.h"

namespace game {

namespace {
using Settings = SettingsMenu::SettingsButtonType;
using Controls = SettingsMenu::ControlsButtonType;

// Pixels on a 256 by 224 screen. NAME_X, VALUE_X, KEYBOARD_X and GAMEPAD_X count from the left
// edge of a row, not of the screen: the value column runs from 118 to 222 and its right arrow ends
// at 230, inside the row width of 232.
constexpr engine::Rect2 PANEL_RECT{8, 2, 240, 202};
constexpr engine::real_t TITLE_Y = 6;
constexpr engine::real_t ROW_H = 16;
// The panel ends at y = 204, so from 24 down there is room for eleven rows of 16.
constexpr engine::real_t SETTINGS_TOP = 24;
constexpr engine::real_t CONTROLS_HEADER_Y = 24;
constexpr engine::real_t CONTROLS_TOP = 40;
constexpr engine::real_t ROW_X = 12;
constexpr engine::real_t ROW_W = 232;
constexpr engine::real_t NAME_X = 10;
constexpr engine::real_t NAME_W = 98;
constexpr engine::real_t ARROW_W = 8;
constexpr engine::real_t VALUE_X = 118;
constexpr engine::real_t VALUE_W = 104;
constexpr engine::real_t KEYBOARD_X = 118;
constexpr engine::real_t GAMEPAD_X = 176;
constexpr engine::real_t BINDING_W = 54;
constexpr engine::Rect2 HINTS_RECT{4, 207, 248, 16};
constexpr engine::real_t HINT_GAP = 3;
constexpr const char* KEYBOARD_SELECT_ICONS[] = {"sprites/ui/icons/keyboard/keyboard_space_icon",
                                                 "sprites/ui/icons/keyboard/keyboard_enter"};
constexpr const char* KEYBOARD_MOVE_ICON = "sprites/ui/icons/keyboard/keyboard_arrows";
constexpr const char* GAMEPAD_SELECT_ICON = "sprites/ui/icons/gamepad/xbox_button_color_a";
constexpr const char* GAMEPAD_MOVE_ICON = "sprites/ui/icons/gamepad/xbox_dpad";

// The keyboard space-bar icon ships as "keyboard_space"; the hint's name keeps the longer form
// that other hints may use for a separate picture.
engine::Texture icon_texture(std::string_view path) {
    std::string resource(path);
    if (resource.ends_with("_icon") && !engine::Assets::resolve(resource + ".json")) {
        resource.resize(resource.size() - std::string_view("_icon").size());
    }
    return engine::Assets::texture(resource);
}

// Labels ignore the mouse because handle_mouse() tests the row rectangles itself.
engine::Label* add_label(engine::Node* parent, const char* name, const engine::Rect2& rect,
                         engine::HorizontalAlignment align = engine::HorizontalAlignment::LEFT) {
    auto* label = parent->create_child<engine::Label>(name);
    label->set_rect(rect);
    label->set_horizontal_alignment(align);
    label->set_vertical_alignment(engine::VerticalAlignment::CENTER);
    label->set_mouse_filter(engine::MouseFilter::IGNORE);
    return label;
}

// The font is set after style_label() so that text_font() has the last word.
void style_row_label(engine::Label& label, const engine::Color& color) {
    gui_style::style_label(label, color);
    label.set_font(gui_style::text_font());
}

// The linear volume 0..1 of `db`, snapped to the nearest tenth.
double snapped_linear(double db) {
    // Silence is stored as minus infinity, and a value that is not finite counts as 0 here. For
    // example, -6 dB is about 0.501 linear, which snaps to 0.5.
    const double linear = std::isfinite(db) ? double(engine::db_to_linear(float(db))) : 0.0;
    return std::round(linear * SettingsMenu::VOLUME_STEPS) / SettingsMenu::VOLUME_STEPS;
}

// One step of `step` tenths, wrapped so that 1.0 + 0.1 gives 0.0 and 0.0 - 0.1 gives 1.0.
double stepped_linear(double linear, int step) {
    // Works in whole tenths, of which there are eleven from 0 to 10. From 1.0 a step of 1 gives
    // 11, and 11 % 11 is 0; from 0.0 a step of -1 gives -1, which the added span turns into 10, or
    // 1.0. Rounding first keeps a product just under a whole number from losing a tenth.
    int tenths = int(std::lround(linear * SettingsMenu::VOLUME_STEPS)) + step;
    const int span = SettingsMenu::VOLUME_STEPS + 1;
    tenths = ((tenths % span) + span) % span;
    return double(tenths) / SettingsMenu::VOLUME_STEPS;
}

double linear_to_stored_db(double linear) {
    // The inverse of snapped_linear() on whole tenths: 0.5 becomes about -6.02 dB, which snaps
    // back to 0.5.
    return linear <= 0.0 ? -std::numeric_limits<double>::infinity() : 20.0 * std::log10(linear);
}

const char* toggle_key(bool on) { return on ? "STATS_ON" : "STATS_OFF"; }

// C++ keeps the sign of the left operand in %, so the count is added before the second %: for -1
// and 4 the steps are -1, 3, 3. The count must be above zero.
int wrapped(int value, int count) { return ((value % count) + count) % count; }
}  // namespace

// settings_rows_ has to be filled before build_settings_page(), which makes one row for each
// entry. The order of the enum is the order on screen.
SettingsMenu::SettingsMenu(bool with_nickname) : engine::Control("SettingsMenu"), with_nickname_(with_nickname) {
    set_rect({{0, 0}, {256, 224}});
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_process_unhandled_input(true);
    for (int i = 0; i < SETTINGS_ROW_COUNT; ++i) {
        const auto row = static_cast<Settings>(i);
        // A menu without the nickname leaves the row out entirely, so later code must look rows up
        // in settings_rows_ or settings_widgets_ and not assume that each enum value has one.
        if (row != Settings::NICKNAME || with_nickname_) settings_rows_.push_back(row);
    }
    build_settings_page();
    build_controls_page();
    build_hints();
    settings_menu_container->hide();
    controls_menu_container->hide();
}

SettingsMenu::~SettingsMenu() = default;

// Makes the part both pages share: a container, a hidden cursor and the name label. The caller
// adds value or binding labels to the container and keeps the returned Row.
SettingsMenu::Row SettingsMenu::add_row(engine::Control* page, engine::real_t y, engine::real_t width) {
    Row row;
    row.container = page->create_child<engine::Control>("Row");
    row.container->set_rect({{ROW_X, y}, {width, ROW_H}});
    row.cursor = row.container->create_child<engine::TextureRect>("Cursor");
    row.cursor->set_texture(engine::Assets::texture(std::string(gui_style::UI_SHEET) + "#cursor"));
    const engine::Vec2 cursor_size(row.cursor->texture().size());
    // Centres the cursor on a whole pixel; a height of 7 gives 4.5, rounded down to 4.
    row.cursor->set_rect({{0, std::floor((ROW_H - cursor_size.y) / 2)}, cursor_size});
    row.cursor->hide();
    row.text = add_label(row.container, "Text", {{NAME_X, 0}, {NAME_W, ROW_H}});
    return row;
}

void SettingsMenu::build_settings_page() {
    settings_menu_container = create_child<engine::Control>("SettingsPage");
    settings_menu_container->set_rect({{0, 0}, {256, 224}});
    gui_style::add_panel(settings_menu_container, PANEL_RECT, gui_style::INK)->set_mouse_filter(engine::MouseFilter::IGNORE);
    settings_title_ = add_label(settings_menu_container, "Title", {{0, TITLE_Y}, {256, 16}}, engine::HorizontalAlignment::CENTER);
    for (size_t i = 0; i < settings_rows_.size(); ++i) {
        const Settings type = settings_rows_[i];
        // The position comes from the index in the list, not from the enum value, so the rows
        // close up when the nickname is left out.
        Row row = add_row(settings_menu_container, SETTINGS_TOP + ROW_H * engine::real_t(i), ROW_W);
        if (is_value_row(type)) {
            ValueWidgets value;
            value.left_arrow = add_label(row.container, "LeftArrow", {{VALUE_X - ARROW_W, 0}, {ARROW_W, ROW_H}},
                                         engine::HorizontalAlignment::CENTER);
            value.value = add_label(row.container, "Value", {{VALUE_X, 0}, {VALUE_W, ROW_H}}, engine::HorizontalAlignment::CENTER);
            value.right_arrow = add_label(row.container, "RightArrow", {{VALUE_X + VALUE_W, 0}, {ARROW_W, ROW_H}},
                                          engine::HorizontalAlignment::CENTER);
            value.left_arrow->set_text("<");
            value.right_arrow->set_text(">");
            value_widgets_[type] = value;
        } else if (type == Settings::NICKNAME) {
            // This row has no arrows, so the name also takes their room: it starts at 110 and is
            // 120 wide.
            nickname_value = add_label(row.container, "NicknameValue", {{VALUE_X - ARROW_W, 0}, {VALUE_W + 2 * ARROW_W, ROW_H}});
            nickname_line_edit = row.container->create_child<engine::LineEdit>("NicknameLineEdit");
            // The edit box reaches 2 pixels past the name on both sides, from 108 to 232, and
            // stays 1 pixel inside the row at top and bottom.
            nickname_line_edit->set_rect({{VALUE_X - ARROW_W - 2, 1}, {VALUE_W + 2 * ARROW_W + 4, ROW_H - 2}});
            nickname_line_edit->max_length = int(Analytics::NICKNAME_MAX_LENGTH);
            nickname_line_edit->box_color = gui_style::INK;
            nickname_line_edit->border_color = gui_style::MIST;
            nickname_line_edit->hide();
            nickname_line_edit->text_submitted.connect(this, &SettingsMenu::submit_nickname);
        }
        settings_widgets_[type] = row;
    }
    // The size given here is provisional; update_nickname_label() measures the name and sets the
    // real rectangle before showing the panel.
    nickname_hint_panel = gui_style::add_panel(settings_menu_container, {{0, 0}, {8, 12}}, gui_style::INK);
    nickname_hint_panel->set_name("NicknameFullHint");
    nickname_hint_panel->set_mouse_filter(engine::MouseFilter::IGNORE);
    nickname_full_hint = add_label(nickname_hint_panel, "Text", {{3, 0}, {8, 16}});
    nickname_hint_panel->hide();
}

void SettingsMenu::build_controls_page() {
    controls_menu_container = create_child<engine::Control>("ControlsPage");
    controls_menu_container->set_rect({{0, 0}, {256, 224}});
    gui_style::add_panel(controls_menu_container, PANEL_RECT, gui_style::INK)->set_mouse_filter(engine::MouseFilter::IGNORE);
    controls_title_ = add_label(controls_menu_container, "Title", {{0, TITLE_Y}, {256, 16}}, engine::HorizontalAlignment::CENTER);
    keyboard_header_ = add_label(controls_menu_container, "KeyboardHeader",
                                 {{ROW_X + KEYBOARD_X, CONTROLS_HEADER_Y}, {BINDING_W, ROW_H}}, engine::HorizontalAlignment::CENTER);
    gamepad_header_ = add_label(controls_menu_container, "GamepadHeader",
                                {{ROW_X + GAMEPAD_X, CONTROLS_HEADER_Y}, {BINDING_W, ROW_H}}, engine::HorizontalAlignment::CENTER);
    for (int i = 0; i < CONTROLS_ROW_COUNT; ++i) {
        controls_widgets_[size_t(i)] = add_row(controls_menu_container, CONTROLS_TOP + ROW_H * engine::real_t(i), ROW_W);
        // The first rows match CONTROL_ACTIONS index for index, and begin_rebind() relies on that
        // to find the action of a row. The rows after them get no binding labels.
        if (i < int(CONTROL_ACTIONS.size())) {
            engine::Control* row = controls_widgets_[size_t(i)].container;
            binding_labels_[size_t(i)] = {
                add_label(row, "Keyboard", {{KEYBOARD_X, 0}, {BINDING_W, ROW_H}}, engine::HorizontalAlignment::CENTER),
                add_label(row, "Gamepad", {{GAMEPAD_X, 0}, {BINDING_W, ROW_H}}, engine::HorizontalAlignment::CENTER)};
        }
    }
}

// Only the nodes are made here. Icons, widths and positions come from update_hint_icons(), which
// needs the translated texts and the input device.
void SettingsMenu::build_hints() {
    action_hint = create_child<engine::Control>("Hints");
    action_hint->set_rect(HINTS_RECT);
    action_hint->set_mouse_filter(engine::MouseFilter::IGNORE);
    select_hint = action_hint->create_child<engine::Control>("Select");
    select_hint->set_mouse_filter(engine::MouseFilter::IGNORE);
    // The loop variable is a reference to the pointer, so the assignment fills the member array; a
    // copy would leave its entries unset.
    for (auto*& icon : select_hint_icons) {
        icon = select_hint->create_child<engine::TextureRect>("Icon");
        icon->set_mouse_filter(engine::MouseFilter::IGNORE);
    }
    select_hint_label_ = add_label(select_hint, "Label", {{0, 0}, {60, HINTS_RECT.size.y}});
    move_hint = action_hint->create_child<engine::Control>("Move");
    move_hint->set_mouse_filter(engine::MouseFilter::IGNORE);
    move_hint_icon = move_hint->create_child<engine::TextureRect>("Icon");
    move_hint_icon->set_mouse_filter(engine::MouseFilter::IGNORE);
    move_hint_label_ = add_label(move_hint, "Label", {{0, 0}, {60, HINTS_RECT.size.y}});
    action_hint->hide();
}

void SettingsMenu::_ready() {
    // The broad pass goes first, because the two loops after it restyle the titles and headers
    // that all_labels() also returns.
    for (engine::Label* label : all_labels()) style_row_label(*label, gui_style::MIST);
    for (engine::Label* title : {settings_title_, controls_title_}) gui_style::style_label(*title, gui_style::GOLD);
    for (engine::Label* header : {keyboard_header_, gamepad_header_}) style_row_label(*header, gui_style::STEEL);
    if (nickname_line_edit) style_row_label(*nickname_line_edit->label(), gui_style::SNOW);
    EventBus& bus = EventBus::get();
    bus.on_language_changed.connect(this, [this](Global::Language) { on_language_changed(); });
    // The icons come first: laying them out sets move_hint_x_, which update_action_hint() then
    // reads.
    bus.input_on_device_changed.connect(this, [this](bool gamepad) {
        update_hint_icons(gamepad);
        update_action_hint();
    });
    // Outside the tree there is no device service to ask, so the keyboard icons are used.
    const bool gamepad = is_inside_tree() && get_tree()->input_devices().is_gamepad();
    // This also stores the device in gamepad_hints_, which refresh_texts() passes on when it lays
    // the hints out again.
    update_hint_icons(gamepad);
    refresh_texts();
    refresh_value_labels();
    update_nickname_label();
    update_action_hint();
}

// Both handlers were connected with this menu as owner. Dropping them here keeps the bus from
// calling into a menu that has left the tree.
void SettingsMenu::_exit_tree() {
    EventBus& bus = EventBus::get();
    bus.on_language_changed.disconnect_owner(this);
    bus.input_on_device_changed.disconnect_owner(this);
}

// Gathers the labels for passes over style and font, hidden ones included. The label inside the
// nickname field is not among them, so callers treat it separately.
std::vector<engine::Label*> SettingsMenu::all_labels() const {
    std::vector<engine::Label*> labels = {settings_title_, controls_title_, keyboard_header_, gamepad_header_,
                                          select_hint_label_, move_hint_label_, nickname_full_hint};
    for (const auto& [type, row] : settings_widgets_) labels.push_back(row.text);
    for (const auto& [type, value] : value_widgets_) {
        labels.insert(labels.end(), {value.value, value.left_arrow, value.right_arrow});
    }
    if (nickname_value) labels.push_back(nickname_value);
    for (const Row& row : controls_widgets_) labels.push_back(row.text);
    for (const auto& [keyboard, gamepad] : binding_labels_) labels.insert(labels.end(), {keyboard, gamepad});
    return labels;
}

// ---- Showing the pages ----

bool SettingsMenu::is_settings_shown() const { return settings_menu_container->is_visible_in_tree(); }

// Asks for visibility in the tree, so a page whose parent is hidden does not count as shown.
bool SettingsMenu::is_controls_shown() const { return controls_menu_container->is_visible_in_tree(); }

// The page is shown before a row is selected, because the hint bar and the nickname panel check
// whether it is visible. Values are read again, since they may have changed while the menu was
// closed.
void SettingsMenu::open_settings() {
    play_click();
    controls_menu_container->hide();
    settings_menu_container->show();
    refresh_value_labels();
    select_settings_button(Settings::LOCALISATION);
    update_action_hint();
}

// Also serves reset_bindings() as a way to redraw the page. The hint bar is updated here because
// select_controls_button() does not do it.
void SettingsMenu::open_controls() {
    refresh_controls_labels();
    play_click();
    settings_menu_container->hide();
    nickname_hint_panel->hide();
    controls_menu_container->show();
    select_controls_button(Controls::FIRE);
    update_action_hint();
}

// The signal goes out last, so a listener finds both pages hidden and is free to act on the menu.
void SettingsMenu::close_settings() {
    play_click();
    settings_menu_container->hide();
    controls_menu_container->hide();
    nickname_hint_panel->hide();
    update_action_hint();
    closed.emit();
}

// Returns to the row that opens the controls page, so the player continues from there and not from
// the top.
void SettingsMenu::close_controls() {
    play_click();
    settings_menu_container->show();
    controls_menu_container->hide();
    select_settings_button(Settings::CONTROLS);
    update_action_hint();
}

// ---- Selection ----

bool SettingsMenu::is_value_row(Settings row) const { return int(row) < VALUE_ROW_COUNT; }

// A row that is not on the page counts as index 0, so a move from it starts at the top.
int SettingsMenu::settings_index(Settings row) const {
    const auto found = std::find(settings_rows_.begin(), settings_rows_.end(), row);
    return found == settings_rows_.end() ? 0 : int(found - settings_rows_.begin());
}

// Clears the marks on every row before marking the new one, so the previous row need not be known.
// A row without widgets, such as the nickname in a menu built without it, leaves the selection as
// it was.
void SettingsMenu::select_settings_button(Settings row) {
    if (!settings_widgets_.contains(row)) return;
    for (auto& [type, widgets] : settings_widgets_) {
        widgets.cursor->hide();
        style_row_label(*widgets.text, gui_style::MIST);
    }
    // Set before the two updates below, since both read the current row from this field.
    current_settings_button = row;
    update_value_arrows();
    update_action_hint();
    const Row& widgets = settings_widgets_.at(row);
    widgets.cursor->show();
    style_row_label(*widgets.text, gui_style::GOLD);
    if (row == Settings::NICKNAME) {
        // On this row the label update also decides whether the panel with the full name appears.
        update_nickname_label();
    } else {
        nickname_hint_panel->hide();
    }
}

// Needs no hint update, because the select hint stays on for every row of the controls page.
void SettingsMenu::select_controls_button(Controls row) {
    for (Row& widgets : controls_widgets_) {
        widgets.cursor->hide();
        style_row_label(*widgets.text, gui_style::MIST);
    }
    current_controls_button = row;
    const Row& widgets = controls_widgets_[size_t(row)];
    widgets.cursor->show();
    style_row_label(*widgets.text, gui_style::GOLD);
}

bool SettingsMenu::value_arrows_shown(Settings row) const {
    const auto found = value_widgets_.find(row);
    return found != value_widgets_.end() && found->second.left_arrow->modulate().a > 0;
}

// Arrows are hidden through their alpha and not through visibility; value_arrows_shown() reads
// that same alpha back.
void SettingsMenu::update_value_arrows() {
    for (auto& [type, value] : value_widgets_) {
        const engine::Color shade(1, 1, 1, type == current_settings_button ? 1.0f : 0.0f);
        value.left_arrow->set_modulate(shade);
        value.right_arrow->set_modulate(shade);
    }
}

void SettingsMenu::move_settings(int step) {
    play_click();
    const int count = int(settings_rows_.size());
    // Steps through list positions and wraps: with ten rows, a step of -1 from index 0 lands on
    // index 9. Stepping the enum value instead could land on a nickname row that was left out.
    select_settings_button(settings_rows_[size_t(wrapped(settings_index(current_settings_button) + step, count))]);
}

void SettingsMenu::move_controls(int step) {
    play_click();
    // All control rows exist, so here the enum value itself serves as the index.
    select_controls_button(static_cast<Controls>(wrapped(int(current_controls_button) + step, CONTROLS_ROW_COUNT)));
}

// ---- Texts ----

void SettingsMenu::refresh_texts() {
    settings_title_->set_text(engine::tr("SETTINGS_TITLE"));
    controls_title_->set_text(engine::tr("CONTROLS_TITLE"));
    keyboard_header_->set_text(engine::tr("CONTROLS_KEYBOARD"));
    gamepad_header_->set_text(engine::tr("CONTROLS_GAMEPAD"));
    // The key table is indexed by enum value, not by place on the page, so it needs an entry for
    // the nickname even in a menu without that row.
    for (auto& [type, row] : settings_widgets_) row.text->set_text(engine::tr(SETTINGS_ROW_KEYS[size_t(type)]));
    for (size_t i = 0; i < controls_widgets_.size(); ++i) controls_widgets_[i].text->set_text(engine::tr(CONTROLS_ROW_KEYS[i]));
    select_hint_label_->set_text(engine::tr("MENU_HINT_SELECT"));
    move_hint_label_->set_text(engine::tr("MENU_HINT_MOVE"));
    // The fonts follow the language (Japanese ideographs, the small face where it serves).
    for (engine::Label* label : all_labels()) label->set_font(gui_style::text_font());
    // The loop above gave the titles the row font as well, so they get their own back here.
    for (engine::Label* title : {settings_title_, controls_title_}) title->set_font(gui_style::font());
    if (nickname_line_edit) nickname_line_edit->label()->set_font(gui_style::text_font());
    // Comes last because the hint layout measures the texts and fonts set above. Passing the
    // stored flag keeps the icons of the current device.
    update_hint_icons(gamepad_hints_);
}

std::string SettingsMenu::value_text(Settings row) const {
    const Global& global = Global::get();
    switch (row) {
        case Settings::LOCALISATION: return fmt::format("{} ({})", engine::tr("ENGLISH"), global.locale_code());
        case Settings::SCALE: {
            if (global.screen_scale == Global::ScreenScale::FULLSCREEN) return engine::tr("FULL_SCREEN");
            const engine::Vec2i size = Global::window_size_for(global.screen_scale);
            // The factor shown is the enum value plus 2, so value 0 reads x2 and value 1 reads x3.
            // Full screen has returned above, as it has no factor.
            return fmt::format("x{} ({}x{})", int(global.screen_scale) + 2, size.x, size.y);
        }
        case Settings::CRT: {
            static constexpr const char* keys[] = {"CRT_OFF", "CRT_SCANLINES", "CRT_GRILLE", "CRT_TUBE"};
            // Clamping keeps a mode outside 0 to 3 from reading past the four keys.
            return engine::tr(keys[std::clamp(int(global.crt_mode), 0, 3)]);
        }
        case Settings::SFX:
            // Shown as a whole number of tenths, so -6 dB reads 5 and silence reads 0.
            return std::to_string(
                int(std::lround(snapped_linear(engine::AudioServer::get().bus_volume_db(engine::AudioServer::SFX)) * VOLUME_STEPS)));
        case Settings::MUSIC:
            // Music is read from the base volume of the manager, not from a bus, matching what
            // step_volume() changes.
            return std::to_string(int(std::lround(snapped_linear(AudioManager::get().get_music_base_volume_db()) * VOLUME_STEPS)));
        case Settings::STATS: {
            const Analytics* analytics = Analytics::instance();
            // Without an Analytics instance the row reads as off.
            return engine::tr(toggle_key(analytics && analytics->enabled));
        }
        case Settings::MOUSE: return engine::tr(toggle_key(global.mouse_controls_enabled));
        case Settings::TIMER: return engine::tr(toggle_key(global.run_timer_enabled));
        default: return {};
    }
}

void SettingsMenu::refresh_value_labels() {
    for (auto& [type, value] : value_widgets_) value.value->set_text(value_text(type));
}

// Runs from the bus signal, so a language change made outside this menu is stored and shown here
// as well.
void SettingsMenu::on_language_changed() {
    Storage::get().save(Storage::SaveSection::SETTINGS, "language", int(Global::get().language()), true);
    refresh_texts();
    refresh_value_labels();
    update_nickname_label();
}

// Reads both columns from the input manager again, which also replaces the waiting text after a
// rebind. With no manager the texts come from a default BindText.
void SettingsMenu::refresh_controls_labels() {
    const InputManager* inputs = ServiceLocator::input_manager_instance();
    for (size_t i = 0; i < CONTROL_ACTIONS.size(); ++i) {
        const InputManager::BindText text = inputs ? inputs->get_action_bind_text(CONTROL_ACTIONS[i]) : InputManager::BindText{};
        binding_labels_[i].first->set_text(text.keyboard);
        binding_labels_[i].second->set_text(text.gamepad);
    }
}

// ---- Hints ----

void SettingsMenu::update_hint_icons(bool gamepad) {
    gamepad_hints_ = gamepad;
    select_hint_icons[0]->set_texture(icon_texture(gamepad ? GAMEPAD_SELECT_ICON : KEYBOARD_SELECT_ICONS[0]));
    // A gamepad has one select icon and the keyboard two. The second is hidden for a gamepad, and
    // the layout loop below then skips it and its gap.
    select_hint_icons[1]->set_texture(gamepad ? engine::Texture() : icon_texture(KEYBOARD_SELECT_ICONS[1]));
    select_hint_icons[1]->set_visible(!gamepad);
    move_hint_icon->set_texture(icon_texture(gamepad ? GAMEPAD_MOVE_ICON : KEYBOARD_MOVE_ICON));
    // Lay the groups out left to right: icons, their label, then the next group.
    auto place_icon = [](engine::TextureRect* icon, engine::real_t x) {
        const engine::Vec2 size(icon->texture().size());
        icon->set_rect({{x, std::floor((HINTS_RECT.size.y - size.y) / 2)}, size});
        return x + size.x + HINT_GAP;
    };
    // Each icon moves x on by its width plus the gap: icons 16 and 24 wide put the label at 16 + 3
    // + 24 + 3 = 46.
    engine::real_t x = 0;
    for (engine::TextureRect* icon : select_hint_icons) {
        if (icon->visible()) x = place_icon(icon, x);
    }
    const engine::real_t select_w = x + engine::real_t(select_hint_label_->measure_string(select_hint_label_->text()));
    select_hint_label_->set_rect({{x, 0}, {select_w - x + 1, HINTS_RECT.size.y}});
    select_hint->set_rect({{0, 0}, {select_w, HINTS_RECT.size.y}});
    const engine::real_t label_x = place_icon(move_hint_icon, 0);
    const engine::real_t move_w = label_x + engine::real_t(move_hint_label_->measure_string(move_hint_label_->text()));
    move_hint_label_->set_rect({{label_x, 0}, {move_w - label_x + 1, HINTS_RECT.size.y}});
    move_hint->set_rect({{select_w + 8, 0}, {move_w, HINTS_RECT.size.y}});
    // Kept because update_action_hint() moves this group to 0 while the select hint is hidden and
    // needs the way back.
    move_hint_x_ = select_w + 8;
}

// The bar shows only while a page is visible and touch is not the input in use.
void SettingsMenu::update_action_hint() {
    const TouchControls* touch = TouchControls::instance();
    const bool shown = (is_settings_shown() || is_controls_shown()) && !(touch && touch->is_touch_input());
    action_hint->set_visible(shown);
    if (!shown) return;
    // Confirm does nothing on a value row, so the select hint is hidden there and the move hint
    // takes its place at the left.
    select_hint->set_visible(is_controls_shown() || !is_value_row(current_settings_button));
    move_hint->set_position({select_hint->visible() ? move_hint_x_ : 0, 0});
    move_hint->show();
}

// ---- Input ----

void SettingsMenu::_unhandled_input(const engine::InputEvent& event) {
    if (!is_visible_in_tree() || !(is_settings_shown() || is_controls_shown())) return;
    // The event is handled first and the tree checked afterwards, because closing the menu emits a
    // signal whose listener may take the menu out of the tree.
    if (handle_input(event) && is_inside_tree()) get_tree()->set_input_as_handled();
}

// Returns whether the event was used up. The order matters: the two modes at the top must see
// events before the page does, or a key meant as a new binding or a letter of the name would also
// move the selection.
bool SettingsMenu::handle_input(const engine::InputEvent& event) {
    if (is_rebinding_) {
        handle_rebind_event(event);
        // Used up even when the rebind ignores it, so nothing else reacts while the menu waits for
        // a key.
        return true;
    }
    if (is_editing_nickname_) {
        // Only Escape (by its position on the board) reaches the menu while the field types.
        if (event.type == engine::InputEventType::KEY && event.pressed && event.physical_key == engine::Key::ESCAPE) {
            // Leaves without calling set_nickname(), so the typed text is dropped and the old name
            // stays.
            finish_nickname_edit();
        }
        return true;
    }
    if (handle_mouse(event)) return true;
    if (is_controls_shown()) return handle_controls_input(event);
    if (is_settings_shown()) return handle_settings_input(event);
    return false;
}

bool SettingsMenu::handle_settings_input(const engine::InputEvent& event) {
    // Both steps are taken before the chain of tests, so the stick tracker gets each event
    // whichever branch wins. When both directions report a step, the vertical one is acted on.
    const int vertical = stick_.vertical_step(event);
    const int horizontal = stick_.horizontal_step(event);
    if (MenuInput::is_up(event) || vertical < 0) {
        move_settings(-1);
    } else if (MenuInput::is_down(event) || vertical > 0) {
        move_settings(1);
    } else if (MenuInput::is_right(event) || horizontal > 0) {
        // On a row without a value change_setting() returns at once, but the event still counts as
        // used.
        change_setting(1);
    } else if (MenuInput::is_left(event) || horizontal < 0) {
        change_setting(-1);
    } else if (MenuInput::is_confirm(event)) {
        confirm_settings();
    } else if (MenuInput::is_back(event)) {
        close_settings();
    } else {
        return false;
    }
    return true;
}

bool SettingsMenu::handle_controls_input(const engine::InputEvent& event) {
    const int vertical = stick_.vertical_step(event);
    if (MenuInput::is_up(event) || vertical < 0) {
        move_controls(-1);
    } else if (MenuInput::is_down(event) || vertical > 0) {
        move_controls(1);
    } else if (MenuInput::is_confirm(event)) {
        confirm_controls();
    } else if (MenuInput::is_back(event)) {
        close_controls();
    } else {
        // Left and right have no effect on this page, yet they are used up so that nothing behind
        // the menu reacts to them.
        return MenuInput::is_left(event) || MenuInput::is_right(event);
    }
    return true;
}

// Hovering selects a row and a left press also acts on it. A true result keeps the event from the
// page handlers.
bool SettingsMenu::handle_mouse(const engine::InputEvent& event) {
    const bool motion = event.type == engine::InputEventType::MOUSE_MOTION;
    const bool click = event.type == engine::InputEventType::MOUSE_BUTTON && event.pressed &&
                       event.mouse_button == engine::MouseButton::LEFT;
    // Releases and the other mouse buttons are used up without effect; events that are not from
    // the mouse go on to the page.
    if (!motion && !click) return event.type == engine::InputEventType::MOUSE_BUTTON;
    // With mouse control off, the click that switched off the MOUSE row is the last one to act
    // here until the setting is on again.
    if (!Global::get().mouse_controls_enabled) return false;
    if (is_settings_shown()) {
        for (Settings type : settings_rows_) {
            const engine::Control* row = settings_widgets_.at(type).container;
            if (!row->is_visible_in_tree() || !row->get_screen_rect().has_point(event.position)) continue;
            // The check keeps the sound from repeating for each motion event inside the same row.
            if (type != current_settings_button) {
                play_click();
                select_settings_button(type);
            }
            if (!click) return true;
            if (is_value_row(type)) {
                // A click can only step forward, but the values wrap, so repeated clicks still
                // reach all of them.
                change_setting(1);
            } else {
                // The row under the pointer was made current above, and confirm_settings() acts on
                // the current row.
                confirm_settings();
            }
            return true;
        }
    } else if (is_controls_shown()) {
        for (int i = 0; i < CONTROLS_ROW_COUNT; ++i) {
            const engine::Control* row = controls_widgets_[size_t(i)].container;
            if (!row->is_visible_in_tree() || !row->get_screen_rect().has_point(event.position)) continue;
            const auto type = static_cast<Controls>(i);
            if (type != current_controls_button) {
                play_click();
                select_controls_button(type);
            }
            if (click) confirm_controls();
            // Leaves at once, because confirming may have switched pages and the remaining rows no
            // longer matter.
            return true;
        }
    }
    // A left press beside the rows is used up; plain motion there is passed on.
    return click;
}

// Value rows fall through to the default, since they change by left, right or a click.
void SettingsMenu::confirm_settings() {
    switch (current_settings_button) {
        case Settings::NICKNAME: start_nickname_edit(); break;
        case Settings::CONTROLS: open_controls(); break;
        case Settings::BACK: close_settings(); break;
        default: break;
    }
}

void SettingsMenu::confirm_controls() {
    switch (current_controls_button) {
        case Controls::RESET: reset_bindings(); break;
        case Controls::BACK: close_controls(); break;
        default: begin_rebind(current_controls_button); break;
    }
}

// ---- Values ----

void SettingsMenu::change_setting(int step) {
    const Settings row = current_settings_button;
    // Guards the left and right keys, which arrive here for whichever row is current.
    if (!is_value_row(row)) return;
    play_click();
    Global& global = Global::get();
    Storage& storage = Storage::get();
    constexpr auto SETTINGS = Storage::SaveSection::SETTINGS;
    switch (row) {
        case Settings::LOCALISATION: {
            const auto language = static_cast<Global::Language>(wrapped(int(global.language()) + step, Global::LANGUAGE_COUNT));
            // The language is set before the signal, because on_language_changed() reads it back
            // from Global to save it and to refresh the texts.
            global.set_language(language);
            EventBus::get().on_language_changed.emit(language);
            storage.save(SETTINGS, "language", int(language), true);
            break;
        }
        case Settings::SCALE: {
            // With four choices, value 3 and a step of 1 wrap to 0, and value 0 and a step of -1
            // wrap to 3.
            const auto scale = static_cast<Global::ScreenScale>(wrapped(int(global.screen_scale) + step, 4));
            global.apply_screen_scale(scale);
            storage.save(SETTINGS, "screen_scale", int(scale), true);
            break;
        }
        case Settings::CRT: {
            const auto mode = static_cast<Global::CrtMode>(wrapped(int(global.crt_mode) + step, 4));
            global.apply_crt_mode(mode);
            storage.save(SETTINGS, "crt_mode", int(mode), true);
            break;
        }
        case Settings::SFX: step_volume(false, step); break;
        case Settings::MUSIC: step_volume(true, step); break;
        case Settings::STATS:
            // Toggle rows flip whichever way the step points. Without an Analytics instance this
            // one does nothing.
            if (Analytics* analytics = Analytics::instance()) analytics->set_enabled(!analytics->enabled);
            break;
        case Settings::MOUSE:
            global.apply_mouse_controls(!global.mouse_controls_enabled);
            // Saves what Global holds after the call, not the value that was asked for.
            storage.save(SETTINGS, "mouse_controls", global.mouse_controls_enabled, true);
            break;
        case Settings::TIMER:
            global.run_timer_enabled = !global.run_timer_enabled;
            storage.save(SETTINGS, "run_timer", global.run_timer_enabled, true);
            break;
        default: break;
    }
    // Reads the labels back from their sources, so they show what really took effect.
    refresh_value_labels();
}

void SettingsMenu::step_volume(bool music, int step) {
    AudioManager& audio = AudioManager::get();
    const double current_db =
        music ? audio.get_music_base_volume_db() : double(engine::AudioServer::get().bus_volume_db(engine::AudioServer::SFX));
    // Snapping comes first, so a volume between tenths joins the grid before it moves: -5 dB is
    // about 0.56, snaps to 0.6, and a step of 1 gives 0.7, stored as about -3.1 dB.
    const double linear = stepped_linear(snapped_linear(current_db), step);
    const double db = linear_to_stored_db(linear);
    if (music) {
        // The music manager takes the linear value and the effects bus takes decibels, but both
        // are saved in decibels, with minus infinity for silence.
        audio.set_music_base_volume(linear);
        Storage::get().save(Storage::SaveSection::SETTINGS, "music_volume", db, true);
    } else {
        engine::AudioServer::get().set_bus_volume_db(engine::AudioServer::SFX, float(db));
        Storage::get().save(Storage::SaveSection::SETTINGS, "sfx_volume", db, true);
    }
}

// ---- Rebinding ----

void SettingsMenu::begin_rebind(Controls row) {
    // Rows past the actions have nothing to bind, and the index would run beyond CONTROL_ACTIONS.
    if (int(row) >= int(CONTROL_ACTIONS.size())) return;
    is_rebinding_ = true;
    rebinding_action_ = CONTROL_ACTIONS[size_t(row)];
    play_click();
    // Both columns show the waiting text, since a key, a button or a stick may answer.
    // end_rebind() puts the real texts back.
    binding_labels_[size_t(row)].first->set_text(REBIND_WAIT_TEXT);
    binding_labels_[size_t(row)].second->set_text(REBIND_WAIT_TEXT);
}

// Waits until an input settles the matter. A reserved key or button ends the wait with the binding
// unchanged, a missing input manager ends it too, and otherwise it ends once rebind_action()
// returns true; on false the menu goes on waiting.
void SettingsMenu::handle_rebind_event(const engine::InputEvent& event) {
    InputManager* inputs = ServiceLocator::input_manager_instance();
    switch (event.type) {
        case engine::InputEventType::KEY:
            // Releases and repeats are skipped, so the key that confirmed the row is not taken as
            // its new binding while it is still held or let go.
            if (!event.pressed || event.echo) return;
            if (InputManager::is_reserved_input(event) || !inputs || inputs->rebind_action(rebinding_action_, event)) end_rebind();
            return;
        case engine::InputEventType::JOY_BUTTON:
            if (!event.pressed) return;
            if (InputManager::is_reserved_input(event) || !inputs || inputs->rebind_action(rebinding_action_, event)) end_rebind();
            return;
        case engine::InputEventType::JOY_AXIS: {
            // A small deflection is ignored, so a stick resting slightly off centre does not
            // become the binding.
            if (std::abs(event.axis_value) < REBIND_AXIS_THRESHOLD) return;
            // Only the direction is passed on: -0.8 becomes -1, so the binding does not depend on
            // how far the stick was pushed.
            const auto direction =
                engine::InputEvent::make_joy_axis(event.device, event.joy_axis, event.axis_value > 0 ? 1.0f : -1.0f);
            if (!inputs || inputs->rebind_action(rebinding_action_, direction)) end_rebind();
            return;
        }
        default: return;
    }
}

// Serves success and cancel alike, as the refresh shows whatever binding now holds.
void SettingsMenu::end_rebind() {
    is_rebinding_ = false;
    rebinding_action_.clear();
    refresh_controls_labels();
}

// The defaults are restored before saving, so that they are what gets stored, and open_controls()
// then draws them. That call also selects FIRE, so the selection is put back on RESET afterwards.
void SettingsMenu::reset_bindings() {
    if (is_inside_tree()) get_tree()->input_devices().reset_to_defaults();
    Storage::get().save_keybinding(true);
    open_controls();
    select_controls_button(Controls::RESET);
}

// ---- Nickname ----

void SettingsMenu::update_nickname_label() {
    // Menus built without the nickname row have no label to fill.
    if (!nickname_value) return;
    const Analytics* analytics = Analytics::instance();
    const std::string nickname = analytics ? analytics->nickname : std::string();
    nickname_value->set_text(nickname.empty() ? EMPTY_NICKNAME : nickname);
    const engine::real_t width = std::max(nickname_value->size().x, nickname_value->custom_minimum_size().x);
    // The placeholder for an empty name is never treated as cut off.
    const bool cut_off = !nickname.empty() && engine::real_t(nickname_value->measure_string(nickname)) > width;
    nickname_full_hint->set_text(cut_off ? nickname : std::string());
    const bool show_panel = cut_off && is_settings_shown() && current_settings_button == Settings::NICKNAME &&
                            !is_editing_nickname_;
    if (show_panel) {
        const engine::real_t text_w = engine::real_t(nickname_full_hint->measure_string(nickname));
        const engine::Vec2 at = nickname_value->global_position() - settings_menu_container->global_position();
        // Moves the panel left when a long name would pass the screen edge: at a text width of 160
        // the limit is 256 - 160 - 8 = 88, and the panel, 166 wide, ends at 254.
        const engine::real_t x = std::min(at.x, 256 - text_w - 8);
        const engine::real_t text_h = engine::real_t(nickname_full_hint->get_content_height());
        // Starts 2 pixels above the lower edge of the row, so it overlaps the name slightly.
        nickname_hint_panel->set_rect({{x, at.y + ROW_H - 2}, {text_w + 6, text_h + 2}});
        nickname_full_hint->set_rect({{3, 1}, {text_w + 1, text_h}});
    }
    nickname_hint_panel->set_visible(show_panel);
    // Drawn over the rows below it.
    settings_menu_container->move_child(nickname_hint_panel, settings_menu_container->get_child_count() - 1);
}

void SettingsMenu::start_nickname_edit() {
    if (!nickname_line_edit) return;
    play_click();
    // From here handle_input() holds back the menu keys until finish_nickname_edit() clears the
    // flag.
    is_editing_nickname_ = true;
    const Analytics* analytics = Analytics::instance();
    // Filled from the stored name and not from the label, which may hold the placeholder.
    nickname_line_edit->set_text(analytics ? analytics->nickname : std::string());
    nickname_line_edit->show();
    nickname_line_edit->grab_focus();
    nickname_value->hide();
    nickname_hint_panel->hide();
}

void SettingsMenu::submit_nickname(const std::string& text) {
    // A submission that arrives after the edit has ended, for example by Escape, changes nothing.
    if (!is_editing_nickname_) return;
    // The name is stored before the edit ends, because finishing reads it back for the label.
    if (Analytics* analytics = Analytics::instance()) analytics->set_nickname(text);
    finish_nickname_edit();
}

// The common end of a submission and of Escape.
void SettingsMenu::finish_nickname_edit() {
    nickname_line_edit->hide();
    nickname_line_edit->release_focus();
    nickname_value->show();
    is_editing_nickname_ = false;
    update_nickname_label();
    // The update above may show the panel for a long name, since the edit flag is already cleared.
    // It is hidden again here and returns with a later update, such as selecting the row anew.
    nickname_hint_panel->hide();
}

// ---- Accessors ----

engine::Label* SettingsMenu::settings_label(Settings row) const {
    // Gives null for a row that is not on this page, so callers must check.
    const auto found = settings_widgets_.find(row);
    return found == settings_widgets_.end() ? nullptr : found->second.text;
}

engine::Label* SettingsMenu::value_label(Settings row) const {
    const auto found = value_widgets_.find(row);
    // Null for rows without a value, the nickname among them; its text is in nickname_value.
    return found == value_widgets_.end() ? nullptr : found->second.value;
}

engine::Control* SettingsMenu::settings_row(Settings row) const {
    const auto found = settings_widgets_.find(row);
    return found == settings_widgets_.end() ? nullptr : found->second.container;
}

// Indexes the array directly, so the argument must be a real row and not a count or end value.
engine::Control* SettingsMenu::controls_row(Controls row) const { return controls_widgets_[size_t(row)].container; }

engine::Label* SettingsMenu::controls_label(Controls row) const { return controls_widgets_[size_t(row)].text; }

std::pair<engine::Label*, engine::Label*> SettingsMenu::binding_labels(Controls row) const {
    // Rows without bindings give a pair of null pointers.
    return int(row) < int(binding_labels_.size()) ? binding_labels_[size_t(row)] : std::pair<engine::Label*, engine::Label*>{};
}

void SettingsMenu::play_click() {
    // Uses instance() with a null check, so the menu stays silent but usable when there is no
    // AudioManager.
    if (AudioManager* audio = AudioManager::instance()) audio->play_clip_in_dictionary("click", audio->ui_audio);
}

}  // namespace game

/*
 * Builds the slots of the upgrades panel from a constant table and moves the selection among them.
 * A signal tells it that the panel was shown or hidden; on showing, the slots are refreshed from
 * the player's records, the music is quieted and the first slot is selected. Actions, stick and
 * pointer all end in select(), which marks the slot, restarts the typing of its description and
 * fills the stats line. The music token and the typing tween outlive a call, so hiding the panel
 * has to give back the one and stop the other.
 */
#include "game/entities/gui/level_ui/updates_menu.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/io/translation_server.h"
#include "engine/ui/label.h"
#include "game/entities/gui/gui_style.h"
#include "game/entities/gui/level_ui/update.h"
#include "game/entities/player/player_data.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/input_manager.h"
#include "game/global/service_locator.h"
#include "game/global/touch_controls.h"

namespace game {

namespace {
using Type = Global::UpgradeType;

// The two figures count only where show_stats is true; the other rows carry zeros that are never
// displayed.
struct SlotSpec {
    Type type;
    const char* description;
    bool show_stats;
    int fire_rate;
    int damage;
};
// The slots in navigation order, with the weapons' shots a second and damage a shot.
constexpr SlotSpec SLOTS[] = {
    {Type::LASER, "UPGRADE_DESC_LASER", true, 4, 1},
    {Type::BOMB, "UPGRADE_DESC_BOMB", true, 2, 3},
    {Type::MISSILE, "UPGRADE_DESC_MISSILE", true, 2, 2},
    {Type::WATERCANNON, "UPGRADE_DESC_WATERCANNON", false, 0, 0},
    {Type::ENERGYGUN, "UPGRADE_DESC_ENERGYGUN", true, 3, 2},
    {Type::FLY, "UPGRADE_DESC_FLY", false, 0, 0},
    {Type::SPRINT, "UPGRADE_DESC_SPRINT", false, 0, 0},
    {Type::STEELWHEEL, "UPGRADE_DESC_STEELWHEEL", false, 0, 0},
};
constexpr engine::real_t SLOTS_X = 5;
constexpr engine::real_t SLOTS_Y = 2;
// Slots are 22 wide, so this step leaves a gap of 3: the eighth starts at 5 + 25 * 7 = 180 and
// ends at 202.
constexpr engine::real_t SLOT_STEP = 25;
constexpr engine::Rect2 DESCRIPTION_RECT{8, 36, 192, 80};
constexpr engine::Rect2 STATS_RECT{8, 118, 192, 16};
constexpr const char* FLY_KEY_PLACEHOLDER = "{key}";

// Gives a pointer into the player's own upgrades, or null without global state, player data or a
// record. Use it at once: erasing the record would leave it dangling.
const engine::Dictionary* record_of(Type type) {
    const Global* global = Global::instance();
    if (!global || !global->player_data) return nullptr;
    const auto found = global->player_data->upgrades.find(int(type));
    return found == global->player_data->upgrades.end() ? nullptr : &found->second;
}

// A missing record and a record without "count" both read as 0, so callers need no null check of
// their own.
int count_of(Type type) {
    const engine::Dictionary* record = record_of(type);
    return record ? int(record->get("count", 0).as_int()) : 0;
}
}  // namespace

UpdatesMenu::UpdatesMenu() : engine::Control("UpdatesMenuContent") {
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_process_unhandled_input(true);
    // The table's order becomes the order of updates_list, which both navigation and the selection
    // on opening rely on.
    for (size_t i = 0; i < std::size(SLOTS); ++i) {
        auto* slot = create_child<Update>(SLOTS[i].type);
        slot->set_position({SLOTS_X + SLOT_STEP * engine::real_t(i), SLOTS_Y});
        slot->description = SLOTS[i].description;
        slot->show_stats = SLOTS[i].show_stats;
        slot->fire_rate_display = SLOTS[i].fire_rate;
        slot->damage_display = SLOTS[i].damage;
        updates_list.push_back(slot);
    }
    update_description = create_child<engine::Label>("Description");
    update_description->set_rect(DESCRIPTION_RECT);
    update_description->set_autowrap_mode(engine::AutowrapMode::WORD);
    update_stats = create_child<engine::Label>("Stats");
    update_stats->set_rect(STATS_RECT);
    update_stats->hide();
}

UpdatesMenu::~UpdatesMenu() = default;

void UpdatesMenu::_ready() {
    gui_style::style_label(*update_description, gui_style::SNOW);
    update_description->set_font(gui_style::text_font());
    if (update_stats) {
        gui_style::style_label(*update_stats, gui_style::GOLD);
        update_stats->set_font(gui_style::text_font());
    }
    EventBus::get().ui_show_update_menu.connect(this, &UpdatesMenu::on_show_update_menu);
}

// Leaving the tree while the panel is shown must still give the music its volume back, as no hide
// signal will reach this object after the disconnect.
void UpdatesMenu::_exit_tree() {
    EventBus::get().ui_show_update_menu.disconnect_owner(this);
    if (!music_token_.empty()) {
        if (AudioManager* audio = AudioManager::instance()) audio->return_music_volume(music_token_);
        music_token_.clear();
    }
}

bool UpdatesMenu::has_parts(const Update& slot) const { return count_of(slot.upgrade_type) > 0; }

// Reads the records anew on showing; slots without parts are left as they are.
void UpdatesMenu::refresh_slots() {
    for (Update* slot : updates_list) {
        const engine::Dictionary* record = record_of(slot->upgrade_type);
        const int count = count_of(slot->upgrade_type);
        if (record && count > 0) slot->show_update(*record, count);
    }
}

// Also handles a repeated "shown": the token check keeps the music from being quieted twice, and
// select() ignores the slot already selected.
void UpdatesMenu::on_show_update_menu(bool shown) {
    refresh_slots();
    shown_ = shown;
    AudioManager& audio = AudioManager::get();
    if (shown) {
        if (music_token_.empty()) music_token_ = audio.quiet_music(QUIET_MUSIC_LEVEL);
        if (!show_menu_sound.empty()) audio.play_audio(engine::AudioLibrary::get().load(show_menu_sound));
        // The first slot is selected without asking for parts, unlike the moves made by the
        // player.
        if (!updates_list.empty()) select(updates_list.front());
        return;
    }
    if (!music_token_.empty()) audio.return_music_volume(music_token_);
    music_token_.clear();
    // Forgetting the selection lets the next opening select the first slot again; otherwise
    // select() would return early and type nothing.
    selected_ = nullptr;
    stop_typing();
}

// Only the fly slot has its placeholder replaced. Touch input wins over the bindings, and without
// an input manager the placeholder becomes empty text.
std::string UpdatesMenu::description_text(const Update& slot) {
    std::string text = engine::tr(slot.description);
    const size_t at = text.find(FLY_KEY_PLACEHOLDER);
    if (slot.upgrade_type != Type::FLY || at == std::string::npos) return text;
    std::string control;
    const TouchControls* touch = TouchControls::instance();
    if (touch && touch->is_touch_input()) {
        control = engine::tr("TOUCH_FLY");
    } else if (const InputManager* inputs = ServiceLocator::input_manager_instance()) {
        const InputManager::BindText bind = inputs->get_action_bind_text("fly");
        // The gamepad's name needs both a gamepad in use and a binding for it; otherwise the
        // keyboard's name is shown.
        control = inputs->is_gamepad && !bind.gamepad.empty() ? bind.gamepad : bind.keyboard;
    }
    text.replace(at, std::string_view(FLY_KEY_PLACEHOLDER).size(), control);
    return text;
}

void UpdatesMenu::select(Update* slot) {
    if (!slot || slot == selected_) return;
    selected_ = slot;
    for (Update* other : updates_list) other->select_update(other->upgrade_type == slot->upgrade_type);
    // The old tween has to end before a new one starts, or both would write the same visible
    // ratio.
    stop_typing();
    update_description->set_text(description_text(*slot));
    // Typing is the visible ratio going from 0 to 1, so the whole text is set at once and long and
    // short descriptions take the same time.
    update_description->set_visible_ratio(0);
    typing_ = create_tween();
    // The panel holds the game paused: its typing runs regardless.
    typing_->set_pause_mode(engine::TweenPauseMode::PROCESS);
    typing_->tween_property<double>(this, [this] { return update_description->visible_ratio(); },
                                    [this](const double& ratio) { update_description->set_visible_ratio(ratio); }, 1.0,
                                    DESCRIPTION_TYPING_SEC);
    if (!update_stats) return;
    if (slot->show_stats) {
        update_stats->set_text(fmt::format("{}: {}      {}: {}", engine::tr("STAT_FIRE_RATE"), slot->fire_rate_display,
                                           engine::tr("STAT_DAMAGE"), slot->damage_display));
        update_stats->show();
    } else {
        update_stats->set_text("");
        update_stats->hide();
    }
}

// Expects 1 or -1. With nothing selected the search starts from index 0.
void UpdatesMenu::select_next(int direction) {
    play_click();
    const int count = int(updates_list.size());
    if (count == 0) return;
    const auto at = std::find(updates_list.begin(), updates_list.end(), selected_);
    const int start = at == updates_list.end() ? 0 : int(at - updates_list.begin());
    // The whole list, coming back to the selected slot itself last.
    for (int step = 1; step <= count; ++step) {
        // Adding count before the second remainder keeps the index from going negative: with 8
        // slots, start 0 and direction -1, the first step gives (-1 + 8) % 8 = 7.
        Update* candidate = updates_list[size_t(((start + direction * step) % count + count) % count)];
        if (has_parts(*candidate)) {
            select(candidate);
            return;
        }
    }
}

void UpdatesMenu::stop_typing() {
    if (typing_) typing_->kill();
    typing_.reset();
}

void UpdatesMenu::play_click() {
    if (AudioManager* audio = AudioManager::instance()) audio->play_clip_in_dictionary("click", audio->ui_audio);
}

// One push of the stick gives one step. After a step the stick must fall below STICK_RELEASE
// before it counts again, so wavering around STICK_ACTIVATE cannot repeat the move.
void UpdatesMenu::_process(double) {
    if (!shown_ || !is_inside_tree()) return;
    const engine::Input& input = get_tree()->input();
    const float x = input.get_joy_axis(0, engine::JoyAxis::LEFT_X);
    const float y = input.get_joy_axis(0, engine::JoyAxis::LEFT_Y);
    const float deflection = std::sqrt(x * x + y * y);
    if (deflection < STICK_RELEASE) stick_open_ = true;
    if (!stick_open_ || deflection < STICK_ACTIVATE) return;
    stick_open_ = false;
    // The stronger axis decides, with y winning a tie: x = 0.3, y = -0.8 has a deflection of about
    // 0.85 and steps back.
    const float along = std::abs(x) > std::abs(y) ? x : y;
    select_next(along < 0 ? -1 : 1);
}

void UpdatesMenu::_unhandled_input(const engine::InputEvent& event) {
    if (!shown_) return;
    if (event.type == engine::InputEventType::MOUSE_MOTION) {
        if (!Global::get().mouse_controls_enabled) return;
        for (Update* slot : updates_list) {
            // Skipping the selected slot keeps the click from sounding at each motion of the
            // pointer over it.
            if (slot == selected_ || !slot->is_visible_in_tree() || !has_parts(*slot)) continue;
            if (slot->get_screen_rect().has_point(event.position)) {
                play_click();
                select(slot);
                return;
            }
        }
        return;
    }
    // The stick is read in _process; letting its events through could move the selection twice if
    // the actions are bound to it as well.
    if (event.type == engine::InputEventType::JOY_AXIS) return;
    if (event.is_action_pressed(ACTION_RIGHT)) {
        select_next(1);
    } else if (event.is_action_pressed(ACTION_LEFT)) {
        select_next(-1);
    }
}

}  // namespace game

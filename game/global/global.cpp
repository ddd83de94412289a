/*
 * Holds game-wide flags, settings and the live player record, and filters mouse events before the
 * game handles them. Setters store the new value first and then pass it on to the event hub, the
 * translation server, the window or the CRT filter. _ready applies the language, opens a short
 * mouse guard and installs filter_input on the scene tree; _exit_tree removes it again. Focus
 * changes and filter_input share the guard deadline, the focus flag and the set of swallowed
 * buttons, so a click that merely brings the window back does not fire a weapon.
 */
#include "game/global/global.h"

#include "engine/core/assert.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/io/translation_server.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/platform/os/os.h"
#include "engine/platform/window_service.h"
#include "engine/render/assets.h"
#include "game/entities/player/player_data.h"
#include "game/global/crt_filter.h"
#include "game/global/event_bus.h"
#include "game/global/storage.h"
#include "game/global/touch_controls.h"

namespace game {

// The counts size the tables indexed by these enums: each must follow its enum's last value.
static_assert(static_cast<int>(Global::WeaponType::ENERGYGUN) + 1 == Global::WEAPON_TYPE_COUNT);
static_assert(static_cast<int>(Global::UpgradeType::ENERGYGUN) + 1 == Global::UPGRADE_TYPE_COUNT);
static_assert(static_cast<int>(Global::Language::TR) + 1 == Global::LANGUAGE_COUNT);

// Indexed by the Language value, so the order must follow the enum: PT is 6 and finds "pt". The
// static_assert checks the count alone; swapped codes would still compile.
const std::array<const char*, Global::LANGUAGE_COUNT> Global::LOCALE_CODES = {
    "ru", "en", "de", "fr", "es", "zh", "pt", "ja", "pl", "it", "ko", "tr"};

// Maps by name because the two enums number differently: ENERGYGUN is 8 as an upgrade and 5 as a
// weapon, and a plain cast would turn FLY (5) into ENERGYGUN.
std::optional<Global::WeaponType> Global::upgrade_to_weapon(UpgradeType type) {
    switch (type) {
        case UpgradeType::LASER: return WeaponType::LASER;
        case UpgradeType::BOMB: return WeaponType::BOMB;
        case UpgradeType::MISSILE: return WeaponType::MISSILE;
        case UpgradeType::WATERCANNON: return WeaponType::WATERCANNON;
        case UpgradeType::ENERGYGUN: return WeaponType::ENERGYGUN;
        default: return std::nullopt;
    }
}

// The record exists from construction on, so player_data can be read before any save is loaded.
Global::Global(engine::Input& input)
    : engine::Node("Global"),
      gravity(engine::PhysicsWorld2D::default_gravity.y),
      player_data(std::make_shared<PlayerData>()),
      input_(input) {
}

Global::~Global() = default;

// The installed filter captures this, so it must not stay in the tree after the node has left it.
void Global::_exit_tree() { get_tree()->set_input_filter(nullptr); }

// The flag is stored before the signal goes out, so a listener that reads it sees the new value,
// and one that sets the same value again returns at once instead of looping.
void Global::set_input_locked(bool locked) {
    if (input_locked_ == locked) return;
    input_locked_ = locked;
    EventBus::get().on_input_lock_changed.emit(locked);
}

void Global::set_no_gravity(bool no_gravity) {
    if (no_gravity_ == no_gravity) return;
    no_gravity_ = no_gravity;
    EventBus::get().on_gravity_lock_changed.emit(no_gravity);
}

// Has no early return for an equal value: _ready passes the current language in just to push its
// locale to the translations.
void Global::set_language(Language language) {
    language_ = language;
    engine::TranslationServer::instance().set_locale(locale_code(language));
}

std::string Global::locale_code(Language lang) {
    // A negative value becomes a huge size_t, so the single comparison below rejects both ends of
    // the range.
    const auto index = static_cast<size_t>(lang);
    return index < LOCALE_CODES.size() ? LOCALE_CODES[index] : "en";
}

engine::Vec2i Global::window_size_for(ScreenScale scale) {
    switch (scale) {
        case ScreenScale::X2: return {512, 448};
        case ScreenScale::X3: return {768, 672};
        case ScreenScale::X4: return {1024, 896};
        default: return {};
    }
}

// Tries the larger scale first, and both sides must fit. With 1366x728 usable, X4 fails on height
// (896 > 728) and X3 (768x672) is returned. X2 is the fallback and is not measured.
Global::ScreenScale Global::largest_fitting_scale(engine::Vec2i usable) {
    for (ScreenScale scale : {ScreenScale::X4, ScreenScale::X3}) {
        const engine::Vec2i size = window_size_for(scale);
        if (size.x <= usable.x && size.y <= usable.y) return scale;
    }
    return ScreenScale::X2;
}

// The choice is recorded even when the touch layer keeps the window as it is, so screen_scale
// still holds the requested value.
void Global::apply_screen_scale(ScreenScale scale, bool recenter) {
    screen_scale = scale;
    // The touch layer owns the window's size and mode while it is active.
    if (TouchControls::is_active_layer()) return;
    auto& window = engine::WindowService::instance();
    if (scale == ScreenScale::FULLSCREEN) {
        window.set_window_mode(engine::WindowMode::FULLSCREEN);
        return;
    }
    const engine::Vec2i size = window_size_for(scale);
    window.set_window_mode(engine::WindowMode::WINDOWED);
    window.set_window_size(size);
    if (!recenter) return;
    // The screen's own origin is added so that the window stays on its current monitor: on a
    // 1920x1080 screen starting at x = 1920, X2 lands at x = 1920 + (1920 - 512) / 2 = 2624.
    const engine::Rect2i screen = window.screen_rect(window.current_screen());
    window.set_window_position({screen.x + (screen.w - size.x) / 2, screen.y + (screen.h - size.y) / 2});
}

void Global::apply_crt_mode(CrtMode mode) {
    crt_mode = mode;
    CrtFilter::get().apply_mode(mode);
}

void Global::apply_mouse_controls(bool enabled) {
    mouse_controls_enabled = enabled;
    if (!enabled) {
        release_mouse_actions();
        suppressed_mouse_buttons_.clear();
    }
    engine::WindowService::instance().set_mouse_visible(enabled);
}

// Uses find rather than operator[], so that asking about an upgrade adds no entry to the record.
bool Global::is_upgrade_available(UpgradeType type) const {
    const auto it = player_data->upgrades.find(static_cast<int>(type));
    return it != player_data->upgrades.end() && it->second.get("done", false).as_bool();
}

// The first part of an upgrade creates its entry through operator[]; a missing count reads as 0
// and a missing max_count as 3.
void Global::set_update_player_data(UpgradeType update_type, int pickable_type) {
    MEKKANAUT_ASSERT(static_cast<int>(update_type) >= 0 && static_cast<int>(update_type) < UPGRADE_TYPE_COUNT,
                     "an upgrade made from a pick-up type is a known upgrade");
    engine::Dictionary& entry = player_data->upgrades[static_cast<int>(update_type)];
    int count = static_cast<int>(entry.get("count", 0).as_int()) + 1;
    const int max_count = static_cast<int>(entry.get("max_count", 3).as_int());
    engine::Variant& parts = entry["parts"];
    // A new entry has no dictionary here yet, and get_if on the next line would then yield no
    // dictionary to write to.
    if (!parts.is(engine::Variant::Type::DICTIONARY)) parts = engine::Dictionary{};
    parts.get_if<engine::Dictionary>()->set(pickable_type, true);
    // Calls after completion stay at the maximum: with 3 of 3, the count becomes 4 and is cut back
    // to 3, so the completion branch below runs again with the same result.
    if (count > max_count) count = max_count;
    entry.set("count", count);
    bool done = entry.get("done", false).as_bool();
    if (count == max_count) {
        done = true;
        entry.set("done", true);
        if (const auto weapon = upgrade_to_weapon(update_type)) player_data->weapons[static_cast<int>(*weapon)] = true;
    }
    EventBus::get().on_player_upgrade_changed.emit(update_type, count, max_count, done);
    Storage::get().save_player();
}

int64_t Global::now_ms() { return static_cast<int64_t>(engine::OS::ticks_msec()); }

void Global::_ready() {
    // Every glyph the game draws, CJK and Hangul included, is in the game's own bitmap font,
    // so it needs no system fallback: loading it here only warms the cache.
    (void)engine::Assets::font();
    set_language(language_);
    auto& window = engine::WindowService::instance();
    is_window_focused_ = window.has_focus();
    // The guard also covers the start of the game, not just a later return of focus.
    suppress_mouse_until_ = now_ms() + FOCUS_SUPPRESSION_WINDOW_MS;
    window.focus_changed.connect(this, &Global::on_focus_changed);
    get_tree()->set_input_filter([this](const engine::InputEvent& event) { return filter_input(event); });
}

// Gaining focus at 10000 ms sets the deadline to 10250: an event at 10249 is swallowed, one at
// 10250 passes. Losing focus releases the actions, because the button's own release may never
// reach this window.
void Global::on_focus_changed(bool focused) {
    is_window_focused_ = focused;
    if (focused) {
        suppress_mouse_until_ = now_ms() + FOCUS_SUPPRESSION_WINDOW_MS;
    } else {
        release_mouse_actions();
        suppressed_mouse_buttons_.clear();
    }
}

void Global::release_mouse_actions() {
    input_.action_release("fire");
    input_.action_release("dialog_action");
}

// Returns true to swallow an event. Events other than mouse buttons and motion pass untouched, so
// keyboard and gamepad are not affected by the guard.
bool Global::filter_input(const engine::InputEvent& event) {
    using engine::InputEventType;
    const bool is_button = event.type == InputEventType::MOUSE_BUTTON;
    if (!is_button && event.type != InputEventType::MOUSE_MOTION) return false;
    const auto swallow_all = [this] {
        release_mouse_actions();
        suppressed_mouse_buttons_.clear();
        return true;
    };
    if (!mouse_controls_enabled) return swallow_all();
    const bool window_focused = engine::WindowService::instance().has_focus();
    // Mouse events can arrive before the focus signal, so the stored flag is brought in line with
    // the window first; regaining focus here starts the guard in time for this very event.
    if (!window_focused && is_window_focused_) on_focus_changed(false);
    if (window_focused && !is_window_focused_) on_focus_changed(true);
    const bool guard_up = now_ms() < suppress_mouse_until_ || !is_window_focused_ || !window_focused;
    if (!is_button) return guard_up;
    const int button = static_cast<int>(event.mouse_button);
    if (event.pressed) {
        if (!guard_up) return false;
        swallow_all();
        // Must follow swallow_all, which empties the set and would forget this button.
        suppressed_mouse_buttons_.insert(button);
        return true;
    }
    // The release of a swallowed press is swallowed too, even once the guard has run out: pressed
    // 100 ms after focus and released at 400 ms, neither half reaches the game.
    if (suppressed_mouse_buttons_.count(button) > 0 || guard_up) return swallow_all();
    return false;
}

}  // namespace game

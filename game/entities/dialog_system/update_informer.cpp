/*
 * Shows a small banner when an upgrade's count changes: an icon, the count and a message that
 * types itself out. The signal from the event bus goes through notice_for, which turns the numbers
 * into texts, and on to show_update_informer, which fills the nodes and starts two tweens, one for
 * typing and one for hiding. The banner goes away when its time is up or when the update menu
 * signal arrives, both through hide_notice.
 */
#include "game/entities/dialog_system/update_informer.h"

#include "engine/core/tween.h"
#include "engine/io/translation_server.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/sprite_frames.h"
#include "engine/ui/label.h"
#include "game/entities/gui/gui_style.h"
#include "game/global/event_bus.h"

namespace game {

namespace {
constexpr engine::Vec2 BANNER_SIZE{200, 24};
constexpr const char* ICON_SHEET = "sprites/ui/upgrade_icons";
constexpr const char* COMPLETE_SUFFIX = "_complete";

// The icon animation and name key of each upgrade with a notice of its own; the laser and the
// machine gun have none.
struct NoticeRow {
    Global::UpgradeType type;
    const char* animation;
    const char* name_key;
};
// A type without a row yields an empty animation and name key. Animation names need not match the
// type: ENERGYGUN uses "machinegun".
constexpr NoticeRow NOTICE_ROWS[] = {
    {Global::UpgradeType::BOMB, "bomb", "BOMBS"},
    {Global::UpgradeType::MISSILE, "missile", "MISSILES"},
    {Global::UpgradeType::WATERCANNON, "watercannon", "WATERCANNON"},
    {Global::UpgradeType::FLY, "fly", "FLY"},
    {Global::UpgradeType::SPRINT, "sprint", "SPRINT"},
    {Global::UpgradeType::STEELWHEEL, "steelwheel", "STEEL_WHEEL"},
    {Global::UpgradeType::ENERGYGUN, "machinegun", "ENERGY_GUN_NAME"},
};

// The returned pointer refers to the constant table, so it stays valid; null means the type has no
// row.
const NoticeRow* row_of(Global::UpgradeType type) {
    for (const NoticeRow& row : NOTICE_ROWS) {
        if (row.type == type) return &row;
    }
    return nullptr;
}
}  // namespace

UpdateInformer::UpdateInformer() : engine::Control("UpdateInformer") {
    set_size(BANNER_SIZE);
    // The banner and its panel ignore the mouse, so neither takes clicks meant for what lies
    // beneath.
    set_mouse_filter(engine::MouseFilter::IGNORE);
    engine::Control* panel = gui_style::add_panel(this, {{0, 0}, BANNER_SIZE}, gui_style::INK);
    panel->set_mouse_filter(engine::MouseFilter::IGNORE);
    icon_sprite = panel->create_child<engine::AnimatedSprite2D>("Icon");
    icon_sprite->set_sprite_frames(engine::Assets::sprite_frames(ICON_SHEET));
    icon_sprite->set_position({12, 12});
    icon_text_label = panel->create_child<engine::Label>("IconText");
    icon_text_label->set_rect({{20, 2}, {20, 20}});
    icon_text_label->set_vertical_alignment(engine::VerticalAlignment::CENTER);
    text_label = panel->create_child<engine::Label>("Text");
    // The text runs from x 42 to 196, which leaves four pixels before the right edge of the
    // 200-pixel banner.
    text_label->set_rect({{42, 0}, {BANNER_SIZE.x - 46, BANNER_SIZE.y}});
    text_label->set_vertical_alignment(engine::VerticalAlignment::CENTER);
    text_label->set_autowrap_mode(engine::AutowrapMode::WORD);
    hide();
}

UpdateInformer::~UpdateInformer() = default;

void UpdateInformer::_ready() {
    icon_text_label->set_font(engine::Assets::font(engine::Assets::SMALL_FONT));
    icon_text_label->set_font_color(gui_style::GOLD);
    gui_style::style_label(*text_label, gui_style::SNOW);
    text_label->set_font(gui_style::text_font());
    EventBus& bus = EventBus::get();
    bus.on_player_upgrade_changed.connect(this, &UpdateInformer::on_upgrade_changed);
    // The flag is ignored: the notice is hidden whichever value the signal carries.
    bus.ui_show_update_menu.connect(this, [this](bool) { hide_notice(); });
}

void UpdateInformer::_exit_tree() {
    EventBus& bus = EventBus::get();
    // Undoes the two connections made in _ready, so the bus does not call a banner that has left
    // the tree. A further connection there needs its counterpart here.
    bus.on_player_upgrade_changed.disconnect_owner(this);
    bus.ui_show_update_menu.disconnect_owner(this);
}

std::string UpdateInformer::animation_of(Global::UpgradeType type) {
    const NoticeRow* row = row_of(type);
    return row ? row->animation : "";
}

std::string UpdateInformer::name_key_of(Global::UpgradeType type) {
    const NoticeRow* row = row_of(type);
    return row ? row->name_key : "";
}

// The done flag alone picks the wording; count and max_count are not compared. BOMB at 2 of 5, not
// done, gives "2/5", "bomb" and the part-collected message; done, it gives "bomb_complete" and the
// available message followed by the translated "BOMBS".
UpdateInformer::Notice UpdateInformer::notice_for(Global::UpgradeType type, int count, int max_count, bool done) {
    Notice notice;
    notice.icon_text = std::to_string(count) + "/" + std::to_string(max_count);
    notice.animation = animation_of(type);
    if (!done) {
        notice.message = engine::tr("UPGRADE_PART_COLLECTED");
        return notice;
    }
    notice.animation += COMPLETE_SUFFIX;
    const std::string name = name_key_of(type);
    // The two translations are joined with nothing between them, so any space has to come from the
    // first one. Without a name key the message ends after the first.
    notice.message = engine::tr("UPGRADE_AVAILABLE") + (name.empty() ? std::string() : engine::tr(name));
    return notice;
}

void UpdateInformer::on_upgrade_changed(Global::UpgradeType type, int count, int max_count, bool done) {
    const Notice notice = notice_for(type, count, max_count, done);
    show_update_informer(notice.animation, notice.icon_text, notice.message);
}

void UpdateInformer::show_update_informer(const std::string& animation, const std::string& icon_text,
                                          const std::string& message) {
    icon_text_label->set_text(icon_text);
    const auto& frames = icon_sprite->sprite_frames();
    // If the sheet lacks the animation, the icon keeps what it had before, while the texts still
    // change.
    if (frames && frames->has_animation(animation)) icon_sprite->play(animation);
    text_label->set_text(message);
    text_label->set_visible_ratio(0);
    // An earlier typing tween still running would write the visible ratio alongside the new one.
    if (typing_) typing_->kill();
    typing_ = create_tween();
    // Keeps the typing going while the game is paused; the hide timer is set the same way.
    typing_->set_pause_mode(engine::TweenPauseMode::PROCESS);
    // The ratio runs from 0 to 1 in a fixed time, so a longer message types faster.
    typing_->tween_property<double>(this, [this] { return text_label->visible_ratio(); },
                                    [this](const double& ratio) { text_label->set_visible_ratio(ratio); }, 1.0, TYPING_SEC);
    show();
    // Each notice gets its own full time: a later one restarts the wait instead of vanishing
    // with the earlier one's.
    if (hide_timer_) hide_timer_->kill();
    hide_timer_ = create_tween();
    hide_timer_->set_pause_mode(engine::TweenPauseMode::PROCESS);
    hide_timer_->tween_interval(SHOW_SEC);
    hide_timer_->tween_callback([this] { hide_notice(); });
}

void UpdateInformer::hide_notice() {
    // A notice hidden early by the menu must not leave its timer running, or that timer could cut
    // a later notice short. The typing tween is left alone; the next notice kills it.
    if (hide_timer_) hide_timer_->kill();
    hide_timer_.reset();
    hide();
}

}  // namespace game

/*
 * Turns play events into statistics and unlocks. Hub signals and direct notices update per-level
 * fields or the stored counters, sets and level totals in records_, and a rule that reaches its
 * target calls unlock(), whose hub signal comes back here to queue the toast. level_name_ ties the
 * level rules together: it is set on level load, read by the handlers in between and cleared at
 * the end of level unload. Records are read on first use, so code that touches records_ goes
 * through ensure_loaded() first, directly or by way of another method.
 */
#include "game/global/achievement_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/io/translation_server.h"
#include "engine/platform/os/os.h"
#include "engine/render/assets.h"
#include "engine/render/node2d.h"
#include "game/entities/game/game.h"
#include "game/entities/player/player_data.h"
#include "game/global/analytics.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/hero_progress_view.h"
#include "game/global/room_name.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "game/global/test_start_level.h"

namespace game {

namespace {

// Matches by suffix, so "level1boss" is a boss level. is_regular_level() does not rule such names
// out, which is why its callers test both.
bool is_boss_level(std::string_view level) {
    return level.ends_with("boss");
}

bool is_regular_level(std::string_view level) {
    return !level.empty() && level != "test_level" && !level.starts_with("level_final") &&
           SceneManager::get().scene_of(level).has_value();
}

// The first child of the root's level container, or else a level root standing directly under
// the window root (a level started on its own).
const TestStartLevel* current_level_root(engine::SceneTree* tree) {
    // When the container has a child, that child alone decides: if it is not a TestStartLevel the
    // cast gives null, and the search under the window root is not tried.
    if (Game* root = ServiceLocator::game_instance();
        root && root->level_container && root->level_container->get_child_count() > 0) {
        return dynamic_cast<const TestStartLevel*>(root->level_container->get_child(0));
    }
    if (!tree || !tree->root()) return nullptr;
    for (engine::Node* child : tree->root()->get_children()) {
        if (const auto* level = dynamic_cast<const TestStartLevel*>(child)) return level;
    }
    return nullptr;
}

}  // namespace

AchievementManager::AchievementManager(bool bot_mode)
    : engine::Node("AchievementManager"),
      bot_mode(bot_mode),
      local_hour(&engine::OS::local_hour),
      toasts_(*this, toasts_finished) {}

AchievementManager::~AchievementManager() = default;

void AchievementManager::_ready() {
    // Each connection names this node as owner and _exit_tree() drops them by that owner, so a
    // signal added here needs its disconnect_owner() there.
    EventBus& bus = EventBus::get();
    bus.on_achievement_unlocked.connect(this, &AchievementManager::on_achievement_unlocked);
    bus.level_on_level_loaded.connect(this, &AchievementManager::on_level_loaded);
    bus.level_on_level_unloaded.connect(this, &AchievementManager::on_level_unloaded);
    bus.on_game_ready.connect(this, [this] { toasts_.release(); });
    bus.on_player_spawned.connect(this, &AchievementManager::on_player_spawned);
    bus.on_player_destroed.connect(this, &AchievementManager::on_player_died);
    bus.on_player_take_damage.connect(this, &AchievementManager::on_player_damaged);
    bus.on_pickable_collected.connect(this, &AchievementManager::on_pickable_collected);
    bus.on_player_money_count_changed.connect(this, &AchievementManager::on_money_changed);
    bus.on_player_weapon_fire.connect(this, &AchievementManager::on_weapon_fire);
    bus.on_enemy_killed.connect(this, &AchievementManager::on_enemy_killed);
    bus.on_player_water_toggle.connect(this, &AchievementManager::on_water_toggle);
    bus.on_player_upgrade_changed.connect(this, &AchievementManager::on_upgrade_changed);
    // Every dialog shown restarts the count, so the three skips must fall within one dialog.
    bus.show_dialog_with_portrait.connect(this, [this](DialogResource*) { dialog_skips_ = 0; });
    bus.room_on_active_room_changed.connect(this, &AchievementManager::on_room_changed);
    // Per-frame work stays off until update_physics_need() finds a reason for it.
    set_physics_process(false);
    auto timer = std::make_unique<engine::Timer>("MidnightTimer");
    timer->wait_time = MIDNIGHT_CHECK_SEC;
    timer->timeout.connect(this, &AchievementManager::check_after_midnight);
    midnight_timer_ = add_child(std::move(timer));
    midnight_timer_->start();
}

void AchievementManager::_exit_tree() {
    // The hub may already be gone when this node leaves the tree, and then there is nothing to
    // disconnect.
    if (auto* bus = EventBus::instance()) {
        bus->on_achievement_unlocked.disconnect_owner(this);
        bus->level_on_level_loaded.disconnect_owner(this);
        bus->level_on_level_unloaded.disconnect_owner(this);
        bus->on_game_ready.disconnect_owner(this);
        bus->on_player_spawned.disconnect_owner(this);
        bus->on_player_destroed.disconnect_owner(this);
        bus->on_player_take_damage.disconnect_owner(this);
        bus->on_pickable_collected.disconnect_owner(this);
        bus->on_player_money_count_changed.disconnect_owner(this);
        bus->on_player_weapon_fire.disconnect_owner(this);
        bus->on_enemy_killed.disconnect_owner(this);
        bus->on_player_water_toggle.disconnect_owner(this);
        bus->on_player_upgrade_changed.disconnect_owner(this);
        bus->show_dialog_with_portrait.disconnect_owner(this);
        bus->room_on_active_room_changed.disconnect_owner(this);
    }
}

// ---- Records ----

void AchievementManager::ensure_loaded() {
    // The level keys decide which stored level totals are kept, so SceneManager's levels must be
    // filled before the first call. Later calls return at once and do not pick up levels added
    // since.
    if (loaded_) return;
    loaded_ = true;
    std::vector<std::string> level_keys;
    for (const SceneManager::LevelEntry& entry : SceneManager::get().levels)
        level_keys.push_back(entry.key);
    records_.load(level_keys);
}

void AchievementManager::save(bool immediate) {
    ensure_loaded();
    records_.save(immediate);
}

bool AchievementManager::is_unlocked(std::string_view id) {
    ensure_loaded();
    return records_.is_unlocked(id);
}

std::vector<std::string> AchievementManager::get_unlocked_ids() {
    ensure_loaded();
    return records_.unlocked_ids();
}

int64_t AchievementManager::get_progress(std::string_view key) {
    ensure_loaded();
    return records_.get_progress(key);
}

int64_t AchievementManager::get_set_size(std::string_view key) {
    ensure_loaded();
    return records_.get_set_size(key);
}

int64_t AchievementManager::get_map_value(std::string_view key, std::string_view member) {
    ensure_loaded();
    return records_.get_map_value(key, member);
}

LevelTotals AchievementManager::level_totals(std::string_view level) {
    ensure_loaded();
    return records_.level_totals(level);
}

// The order matters: is_unlocked() also loads the records, so mark_unlocked() writes into loaded
// data, and the mark is set and saved before the signal goes out. A listener that asks
// is_unlocked() gets true, and a second unlock() of the same id ends at that check, with no second
// signal or toast.
void AchievementManager::unlock(std::string_view id) {
    if (bot_mode) return;
    if (!AchievementCatalog::contains(id)) {
        engine::warning("AchievementManager: неизвестная ачивка '{}'", engine::escape_control(id));
        return;
    }
    if (is_unlocked(id)) return;
    records_.mark_unlocked(id);
    save(true);
    EventBus::get().on_achievement_unlocked.emit(std::string(id));
    Analytics::get().track("achievement", engine::Dictionary{{"id", id}});
}

int64_t AchievementManager::add_progress(std::string_view key, int64_t amount) {
    ensure_loaded();
    // Callers compare the result with their target, so a bot run still returns the stored value;
    // unlock() is what then refuses.
    if (bot_mode) return records_.get_progress(key);
    const int64_t value = records_.add_progress(key, amount);
    save();
    return value;
}

bool AchievementManager::add_to_set(std::string_view key, std::string_view member) {
    ensure_loaded();
    // A member that is already known also gives false, and nothing is saved for it.
    if (bot_mode || !records_.add_to_set(key, member)) return false;
    save();
    return true;
}

void AchievementManager::add_to_map(std::string_view key, std::string_view member, int64_t amount) {
    ensure_loaded();
    if (bot_mode) return;
    records_.add_to_map(key, member, amount);
    save();
}

void AchievementManager::reset_run_progress() {
    ensure_loaded();
    if (bot_mode) return;
    records_.reset_run();
    save(true);
}

void AchievementManager::add_level_total(std::string_view field, int64_t amount) {
    ensure_loaded();
    if (bot_mode || level_name_.empty()) return;
    records_.add_level_total(level_name_, field, amount);
    save();
}

// ---- Toasts ----

void AchievementManager::on_achievement_unlocked(const std::string& id) {
    toasts_.push(engine::tr(AchievementCatalog::name_key(id)),
                 engine::Assets::texture(icon_path(id)));
}

bool AchievementManager::has_pending_toasts() const {
    return toasts_.has_pending();
}

engine::Task AchievementManager::wait_for_toasts() {
    // With nothing pending, toasts_finished may not be emitted again, and the caller would wait
    // for it in vain.
    if (!has_pending_toasts()) co_return;
    co_await engine::wait(toasts_finished);
}

// ---- Levels ----

std::string AchievementManager::resolve_level_name() {
    const SceneManager& scenes = SceneManager::get();
    // SceneManager's name wins; the scene index in the player data is the fallback while that name
    // is unset or empty.
    if (scenes.current_level && !scenes.current_level->empty()) return *scenes.current_level;
    const Global* global = Global::instance();
    if (!global || !global->player_data) return {};
    return scenes.get_level_name_by_index(
        static_cast<SceneManager::Levels>(global->player_data->current_scene));
}

bool AchievementManager::level_started_with_test_start() const {
    const TestStartLevel* level = current_level_root(get_tree());
    return level && level->test_start_used();
}

// Gives the level clean per-level state. level_name_ is set first because update_physics_need()
// and the completion test read it. The swimming remainder, the dialog skips and start_spawn_level_
// are not tied to a load and keep their values.
void AchievementManager::on_level_loaded() {
    level_name_ = resolve_level_name();
    test_start_ = level_started_with_test_start();
    damage_sum_ = 0;
    last_damage_source_.clear();
    helicopter_came_ = false;
    medkit_taken_ = false;
    plain_form_sec_ = 0.0;
    non_bomb_hit_ = false;
    wheels_destroyed_ = 0;
    update_physics_need();
    if (level_name_ == COMPLETION_LEVEL) count_completion();
}

// Marks the run invalid once it is counted, so loading the completion level again adds nothing
// until reset_run_progress() makes the run valid. The counter is raised before the tests: a stored
// 1 becomes 2 and passes the "twice" rule on this very completion.
void AchievementManager::count_completion() {
    ensure_loaded();
    if (!records_.run_valid()) return;
    const int64_t completions = add_progress("game_completions");
    unlock("game_finish");
    if (completions >= 2) unlock("game_finish_twice");
    if (records_.get_progress("run_deaths") == 0) unlock("game_no_deaths");
    records_.set_run_valid(false);
    save(true);
}

// Toasts are held from here until the hub's on_game_ready releases them. level_name_ is cleared
// last, since check_level_completion() needs the name of the level being left.
void AchievementManager::on_level_unloaded() {
    toasts_.hold();
    stop_swimming();
    check_level_completion();
    save();
    level_name_.clear();
}

void AchievementManager::check_level_completion() {
    const std::optional<std::string>& next = SceneManager::get().current_level;
    // current_level is read as the destination here: leaving "level2" with "level3" set counts as
    // completed, while a reload of "level2" or an empty name does not.
    const bool completed = next && !next->empty() && *next != level_name_;
    if (!completed || !is_regular_level(level_name_) || is_boss_level(level_name_) || test_start_)
        return;
    ensure_loaded();
    const LevelTotals totals = records_.level_totals(level_name_);
    const bool started = records_.level_started(level_name_);
    // This rule needs the latest spawn notice to have been at this level's start. The two below
    // rely on the started marker, which is stored with the records and so outlasts a program
    // restart, as start_spawn_level_ does not.
    if (start_spawn_level_ == level_name_ && totals.deaths == 0) unlock("level_no_deaths");
    if (started && totals.kills == 0) unlock("level_no_kills");
    if (started && level_name_ == NO_MEDKITS_LEVEL && totals.medkits == 0)
        unlock("level4_no_medkits");
}

// A start spawn replaces the level's stored totals, so its kills, medkits and deaths count from
// zero again. A spawn elsewhere keeps the totals but clears start_spawn_level_, which rules out
// "level_no_deaths" until the next start spawn. The name is resolved afresh, so this does not
// depend on on_level_loaded() having run.
void AchievementManager::notify_level_spawn(bool from_start) {
    const std::string level = resolve_level_name();
    start_spawn_level_ = from_start ? level : std::string();
    if (!from_start) return;
    ensure_loaded();
    records_.mark_level_started(level);
    save();
}

void AchievementManager::notify_boss_defeated() {
    if (test_start_ || !is_boss_level(level_name_)) return;
    ensure_loaded();
    // This also wipes the totals stored for the boss level; the tests below use the fields reset
    // at level load instead.
    records_.mark_level_started(level_name_);
    save();
    // The sum runs from level load, so damage taken before the fight itself counts too.
    if (damage_sum_ == 0) unlock("boss_no_damage");
    if (level_name_ == HELICOPTER_BOSS_LEVEL && helicopter_came_ && !medkit_taken_)
        unlock("no_medkit_boss");
    if (level_name_ == BOMB_BOSS_LEVEL && !non_bomb_hit_) unlock("boss2_bombs_only");
}

void AchievementManager::notify_boss3_helicopter() {
    helicopter_came_ = true;
}

// ---- The hero ----

engine::Node2D* AchievementManager::hero_node() {
    // The locator is asked first, so a cached node is not handed out while no player is
    // registered. The group search runs when the weak reference is empty, and its result is cached
    // for later calls.
    if (!ServiceLocator::player_instance()) return nullptr;
    if (!hero_ && is_inside_tree()) {
        hero_ = dynamic_cast<engine::Node2D*>(
            get_tree()->get_first_node_in_group(GameNames::GROUP_PLAYER));
    }
    return hero_.get();
}

// Casts across from the node to its progress interface. The result is null both without a hero and
// when the node does not implement HeroProgressView, so callers have one pointer to test.
HeroProgressView* AchievementManager::hero() {
    return dynamic_cast<HeroProgressView*>(hero_node());
}

void AchievementManager::on_player_spawned(Player* /*player*/) {
    // Dropping the cached node makes the next lookup find the new hero.
    hero_.reset();
    check_after_midnight();
    // Upgrades may already be complete in the player data when a hero appears, with no change
    // signal to report them.
    check_all_upgrades();
    plain_form_sec_ = 0.0;
    update_physics_need();
}

void AchievementManager::on_player_died() {
    HeroProgressView* view = hero();
    // The hero's own state is preferred, with in_water_ as the fallback when he cannot be found.
    // This has to precede stop_swimming(), which clears in_water_.
    if (view ? view->hero_in_water() : in_water_) unlock("die_in_water");
    for (std::string_view boss : BOSS_PREFIXES) {
        if (!last_damage_source_.starts_with(boss)) continue;
        // The set ignores repeats, so six different prefixes are needed. It is stored and not
        // emptied by a new game, so the deaths may be spread over runs.
        add_to_set("bosses_killed_by", boss);
        if (get_set_size("bosses_killed_by") >= static_cast<int64_t>(BOSS_PREFIXES.size())) {
            unlock("killed_by_each_boss");
        }
        break;
    }
    add_level_total(AchievementRecords::DEATHS, 1);
    add_progress("run_deaths");
    plain_form_sec_ = 0.0;
    stop_swimming();
}

void AchievementManager::on_player_damaged(int value, const std::string& source) {
    damage_sum_ += value;
    // Damage without a source keeps the earlier one, so a death that follows is still put down to
    // the last named source.
    if (!source.empty()) last_damage_source_ = source;
}

void AchievementManager::_physics_process(double delta) {
    HeroProgressView* view = hero();
    if (!view) {
        stop_swimming();
        return;
    }
    if (in_water_) {
        const engine::Vec2 position = view->hero_position();
        const double step = position.distance_to(swim_last_position_);
        // Updated even when the step is too long to count, so a jump is dropped once and the next
        // step is measured from the landing point.
        swim_last_position_ = position;
        if (step < SWIM_STEP_MAX_PX) swim_remainder_px_ += step;
        if (swim_remainder_px_ >= SWIM_COMMIT_PX) commit_swim();
    }
    if (level_name_ == PLAIN_FORM_LEVEL && !is_unlocked("tolvin_20s_boss1")) {
        // Time in another form pauses the count without resetting it: 12 s, a change of form and 8
        // s more reach the target. A spawn, a death or a level load sets it back to zero.
        if (view->hero_in_plain_form()) plain_form_sec_ += delta;
        if (plain_form_sec_ >= TOLVIN_TARGET_SEC) {
            unlock("tolvin_20s_boss1");
            update_physics_need();
        }
    }
}

// Works the need out from the current state instead of toggling it, so leaving the water does not
// stop a running plain-form watch, and the end of the watch does not stop swimming. The bot test
// matters because unlock() does nothing there and the watch would otherwise go on for the whole
// level.
void AchievementManager::update_physics_need() {
    const bool plain_form_watch =
        level_name_ == PLAIN_FORM_LEVEL && !bot_mode && !is_unlocked("tolvin_20s_boss1");
    set_physics_process(in_water_ || plain_form_watch);
}

// ---- Swimming ----

void AchievementManager::on_water_toggle(bool value, engine::Vec2 /*surface_position*/) {
    if (value) unlock("first_swim");
    HeroProgressView* view = hero();
    if (!value || !view) {
        stop_swimming();
        return;
    }
    in_water_ = true;
    // Starting from the entry point keeps the first physics step from measuring the way back to
    // where the last swim ended.
    swim_last_position_ = view->hero_position();
    update_physics_need();
}

void AchievementManager::stop_swimming() {
    // Out of the water with less than a metre left over there is nothing to do. That remainder
    // stays and counts towards the next swim.
    if (!in_water_ && swim_remainder_px_ < PIXELS_PER_METER) return;
    in_water_ = false;
    update_physics_need();
    commit_swim();
}

// Moves whole metres to the counter and keeps the rest: 163 px / 16 is 10.19, so 10 m are added
// and 3 px stay. Dropping the rest would cost up to a metre at every commit.
void AchievementManager::commit_swim() {
    const auto metres = static_cast<int64_t>(swim_remainder_px_ / PIXELS_PER_METER);
    if (metres < 1) return;
    swim_remainder_px_ -= static_cast<double>(metres) * PIXELS_PER_METER;
    if (add_progress("swim_m", metres) >= SWIM_TARGET_M) unlock("swim_1km");
}

// ---- Play events ----

void AchievementManager::on_pickable_collected(int pickup_type, int amount) {
    if (pickup_type == PICKUP_COIN || pickup_type == PICKUP_COIN_BAG) {
        unlock("pick_coin");
        // A coin pickup with an amount of 0 or less still counts as one coin.
        const int64_t coins = std::max(1, amount);
        add_level_total(AchievementRecords::COINS, coins);
        add_progress("run_coins", coins);
        add_progress("coins_total", coins);
    } else if (pickup_type == PICKUP_SMALL_HEALTH_PACK || pickup_type == PICKUP_BIG_HEALTH_PACK) {
        add_level_total(AchievementRecords::MEDKITS, 1);
        const bool small = pickup_type == PICKUP_SMALL_HEALTH_PACK;
        add_progress(small ? "run_medkits_small" : "run_medkits_big");
        add_progress(small ? "medkits_small_total" : "medkits_big_total");
        // Read by notify_boss_defeated() for "no_medkit_boss"; it holds until the next level load.
        if (level_name_ == HELICOPTER_BOSS_LEVEL) medkit_taken_ = true;
    }
}

void AchievementManager::on_money_changed(int value) {
    // Judged by the count the signal carries; the coins_total counter plays no part.
    if (value >= COINS_TARGET) unlock("coins_99");
}

void AchievementManager::on_weapon_fire() {
    // "shots" carries on across new games, while "run_shots" goes back to zero with
    // reset_run_progress().
    if (add_progress("shots") >= SHOTS_TARGET) unlock("shots_1000");
    add_progress("run_shots");
}

void AchievementManager::on_enemy_killed(const std::string& enemy_name) {
    add_level_total(AchievementRecords::KILLS, 1);
    add_progress("run_kills");
    // The "run_" entries restart with a new game; "kills_by" and "kills" go on, so the 100 kills
    // may span several runs.
    add_to_map("run_kills_by", enemy_name);
    add_to_map("kills_by", enemy_name);
    if (add_progress("kills") >= KILLS_TARGET) unlock("kills_100");
}

void AchievementManager::on_upgrade_changed(Global::UpgradeType /*type*/, int /*count*/,
                                            int /*max_count*/, bool done) {
    if (!done) return;
    unlock("first_upgrade");
    check_all_upgrades();
}

void AchievementManager::check_all_upgrades() {
    const Global* global = Global::instance();
    if (is_unlocked("all_upgrades") || !global || !global->player_data) return;
    const auto& upgrades = global->player_data->upgrades;
    const bool all_done = std::all_of(
        REQUIRED_UPGRADES.begin(), REQUIRED_UPGRADES.end(), [&](Global::UpgradeType type) {
            const auto entry = upgrades.find(static_cast<int>(type));
            // A required upgrade with no entry in the player data counts as not done.
            return entry != upgrades.end() && entry->second.get("done", false).as_bool();
        });
    if (all_done) unlock("all_upgrades");
}

// Runs from the minute timer as well as at each spawn, so a session that passes midnight is
// noticed during play. Hours 0 to 4 qualify: 4 is below 5, and 5 is not.
void AchievementManager::check_after_midnight() {
    if (is_unlocked("play_after_midnight") || !ServiceLocator::player_instance()) return;
    if (local_hour() < MIDNIGHT_HOUR_END) unlock("play_after_midnight");
}

void AchievementManager::on_room_changed(Room* room) {
    // The level is tested too, so a room of the same name elsewhere does not count.
    if (room && level_name_ == SECRET_ROOM_LEVEL && room_node_name(room) == SECRET_ROOM)
        unlock("secret_room");
}

// ---- Notices ----

void AchievementManager::notify_crouch() {
    if (add_progress(CROUCHES) >= CROUCH_TARGET) unlock("crouch_500");
}

void AchievementManager::notify_dialog_text_skipped() {
    if (++dialog_skips_ >= DIALOG_SKIPS_TARGET) unlock("skip_dialog");
}

void AchievementManager::notify_enemy_hit(int weapon_type) {
    if (level_name_ != BOMB_BOSS_LEVEL) return;
    // One hit by anything else, -1 included, rules out "boss2_bombs_only" until the level loads
    // again.
    if (weapon_type != static_cast<int>(Global::WeaponType::BOMB)) non_bomb_hit_ = true;
}

void AchievementManager::notify_phone_booth(std::string_view booth_key) {
    if (!is_regular_level(level_name_) || is_boss_level(level_name_)) return;
    // The level name is part of the member, so equal booth keys in two levels count separately,
    // and calling the same booth again adds nothing.
    add_to_set(BOOTHS_CALLED, level_name_ + ":" + std::string(booth_key));
    if (get_set_size(BOOTHS_CALLED) >= BOOTHS_TOTAL) unlock("call_all_booths");
}

// A new game empties this set, so all 19 safes must be collected within one run. The booths' set
// is not emptied and adds up across runs.
void AchievementManager::notify_safe_bag_collected(std::string_view safe_key) {
    add_to_set(SAFES_OPENED, resolve_level_name() + ":" + std::string(safe_key));
    if (get_set_size(SAFES_OPENED) >= SAFES_TOTAL) unlock("all_safes");
}

bool AchievementManager::has_safe_bag_collected(std::string_view safe_key) {
    ensure_loaded();
    // The member must be built just as in notify_safe_bag_collected(), or a collected bag would
    // look untouched.
    return records_.has_member(SAFES_OPENED, resolve_level_name() + ":" + std::string(safe_key));
}

void AchievementManager::notify_fire_extinguished() {
    // After the unlock the counter is left alone, so later fires cause no further saves.
    if (is_unlocked("extinguish_fires")) return;
    if (add_progress(FIRES) >= FIRES_TARGET) unlock("extinguish_fires");
}

void AchievementManager::notify_wheel_destroyed() {
    if (level_name_ != WHEELS_LEVEL) return;
    if (++wheels_destroyed_ >= WHEELS_TARGET) unlock("three_wheels");
}

}  // namespace game

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec2.h"
#include "game/global/achievement_catalog.h"
#include "game/global/achievement_records.h"
#include "game/global/achievement_toast_queue.h"
#include "game/global/global.h"
#include "game/global/service.h"

namespace engine {
class Node2D;
class Timer;
}  // namespace engine

namespace game {

class HeroProgressView;
class Player;
class Room;

// The game's 30 achievements and the statistics behind them, kept in the save file's
// ACHIEVEMENTS section (AchievementRecords). Play events reach it as direct notices and
// event-hub signals; each unlock is saved at once, announced on the hub, recorded by telemetry
// and shown as a toast, one after the other, held back while a level changes. A bot run
// (--bot) unlocks nothing and leaves the statistics unchanged.
class AchievementManager : public engine::Node, public Service<AchievementManager> {
public:
    static constexpr const auto& CATALOG = AchievementCatalog::ENTRIES;
    static constexpr int64_t COINS_TARGET = 99;
    static constexpr int64_t SHOTS_TARGET = 1000;
    static constexpr int64_t KILLS_TARGET = 100;
    static constexpr double PIXELS_PER_METER = 16.0;
    static constexpr int64_t SWIM_TARGET_M = 1000;
    // A swimming step this long or longer (a respawn, a teleport) is not swimming.
    static constexpr double SWIM_STEP_MAX_PX = 100.0;
    // Swimming is committed to "swim_m" every 10 m.
    static constexpr double SWIM_COMMIT_PX = 160.0;
    // Local hours below this count as after midnight.
    static constexpr int MIDNIGHT_HOUR_END = 5;
    static constexpr double MIDNIGHT_CHECK_SEC = 60.0;
    static constexpr int64_t CROUCH_TARGET = 500;
    static constexpr double TOLVIN_TARGET_SEC = 20.0;
    static constexpr int DIALOG_SKIPS_TARGET = 3;
    static constexpr int64_t BOOTHS_TOTAL = 24;
    static constexpr int64_t SAFES_TOTAL = 19;
    static constexpr int64_t FIRES_TARGET = 11;
    static constexpr int WHEELS_TARGET = 3;
    static constexpr std::array<Global::UpgradeType, 7> REQUIRED_UPGRADES = {
        Global::UpgradeType::BOMB,        Global::UpgradeType::MISSILE,
        Global::UpgradeType::WATERCANNON, Global::UpgradeType::FLY,
        Global::UpgradeType::SPRINT,      Global::UpgradeType::STEELWHEEL,
        Global::UpgradeType::ENERGYGUN,
    };
    // Damage sources that begin with one of these are the boss's of that name.
    static constexpr std::array<std::string_view, 6> BOSS_PREFIXES = {
        "boss_1", "boss_2", "boss_3", "boss_4", "arcwright", "grimshank"};
    // Values of the pickup kinds the rules count (Pickable::PickupType).
    static constexpr int PICKUP_COIN_BAG = 0;
    static constexpr int PICKUP_COIN = 1;
    static constexpr int PICKUP_SMALL_HEALTH_PACK = 2;
    static constexpr int PICKUP_BIG_HEALTH_PACK = 3;
    // The levels some rules are bound to.
    static constexpr std::string_view COMPLETION_LEVEL = "level_final_3";
    static constexpr std::string_view PLAIN_FORM_LEVEL = "level1boss";
    static constexpr std::string_view BOMB_BOSS_LEVEL = "level2boss";
    static constexpr std::string_view HELICOPTER_BOSS_LEVEL = "level3boss";
    static constexpr std::string_view SECRET_ROOM_LEVEL = "level2";
    static constexpr std::string_view SECRET_ROOM = "Room_16";
    static constexpr std::string_view WHEELS_LEVEL = "level3";
    static constexpr std::string_view NO_MEDKITS_LEVEL = "level4";
    // Keys inside "progress".
    static constexpr std::string_view CROUCHES = "crouches";
    static constexpr std::string_view FIRES = "fires";
    static constexpr std::string_view BOOTHS_CALLED = "booths_called";
    static constexpr std::string_view SAFES_OPENED = "safes_opened";

    // `bot_mode`: a bot run (the program's "--bot" flag, which game setup reads).
    explicit AchievementManager(bool bot_mode = false);
    ~AchievementManager() override;

    // True in a bot run: nothing is counted, collected or unlocked.
    bool bot_mode = false;
    // The local wall-clock hour (0-23) the after-midnight check reads; tests replace it.
    std::function<int()> local_hour;

    // ---- Reading ----
    bool is_unlocked(std::string_view id);
    std::vector<std::string> get_unlocked_ids();
    // A counter's value, a set's size and one value of a count map; 0 when absent.
    int64_t get_progress(std::string_view key);
    int64_t get_set_size(std::string_view key);
    int64_t get_map_value(std::string_view key, std::string_view member);
    LevelTotals level_totals(std::string_view level);
    static std::string icon_path(std::string_view id) { return AchievementCatalog::icon_path(id); }

    // ---- Writing (nothing in a bot run) ----
    // Marks a catalog achievement unlocked (once), writes the section at once, announces it on
    // the hub and records it for telemetry.
    void unlock(std::string_view id);
    // Adds to a counter and returns its new value (the current one in a bot run).
    int64_t add_progress(std::string_view key, int64_t amount = 1);
    // Adds a member to a set; true when it was new.
    bool add_to_set(std::string_view key, std::string_view member);
    void add_to_map(std::string_view key, std::string_view member, int64_t amount = 1);
    // New game: the run's counters and maps, "run_valid" and every level total start afresh.
    void reset_run_progress();

    // ---- Notices from the game's parts ----
    void notify_crouch();
    // A hit on an enemy by a weapon (a WeaponType value, or -1 for anything else).
    void notify_enemy_hit(int weapon_type);
    void notify_level_spawn(bool from_start);
    void notify_phone_booth(std::string_view booth_key);
    void notify_safe_bag_collected(std::string_view safe_key);
    bool has_safe_bag_collected(std::string_view safe_key);
    void notify_fire_extinguished();
    // A thrown wheel shot down; counted in WHEELS_LEVEL only, afresh each time a level loads.
    void notify_wheel_destroyed();
    // A dialog page shown whole by a confirm while it was typing; the count restarts with every
    // dialog shown.
    void notify_dialog_text_skipped();
    // A boss arena's boss died (called after the arena announced the battle's end).
    void notify_boss_defeated();
    // The level-3 chase arena sent in its rescue helicopter.
    void notify_boss3_helicopter();

    // ---- Toasts ----
    // Whether an unlock toast is on screen or waiting to be shown.
    bool has_pending_toasts() const;
    // Returns once no unlock toast is on screen or waiting (at once when none is).
    engine::Task wait_for_toasts();
    // A toast has left the screen and nothing else is pending.
    engine::Signal<> toasts_finished;

    // The name of the current level as the rules see it (empty outside a level).
    static std::string resolve_level_name();

protected:
    void _ready() override;
    void _exit_tree() override;
    void _physics_process(double delta) override;

private:
    void ensure_loaded();
    void save(bool immediate = false);
    // Adds to one of the current level's totals (nothing in a bot run or outside a level).
    void add_level_total(std::string_view field, int64_t amount);

    void on_achievement_unlocked(const std::string& id);
    void on_level_loaded();
    void on_level_unloaded();
    void on_player_spawned(Player* player);
    void on_player_died();
    void on_player_damaged(int value, const std::string& source);
    void on_pickable_collected(int pickup_type, int amount);
    void on_money_changed(int value);
    void on_weapon_fire();
    void on_enemy_killed(const std::string& enemy_name);
    void on_water_toggle(bool value, engine::Vec2 surface_position);
    void on_upgrade_changed(Global::UpgradeType type, int count, int max_count, bool done);
    void on_room_changed(Room* room);

    void count_completion();
    void check_level_completion();
    void check_all_upgrades();
    void check_after_midnight();
    // The hero as the rules read him, or null when there is none.
    HeroProgressView* hero();
    engine::Node2D* hero_node();
    void stop_swimming();
    void commit_swim();
    void update_physics_need();
    bool level_started_with_test_start() const;

    bool loaded_ = false;
    AchievementRecords records_;
    AchievementToastQueue toasts_;
    engine::Timer* midnight_timer_ = nullptr;
    engine::WeakRef<engine::Node2D> hero_;

    // Per level, from one level load to the next.
    std::string level_name_;
    bool test_start_ = false;
    int64_t damage_sum_ = 0;
    std::string last_damage_source_;
    bool helicopter_came_ = false;
    bool medkit_taken_ = false;
    double plain_form_sec_ = 0.0;
    bool non_bomb_hit_ = false;
    int wheels_destroyed_ = 0;
    // Across levels.
    std::string start_spawn_level_;
    bool in_water_ = false;
    engine::Vec2 swim_last_position_;
    double swim_remainder_px_ = 0.0;
    int dialog_skips_ = 0;
};

}  // namespace game

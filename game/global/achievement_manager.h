#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "game/global/service.h"

namespace game {

// Achievements and the lifetime counters and sets behind them, kept in the save file's
// ACHIEVEMENTS section ("unlocked": the ids, in unlock order; "progress": counters and sets;
// "level_totals": per-level totals of the current attempt). A bot run (--bot) changes none
// of them.
class AchievementManager : public engine::Node, public Service<AchievementManager> {
public:
    // The achievements the game grants.
    static constexpr std::array<std::string_view, 7> CATALOG = {
        "rebind_controls", "crouch_500", "call_all_booths", "all_safes", "extinguish_fires", "skip_dialog",
        "three_wheels",
    };
    static constexpr int64_t CROUCHES_NEEDED = 500;
    static constexpr int64_t BOOTHS_NEEDED = 24;
    static constexpr int64_t SAFES_NEEDED = 19;
    static constexpr int64_t FIRES_NEEDED = 11;
    // Thrown wheels shot down in one stay in WHEELS_LEVEL.
    static constexpr int WHEELS_NEEDED = 3;
    static constexpr std::string_view WHEELS_LEVEL = "level3";
    // Pages typed out at once by a confirm within one dialog.
    static constexpr int DIALOG_SKIPS_NEEDED = 3;
    // Names inside "progress".
    static constexpr std::string_view CROUCHES = "crouches";
    static constexpr std::string_view FIRES = "fires";
    static constexpr std::string_view BOOTHS_CALLED = "booths_called";
    static constexpr std::string_view SAFES_OPENED = "safes_opened";
    // The boss fight that can be won by bombs alone.
    static constexpr std::string_view BOMB_BOSS_LEVEL = "level2boss";

    // `bot_mode`: a bot run (the program's "--bot" flag, which game setup reads).
    explicit AchievementManager(bool bot_mode = false);
    ~AchievementManager() override;

    // True in a bot run: nothing is counted, collected or unlocked.
    bool bot_mode = false;

    // Marks a catalog achievement unlocked (once), writes the section at once and announces it.
    void unlock(std::string_view id);
    bool is_unlocked(std::string_view id);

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

    // Whether an unlock notice is on screen or waiting to be shown.
    bool has_pending_toasts() const;
    // Returns once no unlock notice is on screen or waiting (at once when none is).
    engine::Task wait_for_toasts();

    // A lifetime counter, and the number of members of a stored set.
    int64_t counter(std::string_view name);
    int64_t set_size(std::string_view name);
    // Whether the hero started the current level at its start point.
    bool spawned_from_start() const { return spawned_from_start_; }
    // Whether every hit of the current bomb boss fight came from bombs.
    bool bomb_boss_bombs_only() const { return bomb_boss_bombs_only_; }

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    void ensure_loaded();
    void save_progress();
    // Adds one to a counter and returns the new value.
    int64_t add_to_counter(std::string_view name);
    // Adds a member to a set unless it is there; returns the set's size.
    int64_t add_to_set(std::string_view name, const std::string& member);
    bool set_has(std::string_view name, const std::string& member);
    // A stored set, or null when it has no members yet.
    const engine::Array* find_set(std::string_view name);
    // "level:key" for the current level, or "" with no level.
    static std::string level_member(std::string_view key);
    void on_level_loaded();

    bool loaded_ = false;
    engine::Array unlocked_;
    engine::Dictionary progress_;
    engine::Dictionary level_totals_;
    bool spawned_from_start_ = false;
    bool bomb_boss_bombs_only_ = true;
    int dialog_skips_ = 0;
    int wheels_destroyed_ = 0;
};

}  // namespace game

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"

namespace game {

// What one level's totals hold since the hero last started it at its start point.
struct LevelTotals {
    int64_t kills = 0;
    int64_t coins = 0;
    int64_t medkits = 0;
    int64_t deaths = 0;
};

// The achievement service's three saved records, kept in the save file's ACHIEVEMENTS section:
// "unlocked" (id -> true), "progress" (counters, sets as member -> true, count maps as member
// -> integer, and the flag "run_valid") and "level_totals" (level key -> {"started", "kills",
// "coins", "medkits", "deaths"}). Absent entries read as 0 or empty. Saves written before sets
// were maps (unlocked ids and set members as arrays) load into the map form unchanged.
class AchievementRecords {
public:
    static constexpr std::string_view UNLOCKED_KEY = "unlocked";
    static constexpr std::string_view PROGRESS_KEY = "progress";
    static constexpr std::string_view LEVEL_TOTALS_KEY = "level_totals";
    // Fields of a level's totals.
    static constexpr std::string_view STARTED = "started";
    static constexpr std::string_view KILLS = "kills";
    static constexpr std::string_view COINS = "coins";
    static constexpr std::string_view MEDKITS = "medkits";
    static constexpr std::string_view DEATHS = "deaths";
    static constexpr std::string_view RUN_VALID = "run_valid";

    // Reads the section; level totals of keys outside `level_keys` are dropped.
    void load(const std::vector<std::string>& level_keys);
    // Writes all three keys, delayed or (`immediate`) before returning.
    void save(bool immediate) const;

    bool is_unlocked(std::string_view id) const;
    void mark_unlocked(std::string_view id);
    std::vector<std::string> unlocked_ids() const;

    int64_t get_progress(std::string_view key) const;
    int64_t get_set_size(std::string_view key) const;
    int64_t get_map_value(std::string_view key, std::string_view member) const;
    bool has_member(std::string_view key, std::string_view member) const;
    // Adds to a counter and returns the new value.
    int64_t add_progress(std::string_view key, int64_t amount);
    // Adds a member to a set; true when it was new.
    bool add_to_set(std::string_view key, std::string_view member);
    void add_to_map(std::string_view key, std::string_view member, int64_t amount);
    // "run_valid": absent counts as true.
    bool run_valid() const;
    void set_run_valid(bool value);
    // The run entries back to 0 or empty, "run_valid" true and every level total gone.
    void reset_run();

    // Replaces the level's totals by the start marker alone.
    void mark_level_started(std::string_view level);
    bool level_started(std::string_view level) const;
    // Adds to one count of the level's totals (nothing without a level).
    void add_level_total(std::string_view level, std::string_view field, int64_t amount);
    LevelTotals level_totals(std::string_view level) const;

private:
    const engine::Dictionary* find_map(std::string_view key) const;
    engine::Dictionary& map_slot(std::string_view key);

    engine::Dictionary unlocked_;
    engine::Dictionary progress_;
    engine::Dictionary level_totals_;
};

}  // namespace game

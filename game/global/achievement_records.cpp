/*
 * Holds the achievement data in three dictionaries, for unlocked ids, progress and per-level
 * totals, and moves them to and from the ACHIEVEMENTS section of Storage. load() replaces all
 * three, so it has to come before any change, and it brings older array sets into the form the
 * other methods expect. Changes stay in memory until save(). A set is a dictionary of member to
 * true, so its size is the number of members; a count map has the same shape with numbers as
 * values.
 */
#include "game/global/achievement_records.h"

#include <algorithm>
#include <array>

#include "game/global/storage.h"

namespace game {

namespace {

// reset_run() sets these to zero. A counter meant to restart with a new game must be listed here;
// "shots", "kills" and "game_completions" are not, and so carry on across runs.
constexpr std::array<std::string_view, 6> RUN_COUNTERS = {
    "run_deaths", "run_coins", "run_kills", "run_medkits_small", "run_medkits_big", "run_shots"};
constexpr std::array<std::string_view, 2> RUN_MAPS = {"run_kills_by", "safes_opened"};

// An array of members (the form of older saves) as a set: member -> true.
engine::Dictionary set_from_array(const engine::Array& members) {
    engine::Dictionary set;
    for (const engine::Variant& member : members) set.set(member, true);
    return set;
}

// Absent data, or data of another type, gives an empty dictionary, so a fresh save needs no
// special case.
engine::Dictionary read_dictionary(std::string_view key) {
    const engine::Variant stored = Storage::get().load(Storage::SaveSection::ACHIEVEMENTS, key);
    if (const auto* map = stored.get_if<engine::Dictionary>()) return *map;
    if (const auto* list = stored.get_if<engine::Array>()) return set_from_array(*list);
    return {};
}

}  // namespace

void AchievementRecords::load(const std::vector<std::string>& level_keys) {
    unlocked_ = read_dictionary(UNLOCKED_KEY);
    progress_ = read_dictionary(PROGRESS_KEY);
    for (const engine::Variant& key : progress_.keys()) {
        engine::Variant& value = progress_[key];
        // The new set is complete before the assignment replaces the value, so the list is still
        // there while it is read.
        if (const auto* list = value.get_if<engine::Array>()) value = set_from_array(*list);
    }
    level_totals_.clear();
    for (const auto& [key, value] : read_dictionary(LEVEL_TOTALS_KEY)) {
        const auto* totals = value.get_if<engine::Dictionary>();
        const std::string level = key.as_string();
        // Totals of a level not in level_keys are dropped here, and the next save() stores the
        // section without them.
        if (!totals || std::find(level_keys.begin(), level_keys.end(), level) == level_keys.end())
            continue;
        engine::Dictionary entry = *totals;
        // Older saves stored an empty entry as the level's start marker.
        if (entry.empty()) entry.set(STARTED, true);
        level_totals_.set(level, std::move(entry));
    }
}

void AchievementRecords::save(bool immediate) const {
    Storage& storage = Storage::get();
    storage.save(Storage::SaveSection::ACHIEVEMENTS, UNLOCKED_KEY, unlocked_);
    storage.save(Storage::SaveSection::ACHIEVEMENTS, PROGRESS_KEY, progress_);
    // The flag goes with the last call, when all three values have been handed over.
    storage.save(Storage::SaveSection::ACHIEVEMENTS, LEVEL_TOTALS_KEY, level_totals_, immediate);
}

bool AchievementRecords::is_unlocked(std::string_view id) const {
    return unlocked_.get(id, false).as_bool();
}

void AchievementRecords::mark_unlocked(std::string_view id) {
    unlocked_.set(id, true);
}

std::vector<std::string> AchievementRecords::unlocked_ids() const {
    std::vector<std::string> ids;
    for (const auto& [id, value] : unlocked_) {
        // An id stored as false is left out, in agreement with is_unlocked().
        if (value.as_bool()) ids.push_back(id.as_string());
    }
    return ids;
}

int64_t AchievementRecords::get_progress(std::string_view key) const {
    return progress_.get(key, 0).as_int();
}

// Unlike map_slot() this creates nothing; an absent key and a value that is not a dictionary both
// give null.
const engine::Dictionary* AchievementRecords::find_map(std::string_view key) const {
    const engine::Variant* stored = progress_.find(key);
    return stored ? stored->get_if<engine::Dictionary>() : nullptr;
}

// Makes sure the slot holds a dictionary before returning it. A value of another type is
// overwritten, so one key must not serve as both a counter and a set.
engine::Dictionary& AchievementRecords::map_slot(std::string_view key) {
    engine::Variant& slot = progress_[key];
    if (!slot.get_if<engine::Dictionary>()) slot = engine::Dictionary{};
    return *slot.get_if<engine::Dictionary>();
}

int64_t AchievementRecords::get_set_size(std::string_view key) const {
    const engine::Dictionary* set = find_map(key);
    return set ? static_cast<int64_t>(set->size()) : 0;
}

int64_t AchievementRecords::get_map_value(std::string_view key, std::string_view member) const {
    const engine::Dictionary* map = find_map(key);
    return map ? map->get(member, 0).as_int() : 0;
}

bool AchievementRecords::has_member(std::string_view key, std::string_view member) const {
    const engine::Dictionary* set = find_map(key);
    return set && set->has(member);
}

int64_t AchievementRecords::add_progress(std::string_view key, int64_t amount) {
    const int64_t value = get_progress(key) + amount;
    progress_.set(key, value);
    return value;
}

bool AchievementRecords::add_to_set(std::string_view key, std::string_view member) {
    engine::Dictionary& set = map_slot(key);
    if (set.has(member)) return false;
    set.set(member, true);
    return true;
}

void AchievementRecords::add_to_map(std::string_view key, std::string_view member, int64_t amount) {
    engine::Dictionary& map = map_slot(key);
    map.set(member, map.get(member, 0).as_int() + amount);
}

// An absent mark counts as valid, so a first run can be completed without reset_run().
bool AchievementRecords::run_valid() const {
    return progress_.get(RUN_VALID, true).as_bool(true);
}

void AchievementRecords::set_run_valid(bool value) {
    progress_.set(RUN_VALID, value);
}

void AchievementRecords::reset_run() {
    for (std::string_view key : RUN_COUNTERS) progress_.set(key, 0);
    for (std::string_view key : RUN_MAPS) progress_.set(key, engine::Dictionary{});
    set_run_valid(true);
    // Start markers go too, so a level has to be started again before level_started() holds.
    level_totals_.clear();
}

// Replaces the whole entry instead of adding the marker: 4 kills and 1 death stored before both
// read as 0 afterwards.
void AchievementRecords::mark_level_started(std::string_view level) {
    if (level.empty()) return;
    level_totals_.set(level, engine::Dictionary{{STARTED, true}});
}

// add_level_total() can create an entry without the marker, so the presence of an entry is not
// enough.
bool AchievementRecords::level_started(std::string_view level) const {
    const engine::Variant* entry = level_totals_.find(level);
    const auto* totals = entry ? entry->get_if<engine::Dictionary>() : nullptr;
    return totals && totals->get(STARTED, false).as_bool();
}

void AchievementRecords::add_level_total(std::string_view level, std::string_view field,
                                         int64_t amount) {
    if (level.empty()) return;
    engine::Variant& slot = level_totals_[level];
    if (!slot.get_if<engine::Dictionary>()) slot = engine::Dictionary{};
    auto& totals = *slot.get_if<engine::Dictionary>();
    totals.set(field, totals.get(field, 0).as_int() + amount);
}

LevelTotals AchievementRecords::level_totals(std::string_view level) const {
    const engine::Variant* entry = level_totals_.find(level);
    const auto* totals = entry ? entry->get_if<engine::Dictionary>() : nullptr;
    if (!totals) return {};
    // The values are matched by position, so their order must follow the fields of LevelTotals.
    return {totals->get(KILLS, 0).as_int(), totals->get(COINS, 0).as_int(),
            totals->get(MEDKITS, 0).as_int(), totals->get(DEATHS, 0).as_int()};
}

}  // namespace game

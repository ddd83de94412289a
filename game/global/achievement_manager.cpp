#include "game/global/achievement_manager.h"

#include <algorithm>
#include <type_traits>

#include "engine/core/log.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/storage.h"

namespace game {

namespace {

constexpr std::string_view UNLOCKED_KEY = "unlocked";
constexpr std::string_view PROGRESS_KEY = "progress";
constexpr std::string_view LEVEL_TOTALS_KEY = "level_totals";
constexpr std::array<std::string_view, 5> REGULAR_LEVELS = {"level1", "level2", "level3", "level4", "level5"};

std::string current_level() {
    const SceneManager& scenes = SceneManager::get();
    return scenes.current_level ? *scenes.current_level : std::string();
}

bool contains(const engine::Array& list, const engine::Variant& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

AchievementManager::AchievementManager(bool bot_mode) : engine::Node("AchievementManager"), bot_mode(bot_mode) {}

AchievementManager::~AchievementManager() = default;

void AchievementManager::_ready() {
    EventBus& bus = EventBus::get();
    bus.level_on_level_loaded.connect(this, &AchievementManager::on_level_loaded);
    bus.show_dialog_with_portrait.connect(this, [this](DialogResource*) { dialog_skips_ = 0; });
}

void AchievementManager::notify_dialog_text_skipped() {
    if (bot_mode) return;
    if (++dialog_skips_ >= DIALOG_SKIPS_NEEDED) unlock("skip_dialog");
}

void AchievementManager::notify_boss_defeated() {}

void AchievementManager::notify_boss3_helicopter() {}

bool AchievementManager::has_pending_toasts() const { return false; }

engine::Task AchievementManager::wait_for_toasts() { co_return; }

void AchievementManager::_exit_tree() {
    EventBus::get().level_on_level_loaded.disconnect_owner(this);
}

void AchievementManager::on_level_loaded() {
    // Each attempt at the bomb boss fight starts clean, and so does each stay's wheel count.
    if (current_level() == BOMB_BOSS_LEVEL) bomb_boss_bombs_only_ = true;
    wheels_destroyed_ = 0;
}

void AchievementManager::ensure_loaded() {
    if (loaded_) return;
    loaded_ = true;
    const auto read = [](std::string_view key, auto& into) {
        const engine::Variant stored = Storage::get().load(Storage::SaveSection::ACHIEVEMENTS, key);
        if (const auto* value = stored.get_if<std::decay_t<decltype(into)>>()) into = *value;
    };
    read(UNLOCKED_KEY, unlocked_);
    read(PROGRESS_KEY, progress_);
    read(LEVEL_TOTALS_KEY, level_totals_);
}

void AchievementManager::save_progress() {
    Storage::get().save(Storage::SaveSection::ACHIEVEMENTS, PROGRESS_KEY, progress_);
}

bool AchievementManager::is_unlocked(std::string_view id) {
    ensure_loaded();
    return contains(unlocked_, id);
}

void AchievementManager::unlock(std::string_view id) {
    if (bot_mode) return;
    if (std::find(CATALOG.begin(), CATALOG.end(), id) == CATALOG.end()) {
        engine::warning("AchievementManager: неизвестная ачивка '{}'", id);
        return;
    }
    if (is_unlocked(id)) return;
    unlocked_.emplace_back(id);
    Storage::get().save(Storage::SaveSection::ACHIEVEMENTS, UNLOCKED_KEY, unlocked_, true);
    EventBus::get().on_achievement_unlocked.emit(std::string(id));
    // The telemetry event "achievement" {"id": id} is sent from here once the game has a
    // telemetry service.
}

int64_t AchievementManager::counter(std::string_view name) {
    ensure_loaded();
    return progress_.get(name, 0).as_int();
}

const engine::Array* AchievementManager::find_set(std::string_view name) {
    ensure_loaded();
    const auto* stored = progress_.find(name);
    return stored ? stored->get_if<engine::Array>() : nullptr;
}

int64_t AchievementManager::set_size(std::string_view name) {
    const auto* members = find_set(name);
    return members ? static_cast<int64_t>(members->size()) : 0;
}

int64_t AchievementManager::add_to_counter(std::string_view name) {
    const int64_t value = counter(name) + 1;
    progress_.set(name, value);
    save_progress();
    return value;
}

bool AchievementManager::set_has(std::string_view name, const std::string& member) {
    const auto* members = find_set(name);
    return members && contains(*members, member);
}

int64_t AchievementManager::add_to_set(std::string_view name, const std::string& member) {
    ensure_loaded();
    engine::Variant& slot = progress_[name];
    if (!slot.get_if<engine::Array>()) slot = engine::Array{};
    auto& members = *slot.get_if<engine::Array>();
    if (!contains(members, member)) {
        members.emplace_back(member);
        save_progress();
    }
    return static_cast<int64_t>(members.size());
}

std::string AchievementManager::level_member(std::string_view key) {
    return current_level() + ":" + std::string(key);
}

void AchievementManager::notify_crouch() {
    if (bot_mode) return;
    if (add_to_counter(CROUCHES) >= CROUCHES_NEEDED) unlock("crouch_500");
}

void AchievementManager::notify_enemy_hit(int weapon_type) {
    if (bot_mode || current_level() != BOMB_BOSS_LEVEL) return;
    if (weapon_type != static_cast<int>(Global::WeaponType::BOMB)) bomb_boss_bombs_only_ = false;
}

void AchievementManager::notify_level_spawn(bool from_start) {
    if (bot_mode) return;
    spawned_from_start_ = from_start;
    if (!from_start) return;
    ensure_loaded();
    level_totals_.set(current_level(), engine::Dictionary{});
    Storage::get().save(Storage::SaveSection::ACHIEVEMENTS, LEVEL_TOTALS_KEY, level_totals_);
}

void AchievementManager::notify_phone_booth(std::string_view booth_key) {
    if (bot_mode) return;
    const std::string level = current_level();
    if (std::find(REGULAR_LEVELS.begin(), REGULAR_LEVELS.end(), level) == REGULAR_LEVELS.end()) return;
    if (add_to_set(BOOTHS_CALLED, level_member(booth_key)) >= BOOTHS_NEEDED) unlock("call_all_booths");
}

void AchievementManager::notify_safe_bag_collected(std::string_view safe_key) {
    if (bot_mode) return;
    if (add_to_set(SAFES_OPENED, level_member(safe_key)) >= SAFES_NEEDED) unlock("all_safes");
}

bool AchievementManager::has_safe_bag_collected(std::string_view safe_key) {
    return set_has(SAFES_OPENED, level_member(safe_key));
}

void AchievementManager::notify_fire_extinguished() {
    if (bot_mode || is_unlocked("extinguish_fires")) return;
    if (add_to_counter(FIRES) >= FIRES_NEEDED) unlock("extinguish_fires");
}

void AchievementManager::notify_wheel_destroyed() {
    if (bot_mode || current_level() != WHEELS_LEVEL) return;
    if (++wheels_destroyed_ >= WHEELS_NEEDED) unlock("three_wheels");
}

}  // namespace game

#include "game/global/analytics.h"

#include <algorithm>

#include "engine/render/bitmap_font.h"
#include "game/global/achievement_manager.h"
#include "game/global/storage.h"

namespace game {

namespace {

bool is_white_space(char32_t cp) { return cp == U' ' || cp == 0xA0 || cp == 0x3000; }
bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

}  // namespace

Analytics::Analytics() : engine::Node("Analytics") {}

Analytics::~Analytics() = default;

void Analytics::_ready() {
    Storage& storage = Storage::get();
    enabled = storage.load(Storage::SaveSection::SETTINGS, ENABLED_KEY, true).as_bool();
    nickname = clean_nickname(storage.load(Storage::SaveSection::SETTINGS, NICKNAME_KEY, std::string()).as_string());
}

void Analytics::track(std::string_view /*type*/, const engine::Dictionary& /*props*/) {}

void Analytics::flush() {}

void Analytics::set_enabled(bool value) {
    enabled = value;
    Storage::get().save(Storage::SaveSection::SETTINGS, ENABLED_KEY, value);
}

void Analytics::set_nickname(std::string_view value) {
    nickname = clean_nickname(value);
    Storage::get().save(Storage::SaveSection::SETTINGS, NICKNAME_KEY, nickname);
    if (!nickname.empty()) AchievementManager::get().unlock("set_nickname");
}

std::string Analytics::clean_nickname(std::string_view value) {
    std::u32string points;
    for (size_t pos = 0; pos < value.size();) {
        const char32_t cp = engine::utf8_next(value, pos);
        if (!is_control(cp)) points.push_back(cp);
    }
    size_t first = 0;
    size_t end = points.size();
    while (first < end && is_white_space(points[first])) ++first;
    while (end > first && is_white_space(points[end - 1])) --end;
    end = std::min(end, first + NICKNAME_MAX_LENGTH);
    std::string out;
    for (size_t i = first; i < end; ++i) engine::utf8_append(out, points[i]);
    return out;
}

}  // namespace game

/*
 * Looks achievements up in the fixed table and builds their translation keys and icon path from
 * the id; the lookup is linear and compares ids exactly.
 */
#include "game/global/achievement_catalog.h"

#include <cctype>

namespace game {

namespace {

// Upper-cases the id alone: "first_swim" with "_NAME" gives "ACH_FIRST_SWIM_NAME". The cast to
// unsigned char is needed because toupper is undefined for negative char values.
std::string text_key(std::string_view id, std::string_view suffix) {
    std::string key = "ACH_";
    for (const char c : id) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    key += suffix;
    return key;
}

}  // namespace

const AchievementEntry* AchievementCatalog::find(std::string_view id) {
    for (const AchievementEntry& entry : ENTRIES) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

std::string AchievementCatalog::name_key(std::string_view id) {
    return text_key(id, "_NAME");
}
std::string AchievementCatalog::desc_key(std::string_view id) {
    return text_key(id, "_DESC");
}
std::string AchievementCatalog::flavor_key(std::string_view id) {
    return text_key(id, "_FLAVOR");
}

std::string AchievementCatalog::icon_path(std::string_view id) {
    const AchievementEntry* entry = find(id);
    return std::string(ICON_SHEET) + "#" + std::to_string(entry ? entry->icon : 0);
}

}  // namespace game

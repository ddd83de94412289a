#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

// One achievement of the catalog: its id and the number of its icon (its place in the display
// order, from 1).
struct AchievementEntry {
    std::string_view id;
    int icon = 0;
};

// The game's 30 achievements in display order (the extras screen lays its grid out in it),
// with the translation keys and icons derived from each id.
class AchievementCatalog {
public:
    static constexpr size_t SIZE = 30;
    static constexpr std::array<AchievementEntry, SIZE> ENTRIES = {{
        {"game_finish_twice", 1},   {"die_in_water", 2},
        {"level_no_deaths", 3},     {"boss_no_damage", 4},
        {"killed_by_each_boss", 5}, {"tolvin_20s_boss1", 6},
        {"first_swim", 7},          {"swim_1km", 8},
        {"crouch_500", 9},          {"shots_1000", 10},
        {"kills_100", 11},          {"level_no_kills", 12},
        {"first_upgrade", 13},      {"all_upgrades", 14},
        {"set_nickname", 15},       {"rebind_controls", 16},
        {"skip_dialog", 17},        {"play_after_midnight", 18},
        {"call_all_booths", 19},    {"pick_coin", 20},
        {"no_medkit_boss", 21},     {"coins_99", 22},
        {"game_no_deaths", 23},     {"game_finish", 24},
        {"secret_room", 25},        {"boss2_bombs_only", 26},
        {"all_safes", 27},          {"level4_no_medkits", 28},
        {"extinguish_fires", 29},   {"three_wheels", 30},
    }};
    // The sheet that holds the icons: frame "0" is the lock shown for an unknown id, frame N
    // the icon of the entry with icon number N.
    static constexpr std::string_view ICON_SHEET = "sprites/ui/achievement_icons";

    // The entry of `id`, or null when the catalog has none.
    static const AchievementEntry* find(std::string_view id);
    static bool contains(std::string_view id) { return find(id) != nullptr; }
    // "ACH_<ID>_NAME", "ACH_<ID>_DESC" and "ACH_<ID>_FLAVOR".
    static std::string name_key(std::string_view id);
    static std::string desc_key(std::string_view id);
    static std::string flavor_key(std::string_view id);
    // The resource path of the icon of `id` (the lock for an id outside the catalog).
    static std::string icon_path(std::string_view id);
};

}  // namespace game

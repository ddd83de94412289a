#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/variant.h"

namespace game {

// Owns the game's one save file "save/save.dat" in the user data folder: read once, lazily,
// on first use; written whole (settings and immediate writes at once, everything else
// `autosave_delay` after the last change, pending changes when the service leaves the tree).
class Storage : public engine::Node {
public:
    enum class SaveSection { PLAYER, SETTINGS, NPC, PICKABLES, LEVEL, NEW_GAME, ACHIEVEMENTS };
    static constexpr double DEFAULT_MUSIC_LEVEL = 5.0;

    Storage();
    ~Storage() override;
    // The one save service of the run; null before it is made and after it is gone.
    static Storage* instance();

    double autosave_delay = 1.0;
    bool debug = false;
    bool debug_settings = false;

    engine::Variant load(SaveSection save_section, std::string_view key, engine::Variant default_value = {});
    void save(SaveSection save_section, std::string_view key, engine::Variant value, bool immediate = false);
    void save_player(bool immediate = false);
    void save_keybinding(bool immediate = false);
    void save_all_settings();
    void save_all();
    void load_all_settings();
    void load_player();
    bool check_section_exists(SaveSection section) const;
    bool check_section_key_exists(SaveSection section, std::string_view key) const;
    bool is_quest_completed(std::string_view key);
    bool is_cutscene_seen(std::string_view key);
    void mark_cutscene_seen(std::string_view key);
    void clear_player();
    void clear_level();
    void clear_pickables();
    void clear_npc();
    void flush_to_disk();
    static std::string get_section_name(SaveSection section);
};

}  // namespace game

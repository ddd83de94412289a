#include "game/global/storage.h"

namespace game {

namespace {
Storage* the_storage = nullptr;
}

Storage::Storage() : engine::Node("Storage") { the_storage = this; }

Storage::~Storage() {
    if (the_storage == this) the_storage = nullptr;
}

Storage* Storage::instance() { return the_storage; }

engine::Variant Storage::load(SaveSection, std::string_view, engine::Variant default_value) { return default_value; }
void Storage::save(SaveSection, std::string_view, engine::Variant, bool) {}
void Storage::save_player(bool) {}
void Storage::save_keybinding(bool) {}
void Storage::save_all_settings() {}
void Storage::save_all() {}
void Storage::load_all_settings() {}
void Storage::load_player() {}
bool Storage::check_section_exists(SaveSection) const { return false; }
bool Storage::check_section_key_exists(SaveSection, std::string_view) const { return false; }
bool Storage::is_quest_completed(std::string_view) { return false; }
bool Storage::is_cutscene_seen(std::string_view) { return false; }
void Storage::mark_cutscene_seen(std::string_view) {}
void Storage::clear_player() {}
void Storage::clear_level() {}
void Storage::clear_pickables() {}
void Storage::clear_npc() {}
void Storage::flush_to_disk() {}
std::string Storage::get_section_name(SaveSection) { return {}; }

}  // namespace game

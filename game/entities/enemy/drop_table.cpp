/*
 * Turns a drop table's text into item entries and back. parse() cuts the text at commas, splits
 * each piece at its last colon and trims both halves. The first bad entry ends the work through
 * refuse(), so a caller gets the whole table or none of it.
 */
#include "game/entities/enemy/drop_table.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/scene/scene_registry.h"

namespace game {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Only the first 200 characters reach the log, with control characters escaped, so a long or odd
// text cannot garble it.
std::optional<std::vector<ItemSpawn>> refuse(std::string_view text, const char* why) {
    engine::warning("drop table '{}' refused: {}", engine::escape_control(text.substr(0, 200)), why);
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<ItemSpawn>> DropTable::parse(std::string_view text) {
    std::vector<ItemSpawn> table;
    if (trimmed(text).empty()) return table;
    std::size_t start = 0;
    // Equality is let in so that a trailing comma is noticed: in "a:5," the next start is 4, the
    // text's size, and the empty piece there is refused. After a last entry without a comma, start
    // is size + 1 and the loop ends.
    while (start <= text.size()) {
        if (table.size() == MAX_ENTRIES) return refuse(text, "more entries than a table holds");
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view entry = text.substr(start, comma - start);
        start = comma + 1;
        const std::size_t colon = entry.rfind(':');
        if (colon == std::string_view::npos) return refuse(text, "an entry is no 'scene:chance'");
        const std::string_view scene = trimmed(entry.substr(0, colon));
        const std::string_view chance_text = trimmed(entry.substr(colon + 1));
        int chance = -1;
        // The number must use up the whole text, so "50%" and "5.5" are refused although they
        // begin with digits.
        const auto [end, error] = std::from_chars(chance_text.data(), chance_text.data() + chance_text.size(), chance);
        if (scene.empty() || error != std::errc() || end != chance_text.data() + chance_text.size() || chance < 0 ||
            chance > 100) {
            return refuse(text, "an entry needs a scene and a chance from 0 to 100");
        }
        if (!engine::SceneRegistry::instance().has(scene)) return refuse(text, "an entry names a scene that does not exist");
        table.push_back({chance, std::string(scene)});
    }
    return table;
}

std::string DropTable::format(const std::vector<ItemSpawn>& items) {
    std::string text;
    for (const ItemSpawn& entry : items) {
        if (!text.empty()) text += ", ";
        text += entry.scene + ":" + std::to_string(entry.chance);
    }
    return text;
}

}  // namespace game

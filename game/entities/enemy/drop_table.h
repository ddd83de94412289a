#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/entities/world/item_spawn.h"

namespace game {

// An enemy's drop table as a map writes it: "scene:chance" entries apart by commas, as in
// "entities/pickable/coin/coin:50, entities/pickable/small_health_pack/small_health_pack:10".
class DropTable {
public:
    // Entries one table may hold; a death drops one item, so a few kinds of pickup are plenty.
    static constexpr std::size_t MAX_ENTRIES = 16;

    // The table `text` writes (an empty text is an empty table), or nothing, with a warning
    // saying why, for an entry without its scene or chance, a chance that is no whole number
    // from 0 to 100, a scene that is not registered, or more than MAX_ENTRIES entries.
    static std::optional<std::vector<ItemSpawn>> parse(std::string_view text);
    // The text that parse() reads back as `items`.
    static std::string format(const std::vector<ItemSpawn>& items);
};

}  // namespace game

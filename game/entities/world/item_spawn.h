#pragma once

#include <string>

namespace game {

// One entry of a drop table: the pickup scene to instantiate and its chance in percent
// (0 never, 100 always).
struct ItemSpawn {
    int chance = 0;
    std::string scene;
};

}  // namespace game

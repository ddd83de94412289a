#pragma once

#include <string>
#include <vector>

#include "game/entities/world/levels/credits_name.h"

namespace game {

// One section of the credits: the text key of its title and its lines, in order.
struct CreditsSection {
    std::string title;
    std::vector<CreditsName> names;
};

}  // namespace game

#pragma once

#include <array>
#include <string_view>

namespace game {

// The input actions the player may rebind. Stored bindings of every other action are
// ignored on loading, so those always keep the project's bindings.
struct InputActions {
    static constexpr std::array<std::string_view, 8> REBINDABLE = {
        "fire", "jump", "fly", "form_toggle", "interact", "updates_menu", "weapon_next", "weapon_prev"};

    static constexpr bool is_rebindable(std::string_view action) {
        for (std::string_view name : REBINDABLE) {
            if (name == action) return true;
        }
        return false;
    }
};

}  // namespace game

#pragma once

#include <string>

#include "game/entities/dialog_system/dialog_callback.h"

namespace game {

// One answer of a choice event. Its hook is the only way a choice event moves on, so it jumps,
// ends the dialog or otherwise acts.
struct DialogChoice {
    // Translation key of the answer's label.
    std::string text;
    // Run when the player confirms while this answer is selected.
    DialogCallback callback;
};

}  // namespace game

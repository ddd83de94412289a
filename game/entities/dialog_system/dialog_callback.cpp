#include "game/entities/dialog_system/dialog_callback.h"

namespace game {

bool DialogCallback::call() const {
    if (!is_valid()) return false;
    // A copy: the hook may end the dialog and so free the record that holds this callback.
    const std::function<void()> function = function_;
    function();
    return true;
}

}  // namespace game

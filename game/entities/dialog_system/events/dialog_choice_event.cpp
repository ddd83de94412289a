/*
 * Moves the selected answer of a question forwards and backwards with wrap-around; the
 * pointer-returning steps move the index first and then share one bounds-checked lookup.
 */
#include "game/entities/dialog_system/events/dialog_choice_event.h"

namespace game {

int DialogChoiceEvent::get_next_choice_index() {
    const int count = static_cast<int>(choices.size());
    current_index = count == 0 ? 0 : (current_index + 1) % count;
    return current_index;
}

const DialogChoice* DialogChoiceEvent::get_next_choice() {
    get_next_choice_index();
    return get_current_choice();
}

int DialogChoiceEvent::get_previous_choice_index() {
    const int count = static_cast<int>(choices.size());
    // Adding count keeps the remainder from going negative: with three answers, 0 becomes (0 - 1 +
    // 3) % 3 = 2, where -1 % 3 would give -1.
    current_index = count == 0 ? 0 : (current_index - 1 + count) % count;
    return current_index;
}

const DialogChoice* DialogChoiceEvent::get_previous_choice() {
    get_previous_choice_index();
    return get_current_choice();
}

const DialogChoice* DialogChoiceEvent::get_current_choice() const {
    if (current_index < 0 || current_index >= static_cast<int>(choices.size())) return nullptr;
    return &choices[static_cast<size_t>(current_index)];
}

}  // namespace game

#pragma once

#include <string>
#include <vector>

#include "game/entities/dialog_system/dialog_choice.h"
#include "game/entities/dialog_system/dialog_event.h"

namespace game {

// A question with answers. It has no icon and no hook of its own: each answer carries its
// hook. The selection moves with wrap-around and lives in `current_index`.
class DialogChoiceEvent : public DialogEvent {
public:
    bool is_choice() const override { return true; }
    std::unique_ptr<DialogEvent> clone() const override { return std::make_unique<DialogChoiceEvent>(*this); }

    // Selects the answer after the current one (the first after the last) and returns its
    // position / the answer; with no answers the position stays 0.
    int get_next_choice_index();
    const DialogChoice* get_next_choice();
    // Selects the answer before the current one (the last before the first).
    int get_previous_choice_index();
    const DialogChoice* get_previous_choice();
    // The selected answer (null when there are none) and its position.
    const DialogChoice* get_current_choice() const;
    int get_current_choice_index() const { return current_index; }

    // Translation key of the question.
    std::string text;
    // Stored and never read.
    double type_speed = 2.0;
    // The speaker, used as written (placeholders are not replaced in choice events).
    std::string character;
    // The answers in display order.
    std::vector<DialogChoice> choices;
    // Run-time state: position of the selected answer.
    int current_index = 0;
};

}  // namespace game

#pragma once

#include <memory>

namespace game {

// One line of a dialog: the base of text and choice events.
class DialogEvent {
public:
    virtual ~DialogEvent() = default;

    // Whether this is a question with answers (`DialogChoiceEvent`).
    virtual bool is_choice() const { return false; }
    // A deep copy of the event, of its own kind.
    virtual std::unique_ptr<DialogEvent> clone() const = 0;

    // The dialog ends at the next advance after this event (a confirm or a jump).
    bool is_end_of_dialog = false;
    // The event's position in its dialog, filled in by code that builds dialogs; the dialog
    // player never reads it.
    int index = 0;
};

}  // namespace game

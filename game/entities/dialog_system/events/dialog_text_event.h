#pragma once

#include <string>

#include "game/entities/dialog_system/dialog_callback.h"
#include "game/entities/dialog_system/dialog_event.h"

namespace game {

// One speaker's text, optionally with an inline icon after it and a hook that runs once the
// text's last page has been typed.
class DialogTextEvent : public DialogEvent {
public:
    std::unique_ptr<DialogEvent> clone() const override { return std::make_unique<DialogTextEvent>(*this); }
    bool has_icon() const { return !icon_texture.empty(); }

    // Translation key of the text (text that is no key is shown as it stands).
    std::string text;
    // Stored and never read: typing runs at a fixed 40 characters a second.
    double type_speed = 2.0;
    // The speaker: name of the portrait animation; "" shows no portrait.
    std::string character;
    // Resource path of an icon shown inline after the text; "" for none.
    std::string icon_texture;
    // The icon's width in pixels inside the text.
    int icon_size = 12;
    DialogCallback callback;
};

}  // namespace game

/*
 * Gives dialog records deep copies, and uses such a copy to fill in speaker names.
 */
#include "game/entities/dialog_system/dialog_resource.h"

#include "game/entities/dialog_system/events/dialog_text_event.h"

namespace game {

DialogResource::DialogResource(const DialogResource& other) : show_on_top(other.show_on_top) {
    events.reserve(other.events.size());
    // An empty entry stays in the list as null, so the events after it keep their jump positions.
    for (const auto& event : other.events) events.push_back(event ? event->clone() : nullptr);
}

DialogResource& DialogResource::operator=(const DialogResource& other) {
    if (this != &other) *this = DialogResource(other);
    return *this;
}

DialogResource DialogResource::with_speakers(const std::string& player, const std::string& npc) const {
    DialogResource copy(*this);
    for (auto& event : copy.events) {
        auto* text = dynamic_cast<DialogTextEvent*>(event.get());
        if (!text) continue;
        // The else keeps a name just filled in from being replaced again, for instance a player
        // called "npc".
        if (text->character == "player") text->character = player;
        else if (text->character == "npc") text->character = npc;
    }
    return copy;
}

}  // namespace game

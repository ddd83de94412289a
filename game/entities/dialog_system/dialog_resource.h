#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/entities/dialog_system/dialog_event.h"

namespace game {

// One dialog: the events shown in list order. Copying makes a deep copy, so a caller can
// change speakers or selections on its copy and leave the authored record as it was.
class DialogResource {
public:
    DialogResource() = default;
    DialogResource(const DialogResource& other);
    DialogResource& operator=(const DialogResource& other);
    DialogResource(DialogResource&&) noexcept = default;
    DialogResource& operator=(DialogResource&&) noexcept = default;

    // Appends an event and fills in its `index`; returns it for further settings.
    template <class Event>
    Event& add(Event event) {
        event.index = static_cast<int>(events.size());
        auto owned = std::make_unique<Event>(std::move(event));
        Event& added = *owned;
        events.push_back(std::move(owned));
        return added;
    }

    // A deep copy whose text events name `player` for the speaker "player" and `npc` for the
    // speaker "npc" (choice events keep their speakers as written).
    DialogResource with_speakers(const std::string& player, const std::string& npc) const;

    // The events; positions count from 0 and are the targets of `dialog_go_to_index`.
    std::vector<std::unique_ptr<DialogEvent>> events;
    // The window is placed at the top of the screen instead of its usual place.
    bool show_on_top = false;
};

}  // namespace game

#pragma once

#include <string>

namespace game {

class Room;

// The node name of a room that the event hub announced (the hub carries rooms as opaque
// pointers); empty for none. Defined with the room.
std::string room_node_name(const Room* room);

}  // namespace game

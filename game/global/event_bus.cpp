#include "game/global/event_bus.h"

namespace game {

namespace {
EventBus* the_bus = nullptr;
}

EventBus::EventBus() : engine::Node("EventBus") { the_bus = this; }

EventBus::~EventBus() {
    if (the_bus == this) the_bus = nullptr;
}

EventBus* EventBus::instance() { return the_bus; }

}  // namespace game

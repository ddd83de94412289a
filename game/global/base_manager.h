#pragma once

#include <string>

#include "engine/core/node.h"

namespace game {

// Base of the singleton services that set themselves up once they are ready and can be reset
// to their starting state (sound, pools).
class BaseManager : public engine::Node {
public:
    explicit BaseManager(std::string name) : engine::Node(std::move(name)) {}

    // Back to the starting state; nothing by default.
    virtual void reset() {}

protected:
    // Runs once, when the service becomes ready: create players, connect event-hub handlers.
    virtual void _setup() {}
    void _ready() override { _setup(); }
};

}  // namespace game

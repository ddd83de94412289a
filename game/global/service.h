#pragma once

#include <vector>

#include "engine/core/assert.h"

namespace game {

// The slot through which the game reaches a singleton service:
// `class Storage : public engine::Node, public Service<Storage>`. Constructing the service
// fills the slot and destroying it gives the slot back to the service made before it, so a
// test that builds one game after another reaches the newest game's services, never a freed
// one. List Service<T> after the node base: the slot is then empty before the node's children
// are destroyed, so they never reach a half-destroyed service.
template <class T>
class Service {
public:
    // The live service. Asserts in debug builds that there is one: gameplay code runs inside a
    // game whose services outlive it, so a missing service there is a programming error.
    static T& get() {
        MEKKANAUT_ASSERT(!live_.empty(), "a singleton service used before it was made or after it was freed");
        return *static_cast<T*>(live_.back());
    }
    // The live service, or null before it is made and after it is gone. Only for callers to
    // which absence is normal, each saying why where it calls this.
    static T* instance() { return live_.empty() ? nullptr : static_cast<T*>(live_.back()); }

protected:
    Service() { live_.push_back(this); }
    ~Service() { std::erase(live_, this); }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

private:
    // Every service of this class alive now, newest last: the slot reaches the newest, and when
    // it goes, the one before it again (two games alive at once in one process).
    static inline std::vector<Service*> live_;
};

}  // namespace game

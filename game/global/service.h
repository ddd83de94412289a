#pragma once

#include "engine/core/assert.h"

namespace game {

// The slot through which the game reaches a singleton service:
// `class Storage : public engine::Node, public Service<Storage>`. Constructing the service
// fills the slot and destroying it empties the slot (only while it still holds this one), so
// a test that builds one game after another reaches the newest game's services, never a freed
// one. List Service<T> after the node base: the slot is then empty before the node's children
// are destroyed, so they never reach a half-destroyed service.
template <class T>
class Service {
public:
    // The live service. Asserts in debug builds that there is one: gameplay code runs inside a
    // game whose services outlive it, so a missing service there is a programming error.
    static T& get() {
        MEKKANAUT_ASSERT(current_, "a singleton service used before it was made or after it was freed");
        return *static_cast<T*>(current_);
    }
    // The live service, or null before it is made and after it is gone. Only for callers to
    // which absence is normal, each saying why where it calls this.
    static T* instance() { return current_ ? static_cast<T*>(current_) : nullptr; }

protected:
    Service() { current_ = this; }
    ~Service() {
        if (current_ == this) current_ = nullptr;
    }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

private:
    static inline Service* current_ = nullptr;
};

}  // namespace game

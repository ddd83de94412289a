#pragma once

#include "engine/core/node_life.h"

namespace engine {

// A reference to a node that reads as null once the node is freed. Use it for any link that
// can outlive its target (service slots, targets of enemies, cached nodes).
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* node) : life_(node ? life_token_of(node) : nullptr), ptr_(node) {}

    T* get() const { return life_ && life_->node ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    bool operator==(const WeakRef& other) const { return get() == other.get(); }

private:
    NodeLifeToken life_;
    T* ptr_ = nullptr;
};

}  // namespace engine

#pragma once

#include <functional>

#include "engine/core/node.h"
#include "engine/core/weak_ref.h"

namespace game {

// A hook of a dialog line or answer. It is valid while it holds a function and, when it was
// bound to a node, while that node lives: a dialog that outlives the object that built it
// skips the hook instead of calling into a freed object.
class DialogCallback {
public:
    DialogCallback() = default;
    explicit DialogCallback(std::function<void()> function) : function_(std::move(function)) {}
    DialogCallback(engine::Node* owner, std::function<void()> function)
        : function_(std::move(function)), owner_(owner), bound_(owner != nullptr) {}

    bool is_valid() const { return function_ && (!bound_ || owner_.get() != nullptr); }
    // Calls the hook when it is valid; returns whether it was called.
    bool call() const;

private:
    std::function<void()> function_;
    engine::WeakRef<engine::Node> owner_;
    bool bound_ = false;
};

}  // namespace game

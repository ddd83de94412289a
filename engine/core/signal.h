#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <tuple>

#include "engine/core/node_life.h"

namespace engine {

using ConnectionId = uint64_t;

// Connection flags; combine with |.
enum ConnectFlags : uint32_t {
    CONNECT_DEFAULT = 0,
    // The handler runs at the end of the frame with the emitted arguments, not during emission.
    CONNECT_DEFERRED = 1,
    // The connection is removed before its first call.
    CONNECT_ONE_SHOT = 4,
};

namespace detail {
ConnectionId next_connection_id();
}

// A typed signal. Handlers run synchronously in connection order. A connection made during an
// emission is first called by the next emission; disconnecting, freeing the owner or even
// destroying the signal during an emission is safe. A connection with an owning node dies with
// that node.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        if (state_) state_->destroyed = true;
    }

    // Connects a handler that lives as long as `owner` (a null owner: until disconnected).
    ConnectionId connect(Node* owner, Handler handler, uint32_t flags = CONNECT_DEFAULT) {
        State& s = state();
        ConnectionId id = detail::next_connection_id();
        s.slots.push_back(Slot{id, std::move(handler), owner ? life_token_of(owner) : nullptr,
                               owner != nullptr, flags, false});
        return id;
    }
    // Connects a member function of a node; the connection dies with the node.
    template <class C, class... Params>
    ConnectionId connect(C* owner, void (C::*method)(Params...), uint32_t flags = CONNECT_DEFAULT) {
        return connect(owner, Handler([owner, method](Args... args) { (owner->*method)(args...); }),
                       flags);
    }
    // Connects a handler without an owner; it stays until disconnected.
    ConnectionId connect(Handler handler, uint32_t flags = CONNECT_DEFAULT) {
        return connect(nullptr, std::move(handler), flags);
    }

    // Removes a connection; false when it was not connected.
    bool disconnect(ConnectionId id) {
        if (!state_) return false;
        for (auto& slot : state_->slots) {
            if (slot.id == id && slot.alive()) {
                kill(slot);
                return true;
            }
        }
        return false;
    }
    // Removes every connection owned by `owner`.
    void disconnect_owner(Node* owner) {
        if (!state_) return;
        for (auto& slot : state_->slots) {
            if (slot.has_owner && slot.owner->node == owner) kill(slot);
        }
    }
    void disconnect_all() {
        if (!state_) return;
        for (auto& slot : state_->slots) kill(slot);
    }

    bool is_connected(ConnectionId id) const {
        if (!state_) return false;
        for (const auto& slot : state_->slots) {
            if (slot.id == id) return slot.alive();
        }
        return false;
    }
    // Number of live connections.
    size_t connection_count() const {
        size_t n = 0;
        if (state_) {
            for (const auto& slot : state_->slots) n += slot.alive() ? 1 : 0;
        }
        return n;
    }

    // Calls every live handler with the arguments.
    void emit(Args... args) {
        if (!state_) return;
        // Holding the state keeps the slots valid even if a handler destroys this signal.
        std::shared_ptr<State> hold = state_;
        State& s = *hold;
        const size_t count = s.slots.size();
        ++s.emitting;
        for (size_t i = 0; i < count && !s.destroyed; ++i) {
            Slot& slot = s.slots[i];
            if (!slot.alive()) continue;
            if (slot.flags & CONNECT_ONE_SHOT) kill(slot);
            if (slot.flags & CONNECT_DEFERRED) {
                defer_to_frame_end([handler = slot.handler, owner = slot.owner,
                                    has_owner = slot.has_owner, args...]() {
                    if (!has_owner || owner->node) handler(args...);
                });
                continue;
            }
            // The deque keeps references stable while handlers connect more slots.
            if (slot.flags & CONNECT_ONE_SHOT) {
                Handler handler = std::move(slot.handler);
                handler(args...);
            } else {
                slot.handler(args...);
            }
        }
        --s.emitting;
        if (s.emitting == 0 && !s.destroyed) compact(s);
    }

private:
    struct Slot {
        ConnectionId id;
        Handler handler;
        NodeLifeToken owner;
        bool has_owner;
        uint32_t flags;
        bool dead;
        bool alive() const { return !dead && (!has_owner || owner->node != nullptr); }
    };
    struct State {
        std::deque<Slot> slots;
        int emitting = 0;
        size_t dead_count = 0;
        bool destroyed = false;
    };

    State& state() {
        if (!state_) state_ = std::make_shared<State>();
        if (state_->emitting == 0) compact(*state_);
        return *state_;
    }
    void kill(Slot& slot) {
        if (slot.dead) return;
        slot.dead = true;
        if (state_->emitting == 0) slot.handler = nullptr;
        ++state_->dead_count;
    }
    // Drops dead slots and slots of freed owners; only outside emission.
    static void compact(State& s) {
        if (s.slots.empty()) return;
        bool any = s.dead_count > 0;
        if (!any) {
            for (const auto& slot : s.slots) {
                if (!slot.alive()) {
                    any = true;
                    break;
                }
            }
        }
        if (!any) return;
        std::deque<Slot> kept;
        for (auto& slot : s.slots) {
            if (slot.alive()) kept.push_back(std::move(slot));
        }
        s.slots.swap(kept);
        s.dead_count = 0;
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine

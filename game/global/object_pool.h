#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/weak_ref.h"

namespace game {

class Poolable;

// A pool of instances of one scene (made only by PoolManager, as its child). Free instances
// are parked under the pool node, hidden and with processing disabled (those that park in
// place stay where they were used, hidden), and handed out last in, first out, each as the
// last child of the parent it is handed to; the pool grows by one whenever none is free and
// keeps what it made until it is cleared. Returns happen at the end of the frame, so a second
// release in the same frame, or a release after the pool was cleared, can never put an
// instance in the free list twice.
class ObjectPool : public engine::Node {
public:
    explicit ObjectPool(std::string name = "ObjectPool") : engine::Node(std::move(name)) {}

    // Forgets everything, takes `scene` (a registered scene path) and creates `initial_size`
    // free instances at once.
    void setup(std::string_view scene, int initial_size);
    // The last free instance, or a new one; active, and moved under `parent` (keeping its
    // global position) when one is given. Null when the scene cannot be instantiated.
    engine::Node* acquire(engine::Node* parent = nullptr);
    // Takes an instance back at the end of the frame; see the class comment.
    void release(engine::Node* instance);
    // As release(), for a pooled object that names itself (no cast to find its protocol).
    void release(engine::Node* instance, Poolable* pooled);
    // Disables the pool and frees every instance it made, free or in use, at the end of the frame.
    void clear();

    const std::string& scene() const { return _scene; }
    bool is_disabled() const { return _disabled; }
    int available_count() const { return static_cast<int>(_available.size()); }
    int instance_count() const { return static_cast<int>(_instances.size()); }
    bool is_available(const engine::Node* instance) const;

private:
    // Work for the end of the frame, run in the order it was asked for.
    enum class Pending { RETURN, OVERLAP_ON, OVERLAP_OFF };
    struct PendingOp {
        engine::WeakRef<engine::Node> instance;
        Pending op;
        // The instance's protocol, for returns (valid while `instance` is).
        Poolable* pooled = nullptr;
    };

    engine::Node* _create_instance();
    void _release_deferred(const engine::WeakRef<engine::Node>& instance, Poolable* pooled);
    bool _owns(const engine::Node* instance) const;
    void _activate(engine::Node* instance);
    // Hides a free instance; unless it parks in place, also disables its processing.
    void _deactivate(engine::Node* instance, bool in_place = false);
    // Queues `op`; the first one of a frame schedules the flush. Pending work lives in one
    // reused list, so a warm pool does not allocate per spawn or return.
    void _defer(engine::Node* instance, Pending op, Poolable* pooled = nullptr);
    void _flush_pending();

    std::string _scene;
    std::vector<engine::WeakRef<engine::Node>> _available;
    std::vector<engine::WeakRef<engine::Node>> _instances;
    std::vector<PendingOp> _pending;
    bool _flush_scheduled = false;
    bool _disabled = false;
};

}  // namespace game

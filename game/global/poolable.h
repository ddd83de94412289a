#pragma once

#include "engine/core/weak_ref.h"

namespace engine {
class Node;
}

namespace game {

class ObjectPool;

// The pool protocol, mixed into every pooled object's class. The pool calls pool_bind() once
// on each instance it creates and prepare_for_pool() when it takes one back; the spawner calls
// prepare_for_use() after placing and configuring an instance. An object's ready step runs only
// once, inside its pool, so everything one use needs is re-armed in prepare_for_use().
class Poolable {
public:
    virtual ~Poolable() = default;

    virtual void pool_bind(ObjectPool* pool);
    virtual void prepare_for_use() {}
    virtual void prepare_for_pool() {}
    // Whether a returned instance stays where it was used (hidden, overlap detection off) rather
    // than moving under its pool with processing disabled: its prepare_for_pool() then stops
    // its own processing and that of its parts. For objects handed out and back many times a
    // second, where moving costs more than the use.
    virtual bool parks_in_place() const { return false; }

    // The pool this object came from, or null (placed directly in a scene, or pool gone).
    ObjectPool* pool() const { return _pool.get(); }

protected:
    // Ends one use: back to the owning pool, or freed when there is none. `self` is the node
    // this object is (the class that mixes the protocol in passes `this`).
    void release_to_pool(engine::Node* self);

private:
    engine::WeakRef<ObjectPool> _pool;
};

}  // namespace game

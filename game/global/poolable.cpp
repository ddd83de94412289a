/*
 * Returns a used object to its bound pool or, when that pool is gone, queues it for deletion once.
 */
#include "game/global/poolable.h"

#include "game/global/object_pool.h"

namespace game {

void Poolable::pool_bind(ObjectPool* pool) { _pool = pool; }

void Poolable::release_to_pool(engine::Node* self) {
    if (ObjectPool* owner = _pool.get()) {
        owner->release(self, this);
    } else if (!self->is_queued_for_deletion()) {
        self->queue_free();
    }
}

}  // namespace game

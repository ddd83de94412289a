/*
 * Ids start at 1 and come from one counter shared by all signals.
 */
#include "engine/core/signal.h"

namespace engine::detail {

ConnectionId next_connection_id() {
    static ConnectionId next = 1;
    return next++;
}

}  // namespace engine::detail

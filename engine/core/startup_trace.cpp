/*
 * Prints wall-clock startup marks through print_error when the environment variable is set. The
 * static flag is filled on the first call, so later changes to the environment have no effect.
 */
#include "engine/core/startup_trace.h"

#include <chrono>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {

void startup_trace(std::string_view moment) {
    static const bool enabled = std::getenv("MEKKANAUT_STARTUP_TRACE") != nullptr;
    if (!enabled) return;
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    print_error(fmt::format("startup-trace: {} at {} us", moment, now.count()));
}

}  // namespace engine

#pragma once

#include <string_view>

namespace engine {

// With MEKKANAUT_STARTUP_TRACE set, writes "startup-trace: <moment> at <N> us" to stderr, N
// being the wall clock in microseconds, for tools/measure_startup.sh to set against the moment
// it launched the program. Costs one environment look-up, done once, when unset.
void startup_trace(std::string_view moment);

}  // namespace engine

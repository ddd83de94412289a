#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void assert_failed(const char* condition, const char* message, const char* file, int line) {
    // Straight to stderr: a log sink a test installed must not swallow the reason of the abort.
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine

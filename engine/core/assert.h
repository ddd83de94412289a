#pragma once

// MEKKANAUT_ASSERT(condition, "what must hold") checks an internal invariant that only a
// programming error can break (a slot in range, a table indexed by an enum, a cast to a kind
// that must be right). Debug builds print the condition, the text and the place to standard
// error and abort; release builds (NDEBUG) compile the check out and never evaluate the
// condition. Bad outside data is never asserted on: it gets a warning and is skipped.
#ifdef NDEBUG
#define MEKKANAUT_ASSERT(condition, message) static_cast<void>(sizeof(static_cast<bool>(condition)))
#else
#define MEKKANAUT_ASSERT(condition, message) \
    (static_cast<bool>(condition) ? static_cast<void>(0) \
                                  : ::engine::assert_failed(#condition, message, __FILE__, __LINE__))
#endif

namespace engine {

// Reports a failed MEKKANAUT_ASSERT and aborts the program.
[[noreturn]] void assert_failed(const char* condition, const char* message, const char* file, int line);

}  // namespace engine

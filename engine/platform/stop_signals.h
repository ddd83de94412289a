#pragma once

namespace engine {

// SIGINT and SIGTERM as a request to stop the game, which the platform's event poll turns into
// a window close (so the game saves as it does when its window is closed). The handler only
// notes the request; it is installed with SA_RESETHAND, so a second signal ends a program that
// does not reach its poll the default way.
class StopSignals {
public:
    // Installs the handler for both signals (again after a signal reset it) and forgets any
    // request noted before.
    static void install();
    // Whether a signal came since install() or the last take(); clears the note.
    static bool take();
};

}  // namespace engine

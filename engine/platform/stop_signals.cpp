/*
 * The handler only sets an atomic flag, which take() reads and clears in one exchange, so no
 * request slips between the two.
 */
#include "engine/platform/stop_signals.h"

#include <atomic>
#include <csignal>

namespace engine {

namespace {

std::atomic<bool> g_stop_requested{false};

void on_stop_signal(int) { g_stop_requested.store(true); }

}  // namespace

void StopSignals::install() {
    g_stop_requested.store(false);
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets interrupted system calls resume where the system supports that.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

bool StopSignals::take() { return g_stop_requested.exchange(false); }

}  // namespace engine

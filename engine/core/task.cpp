/*
 * Passes control between coroutines: a finished task resumes the one awaiting it, and signal
 * wake-ups go through a liveness check. The waits are themselves tasks that suspend on a signal of
 * the running tree.
 */
#include "engine/core/task.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace engine {

// Returning the continuation switches to it without nesting another resume() on the stack. A task
// nobody awaits has none, so control returns to whoever resumed it.
std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    h.promise().finished = true;
    if (h.promise().continuation) return h.promise().continuation;
    return std::noop_coroutine();
}

namespace detail {

// `state` is shared and outlives the coroutine frame, so the flag can be read even when `handle`
// dangles.
void resume_if_alive(const std::shared_ptr<TaskState>& state, std::coroutine_handle<> handle) {
    if (state && state->alive) handle.resume();
}

}  // namespace detail

namespace {

SceneTree* running_tree(const char* what) {
    SceneTree* tree = SceneTree::current();
    if (!tree) warning("{}: no running tree; the task will not resume", what);
    return tree;
}

}  // namespace

Task wait_seconds(double seconds, bool process_always, bool ignore_time_scale) {
    SceneTree* tree = running_tree("wait_seconds");
    if (!tree) co_return;
    auto timer = tree->create_timer(seconds, process_always, ignore_time_scale);
    co_await wait(timer->timeout);
}

Task next_frame() {
    SceneTree* tree = running_tree("next_frame");
    if (!tree) co_return;
    co_await wait(tree->process_frame);
}

Task next_physics_frame() {
    SceneTree* tree = running_tree("next_physics_frame");
    if (!tree) co_return;
    co_await wait(tree->physics_frame);
}

}  // namespace engine

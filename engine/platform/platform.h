#pragma once

#include <functional>

namespace engine {

struct AppConfig;
class SceneTree;

// What the main loop needs from the machine: frame pacing, OS events and presenting frames.
// Backends live in engine/platform/<name>/; only they may include platform libraries.
class Platform {
public:
    virtual ~Platform() = default;

    // Opens what the backend needs (window, audio device). False when the program cannot run.
    virtual bool start(const AppConfig& config) = 0;
    // Paces the frame and returns the real seconds it covers.
    virtual double begin_frame() = 0;
    // Delivers pending OS events (input, close requests) to the tree.
    virtual void poll_events(SceneTree& tree) = 0;
    // Shows the finished frame.
    virtual void end_frame(SceneTree& tree) = 0;
    // Closes everything start() opened.
    virtual void shutdown() = 0;
    // Calls `frame` until it returns false, then `done`. The browser backend hands the loop to
    // the page's animation frames instead and does not return.
    virtual void run_loop(const std::function<bool()>& frame, const std::function<void()>& done) {
        while (frame()) {
        }
        done();
    }
    // True when no window or audio device is used.
    virtual bool is_headless() const = 0;
};

}  // namespace engine

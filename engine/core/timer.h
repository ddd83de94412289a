#pragma once

#include "engine/core/node.h"

namespace engine {

// A countdown node: emits `timeout` after `wait_time`, once or repeatedly. It follows its own
// process mode like any node, so a pausable timer stops while the tree is paused.
class Timer : public Node {
public:
    enum class ProcessCallback { IDLE, PHYSICS };

    explicit Timer(std::string name = "Timer");

    // Seconds from start to timeout (used by start() without an argument).
    double wait_time = 1.0;
    // Stops after the first timeout instead of restarting.
    bool one_shot = false;
    // Starts by itself when the node becomes ready.
    bool autostart = false;
    // Counts real time, unaffected by the engine's time scale.
    bool ignore_time_scale = false;

    // Starts or restarts; a positive `time_sec` replaces `wait_time` first.
    void start(double time_sec = -1.0);
    void stop();
    bool is_stopped() const { return !running_; }
    double time_left() const { return running_ ? time_left_ : 0.0; }
    // A paused timer keeps its time left and does not count down.
    void set_paused(bool paused) { paused_ = paused; }
    bool is_paused() const { return paused_; }
    void set_process_callback(ProcessCallback callback);
    ProcessCallback process_callback() const { return process_callback_; }

    Signal<> timeout;

protected:
    void _ready() override;
    void _process(double delta_sec) override;
    void _physics_process(double delta_sec) override;

private:
    void count_down(double delta_sec);
    void update_processing();

    double time_left_ = 0.0;
    bool running_ = false;
    bool paused_ = false;
    ProcessCallback process_callback_ = ProcessCallback::IDLE;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/scene_tree_timer.h"
#include "engine/core/signal.h"
#include "engine/core/tween.h"
#include "engine/math/random_number_generator.h"

namespace engine {

class Input;
class InputDeviceService;
class PhysicsWorld2D;

// Owns the root node and runs the frame loop: fixed physics steps from an accumulator, then
// the frame's processing, timers, tweens, deferred calls and the freeing of queued nodes.
// Each tree has its own input state and physics world: two trees in one process never share
// actions, events or bodies.
//
// One frame (`iteration`):
//   for each physics step due: the input's step hook, emit physics_frame, `_physics_process`
//     of nodes, physics servers, physics timers and tweens, deferred calls, queued frees
//   the input's frame hook, emit process_frame, `_process` of nodes, timers and tweens,
//     deferred calls, queued frees
class SceneTree {
public:
    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    // The most recently constructed tree that still exists (the one the program runs).
    static SceneTree* current();

    // The root node ("root"); it enters the tree in initialize().
    Node* root() const { return root_.get(); }
    // Makes the root and everything already under it enter the tree and become ready.
    void initialize();
    bool is_initialized() const { return initialized_; }

    // Runs one frame for `real_delta_sec` of real time: the physics steps that are due (at most
    // `max_physics_steps_per_frame`), then processing with the scaled delta.
    void iteration(double real_delta_sec);
    // One frame of exactly one fixed step (what the headless loop runs).
    void step_frame() { iteration(physics_step_sec()); }

    bool paused() const { return paused_; }
    void set_paused(bool paused);

    // Scales process and physics deltas (1 = normal speed, 0 freezes scaled time).
    double time_scale() const { return time_scale_; }
    void set_time_scale(double scale);

    int physics_ticks_per_second() const { return physics_ticks_; }
    void set_physics_ticks_per_second(int ticks);
    double physics_step_sec() const { return 1.0 / physics_ticks_; }
    int max_physics_steps_per_frame = 8;

    uint64_t process_frames() const { return process_frames_; }
    uint64_t physics_frames() const { return physics_frames_; }
    // The frame under way, counted from 1 by iteration(): its physics steps and its processing
    // share the number (process_frames() moves on only when the processing starts).
    uint64_t frame_number() const { return frames_begun_; }
    // Real (unscaled) seconds of the last frame and of the fixed step.
    double last_real_process_delta() const { return last_real_delta_; }
    // Total scaled seconds the tree has processed.
    double elapsed_time() const { return elapsed_time_; }
    // Frames per real second, measured over the last whole second of frames.
    double frames_per_second() const { return fps_; }

    // ---- Deferred work ----

    // Runs `call` at the end of the current frame or physics step, in queueing order; calls
    // queued while the queue runs run in the same flush.
    void call_deferred(std::function<void()> call);
    void queue_delete(Node* node);

    // ---- Timers and tweens ----

    // A one-shot timer emitting `timeout` after `time_sec`. With `process_always` it also runs
    // while paused; with `ignore_time_scale` it counts real time.
    std::shared_ptr<SceneTreeTimer> create_timer(double time_sec, bool process_always = true,
                                                 bool ignore_time_scale = false,
                                                 bool process_in_physics = false);
    std::shared_ptr<Tween> create_tween();
    // Registers an already configured tween (Node::create_tween uses this).
    void add_tween(std::shared_ptr<Tween> tween);
    size_t active_tween_count() const { return tweens_.size(); }

    // ---- Groups ----

    // Nodes of a group in tree order.
    const std::vector<Node*>& get_nodes_in_group(std::string_view group);
    Node* get_first_node_in_group(std::string_view group);
    bool has_group(std::string_view group) const;
    // Calls `fn` for every node of the group; nodes freed or removed during the call are
    // skipped.
    void call_group(std::string_view group, const std::function<void(Node&)>& fn);

    // ---- Input ----

    // This tree's input queue and action state; queued events are delivered at the start of
    // the next frame and then go through the nodes (see Input).
    Input& input() { return *input_; }
    const Input& input() const { return *input_; }
    // The current device and the player's bindings of this tree's input.
    InputDeviceService& input_devices() { return *input_devices_; }

    // Sends an event through `_input` of every listening node (reverse tree order), then
    // through `_unhandled_input` unless some node handled it.
    void push_input(const InputEvent& event);
    void set_input_as_handled() { input_handled_ = true; }
    // Sees every event before any node; returning true keeps the event from every node. One
    // filter at a time (empty function: none); its installer removes it before it goes away.
    void set_input_filter(std::function<bool(const InputEvent&)> filter) { input_filter_ = std::move(filter); }
    bool is_input_handled() const { return input_handled_; }

    // ---- Servers ----

    // A function run every physics step after the nodes' `_physics_process` (the physics world
    // uses this to resolve bodies and emit area signals). Returns an id for removal.
    int add_physics_server(std::function<void(double delta_sec)> step);
    void remove_physics_server(int id);

    RandomNumberGenerator& rng() { return rng_; }

    // This tree's physics world, made on first use (the first collision object to enter) and
    // stepped as a physics server of this tree. Defined with the physics
    // (engine/physics/physics_world_2d.cpp), so a program without bodies links no physics.
    PhysicsWorld2D& physics_world();
    bool has_physics_world() const { return physics_world_ != nullptr; }

    // Asks the main loop to stop after this frame with the given exit code.
    void quit(int exit_code = 0);
    bool quit_requested() const { return quit_requested_; }
    int exit_code() const { return exit_code_; }

    Signal<> process_frame;
    Signal<> physics_frame;
    Signal<Node*> node_added;
    Signal<Node*> node_removed;

private:
    friend class Node;

    struct Group {
        std::vector<Node*> nodes;
        bool dirty = false;
    };
    struct PhysicsServer {
        int id;
        std::function<void(double)> step;
    };
    // The nodes one walk calls (`_process` or `_physics_process`), by priority, then tree order.
    // Kept up to date in place: a node that leaves or is disabled empties its entry, a node that
    // enters or is enabled waits in `pending` and is merged in at the start of the next walk, so
    // pooled objects coming and going cost what they hold, not a walk of the whole tree. Only a
    // change of order (a child moved, a priority set) rebuilds the list from the tree.
    struct ProcessList {
        std::vector<Node*> nodes;
        // Nodes to merge in, in no order; each holds PENDING_SLOT as its slot.
        std::vector<Node*> pending;
        // Emptied entries still in `nodes` (a merge closes them once they are many), and a place
        // at or before the first of them (NO_HOLE when there is none), so that closing them
        // starts there without a search.
        size_t holes = 0;
        size_t first_hole = NO_HOLE;
        // Rebuilt from the tree at the next walk.
        bool dirty = true;
    };
    static constexpr size_t NO_HOLE = static_cast<size_t>(-1);
    // The slot of a node waiting in a list's `pending`.
    static constexpr int PENDING_SLOT = -2;
    // More waiting nodes than this (a room streaming in) rebuild the list instead.
    static constexpr size_t MAX_PENDING = 256;

    void physics_pass(double scaled_delta, double real_delta);
    void process_pass(double scaled_delta, double real_delta);
    void run_process_list(bool physics, double delta);
    // Node::can_process for a node of this tree, read inline by the walks (each node, each step).
    bool runs_now(const Node& node) const {
        switch (node.effective_mode_) {
            case ProcessMode::ALWAYS:
                return true;
            case ProcessMode::DISABLED:
                return false;
            case ProcessMode::WHEN_PAUSED:
                return paused_;
            case ProcessMode::PAUSABLE:
            case ProcessMode::INHERIT:
                return !paused_;
        }
        return false;
    }
    void rebuild_process_list(bool physics);
    // Merges the waiting nodes into the list, dropping emptied entries.
    void merge_pending(bool physics);
    ProcessList& list_of(bool physics) { return physics ? physics_list_ : process_list_; }
    static int& slot_of(Node* node, bool physics);
    // Whether `node` belongs in the list: its callback is on and it is not disabled.
    static bool listable(const Node* node, bool physics);
    friend bool tree_order_less(const Node* a, const Node* b);
    static int depth_of(const Node* node);
    // Asks for `node` to be listed (when it can run and is not listed or waiting already).
    void list_node(Node* node, bool physics);
    // Takes `node` out of the list, or out of the waiting nodes.
    void unlist_node(Node* node, bool physics);
    void process_timers(double scaled_delta, double real_delta, bool physics);
    void process_tweens(double scaled_delta, double real_delta, bool physics);
    void flush_deferred();
    void flush_delete_queue();

    // Called by nodes as they enter and leave.
    void node_entered(Node* node);
    void node_exited(Node* node);
    void add_to_group(const std::string& group, Node* node);
    void remove_from_group(const std::string& group, Node* node);
    // A node turned its process or physics callback on or off.
    void processing_changed(Node* node, bool physics);
    // Takes a node that will not process again (it has no callback of its own) out of a list.
    void drop_from_list(Node* node, bool physics);
    // A node became disabled or enabled (process mode): the lists leave disabled nodes out.
    void disabled_changed(Node* node, bool disabled);
    // A node moved among its siblings (the others keeping their order): its subtree is listed
    // again where it now is.
    void process_order_changed(Node* node);

    std::unique_ptr<Input> input_;
    std::unique_ptr<InputDeviceService> input_devices_;
    // The deleter comes from the physics code that made the world.
    std::unique_ptr<PhysicsWorld2D, void (*)(PhysicsWorld2D*)> physics_world_{nullptr, nullptr};
    std::unique_ptr<Node> root_;
    bool initialized_ = false;
    bool paused_ = false;
    double time_scale_ = 1.0;
    int physics_ticks_ = 60;
    double physics_accumulator_ = 0.0;
    double last_real_delta_ = 0.0;
    double elapsed_time_ = 0.0;
    double fps_ = 0.0;
    double fps_window_sec_ = 0.0;
    int fps_window_frames_ = 0;
    uint64_t frames_begun_ = 0;
    uint64_t process_frames_ = 0;
    uint64_t physics_frames_ = 0;

    ProcessList process_list_;
    ProcessList physics_list_;
    // Kept between merges, so that a warm list does not allocate.
    std::vector<Node*> merge_scratch_;
    // The walk of a moved subtree, kept so that pooled objects moving about do not allocate.
    std::vector<Node*> order_scratch_;
    bool input_list_dirty_ = true;
    std::vector<Node*> input_list_;

    std::vector<std::function<void()>> deferred_;
    std::vector<NodeLifeToken> delete_queue_;
    std::vector<std::shared_ptr<SceneTreeTimer>> timers_;
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::unordered_map<std::string, Group> groups_;
    std::vector<PhysicsServer> physics_servers_;
    int next_server_id_ = 1;
    bool input_handled_ = false;
    std::function<bool(const InputEvent&)> input_filter_;

    RandomNumberGenerator rng_;
    bool quit_requested_ = false;
    int exit_code_ = 0;
    SceneTree* previous_current_ = nullptr;
};

// True when `a` comes before `b` in a depth-first walk of the tree.
bool tree_order_less(const Node* a, const Node* b);

}  // namespace engine

#include "engine/core/scene_tree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_device_service.h"

namespace engine {

namespace {

SceneTree* g_current_tree = nullptr;

// Accumulated frame times carry rounding error; a step is due when within this of the step.
constexpr double ACCUMULATOR_EPSILON = 1e-9;

}  // namespace

int SceneTree::depth_of(const Node* node) {
    // Nodes inside a tree keep their depth; others count their parents.
    if (node->tree_) return node->depth_;
    int depth = 0;
    for (const Node* p = node->get_parent(); p; p = p->get_parent()) ++depth;
    return depth;
}

void defer_to_frame_end(std::function<void()> call) {
    if (!g_current_tree) {
        warning("call_deferred: no running tree; the call is dropped");
        return;
    }
    g_current_tree->call_deferred(std::move(call));
}

bool tree_order_less(const Node* a, const Node* b) {
    if (a == b) return false;
    int da = SceneTree::depth_of(a);
    int db = SceneTree::depth_of(b);
    // An ancestor comes before its descendants.
    while (da > db) {
        a = a->get_parent();
        --da;
        if (a == b) return false;
    }
    while (db > da) {
        b = b->get_parent();
        --db;
        if (a == b) return true;
    }
    while (a->get_parent() != b->get_parent()) {
        a = a->get_parent();
        b = b->get_parent();
    }
    return a->get_index() < b->get_index();
}

SceneTree::SceneTree()
    : input_(std::make_unique<Input>(this)),
      input_devices_(std::make_unique<InputDeviceService>(*input_)),
      root_(std::make_unique<Node>("root")) {
    previous_current_ = g_current_tree;
    g_current_tree = this;
}

SceneTree::~SceneTree() {
    tweens_.clear();
    timers_.clear();
    if (root_ && root_->is_inside_tree()) {
        root_->propagate_exit_tree();
        root_->propagate_after_exit();
    }
    root_.reset();
    deferred_.clear();
    delete_queue_.clear();
    // Bodies left the world as they left the tree; the input outlives every node's exit.
    physics_world_.reset();
    input_devices_.reset();
    input_.reset();
    if (g_current_tree == this) g_current_tree = previous_current_;
}

SceneTree* SceneTree::current() { return g_current_tree; }

void SceneTree::initialize() {
    if (initialized_) return;
    initialized_ = true;
    root_->propagate_enter_tree(this, 0);
    root_->propagate_ready();
    flush_deferred();
    flush_delete_queue();
}

void SceneTree::set_paused(bool paused) { paused_ = paused; }

void SceneTree::set_time_scale(double scale) {
    if (!(scale >= 0.0)) {
        warning("time scale must be zero or positive (got {})", scale);
        return;
    }
    time_scale_ = scale;
}

void SceneTree::set_physics_ticks_per_second(int ticks) {
    if (ticks <= 0) {
        warning("physics ticks per second must be positive (got {})", ticks);
        return;
    }
    physics_ticks_ = ticks;
}

void SceneTree::iteration(double real_delta_sec) {
    if (!initialized_) initialize();
    ++frames_begun_;
    const double step = physics_step_sec();
    physics_accumulator_ += real_delta_sec;
    int steps = 0;
    while (physics_accumulator_ + ACCUMULATOR_EPSILON >= step &&
           steps < max_physics_steps_per_frame) {
        physics_accumulator_ -= step;
        physics_pass(step * time_scale_, step);
        ++steps;
    }
    // A frame far too long (a stall) drops the backlog instead of spiralling.
    if (physics_accumulator_ >= step) physics_accumulator_ = std::fmod(physics_accumulator_, step);
    if (physics_accumulator_ < 0.0) physics_accumulator_ = 0.0;
    last_real_delta_ = real_delta_sec;
    fps_window_sec_ += real_delta_sec;
    ++fps_window_frames_;
    if (fps_window_sec_ >= 1.0 - ACCUMULATOR_EPSILON) {
        fps_ = fps_window_frames_ / fps_window_sec_;
        fps_window_sec_ = 0.0;
        fps_window_frames_ = 0;
    }
    process_pass(real_delta_sec * time_scale_, real_delta_sec);
}

void SceneTree::physics_pass(double scaled_delta, double real_delta) {
    ++physics_frames_;
    input_->begin_physics_step();
    physics_frame.emit();
    run_process_list(true, scaled_delta);
    for (size_t i = 0; i < physics_servers_.size(); ++i) {
        auto step = physics_servers_[i].step;
        if (step) step(scaled_delta);
    }
    process_timers(scaled_delta, real_delta, true);
    process_tweens(scaled_delta, real_delta, true);
    flush_deferred();
    flush_delete_queue();
}

void SceneTree::process_pass(double scaled_delta, double real_delta) {
    ++process_frames_;
    input_->begin_process_frame();
    process_frame.emit();
    run_process_list(false, scaled_delta);
    process_timers(scaled_delta, real_delta, false);
    process_tweens(scaled_delta, real_delta, false);
    flush_deferred();
    flush_delete_queue();
    elapsed_time_ += scaled_delta;
}

void SceneTree::run_process_list(bool physics, double delta) {
    ProcessList& lists = list_of(physics);
    if (lists.dirty) {
        rebuild_process_list(physics);
    } else if (!lists.pending.empty() || lists.holes > lists.nodes.size() / 2) {
        merge_pending(physics);
    }
    std::vector<Node*>& list = lists.nodes;
    // Entries of nodes that leave are cleared, never erased, during the walk; a node that stops
    // processing keeps its entry, skipped while it is off, so switching it on again needs no
    // rebuild (enemies sleeping and waking as they leave and enter the screen). Nodes listed
    // during the walk wait for the next one.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Node* node = list[i];
        if (!node || !(physics ? node->physics_process_enabled_ : node->process_enabled_) || !runs_now(*node)) {
            continue;
        }
        if (physics) {
            node->_physics_process(delta);
        } else {
            node->_process(delta);
        }
    }
}

int& SceneTree::slot_of(Node* node, bool physics) { return physics ? node->physics_slot_ : node->process_slot_; }

bool SceneTree::listable(const Node* node, bool physics) {
    return (physics ? node->physics_process_enabled_ : node->process_enabled_) &&
           node->effective_mode_ != ProcessMode::DISABLED;
}

namespace {

// Walk order of two nodes: lower priority first, then tree order.
bool runs_before(const Node* a, const Node* b, int priority_a, int priority_b) {
    if (priority_a != priority_b) return priority_a < priority_b;
    return tree_order_less(a, b);
}

}  // namespace

void SceneTree::rebuild_process_list(bool physics) {
    ProcessList& lists = list_of(physics);
    std::vector<Node*>& list = lists.nodes;
    for (Node* node : list) {
        if (node) slot_of(node, physics) = -1;
    }
    for (Node* node : lists.pending) slot_of(node, physics) = -1;
    lists.pending.clear();
    lists.holes = 0;
    lists.first_hole = NO_HOLE;
    list.clear();
    bool any_priority = false;
    std::vector<Node*> stack{root_.get()};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        // A disabled subtree with no mode of its own inside holds nothing to list: the walk costs
        // nothing for streamed-out rooms.
        if (node->effective_mode_ == ProcessMode::DISABLED && node->own_mode_count_ == 0) continue;
        // Disabled nodes (streamed-out rooms, parked objects) are left out: the list holds what
        // can run, however many sleep.
        if (listable(node, physics)) {
            list.push_back(node);
            any_priority |= (physics ? node->physics_priority_ : node->process_priority_) != 0;
        }
        for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) {
            stack.push_back(*it);
        }
    }
    if (any_priority) {
        std::stable_sort(list.begin(), list.end(), [physics](const Node* a, const Node* b) {
            return physics ? a->physics_priority_ < b->physics_priority_
                           : a->process_priority_ < b->process_priority_;
        });
    }
    for (size_t i = 0; i < list.size(); ++i) slot_of(list[i], physics) = static_cast<int>(i);
    lists.dirty = false;
}

void SceneTree::merge_pending(bool physics) {
    ProcessList& lists = list_of(physics);
    const auto priority = [physics](const Node* n) { return physics ? n->physics_priority_ : n->process_priority_; };
    const auto before = [&](const Node* a, const Node* b) { return runs_before(a, b, priority(a), priority(b)); };
    // Only what can still run is merged in (a waiting node may have been switched off since).
    std::vector<Node*>& pending = lists.pending;
    std::erase_if(pending, [&](Node* node) {
        const bool runs = listable(node, physics);
        if (!runs) slot_of(node, physics) = -1;
        return !runs;
    });
    std::sort(pending.begin(), pending.end(), before);
    std::vector<Node*>& list = lists.nodes;
    // Closing the gaps moves every entry after the first one: while they are few, they stay
    // (the walk passes over them) and the waiting nodes are placed among the listed ones.
    if (pending.empty() || lists.holes > list.size() / 8) {
        // Entries before the first emptied one keep their slots; those after it close the
        // gaps, taking their new slots in the same pass.
        size_t kept = std::min(lists.first_hole, list.size());
        for (size_t i = kept; i < list.size(); ++i) {
            if (Node* node = list[i]) {
                list[kept] = node;
                slot_of(node, physics) = static_cast<int>(kept);
                ++kept;
            }
        }
        list.resize(kept);
        lists.holes = 0;
        lists.first_hole = NO_HOLE;
    }
    if (pending.empty()) return;
    // The first place from `from` on where every listed node after it runs after `node`,
    // passing over emptied entries; every listed node before `from` must run before `node`.
    const auto place_of = [&](size_t from, const Node* node) {
        size_t low = from;
        size_t high = list.size();
        while (low < high) {
            const size_t mid = low + (high - low) / 2;
            size_t listed = mid;
            while (listed < high && !list[listed]) ++listed;
            if (listed == high || before(node, list[listed])) {
                high = mid;
            } else {
                low = listed + 1;
            }
        }
        return low;
    };
    // Each waiting node goes where the tree order puts it; the list keeps that order. Emptied
    // entries after the first insertion move along with the others.
    const size_t first_insert = place_of(0, pending.front());
    std::vector<Node*>& merged = merge_scratch_;
    merged.clear();
    size_t from = first_insert;
    for (Node* node : pending) {
        const size_t at = place_of(from, node);
        merged.insert(merged.end(), list.begin() + static_cast<std::ptrdiff_t>(from), list.begin() + static_cast<std::ptrdiff_t>(at));
        merged.push_back(node);
        from = at;
    }
    merged.insert(merged.end(), list.begin() + static_cast<std::ptrdiff_t>(from), list.end());
    list.resize(first_insert);
    list.insert(list.end(), merged.begin(), merged.end());
    pending.clear();
    // The first emptied entry, if it was after the first insertion, moved on: the kept one
    // still comes at or before it, all a later closing needs.
    for (size_t i = first_insert; i < list.size(); ++i) {
        if (list[i]) slot_of(list[i], physics) = static_cast<int>(i);
    }
}

void SceneTree::list_node(Node* node, bool physics) {
    ProcessList& lists = list_of(physics);
    int& slot = slot_of(node, physics);
    // Listed or waiting already; or the rebuild will find it.
    if (slot != -1 || lists.dirty) return;
    if (lists.pending.size() >= MAX_PENDING) {
        lists.dirty = true;
        return;
    }
    slot = PENDING_SLOT;
    lists.pending.push_back(node);
}

void SceneTree::unlist_node(Node* node, bool physics) {
    ProcessList& lists = list_of(physics);
    int& slot = slot_of(node, physics);
    if (slot >= 0) {
        lists.nodes[static_cast<size_t>(slot)] = nullptr;
        ++lists.holes;
        lists.first_hole = std::min(lists.first_hole, static_cast<size_t>(slot));
    } else if (slot == PENDING_SLOT) {
        std::erase(lists.pending, node);
    }
    slot = -1;
}

void SceneTree::processing_changed(Node* node, bool physics) {
    // A listed node keeps its place whether on or off (the walk skips it while off); only a
    // node switched on that is not listed needs listing.
    if (listable(node, physics)) list_node(node, physics);
}

void SceneTree::drop_from_list(Node* node, bool physics) {
    // Nodes that just entered and have no callback of their own drop out on their first frame.
    if (slot_of(node, physics) >= 0) unlist_node(node, physics);
}

void SceneTree::disabled_changed(Node* node, bool disabled) {
    for (const bool physics : {false, true}) {
        if (disabled) {
            unlist_node(node, physics);
        } else if (listable(node, physics)) {
            list_node(node, physics);
        }
    }
}

void SceneTree::process_order_changed(Node* moved) {
    std::vector<Node*>& stack = order_scratch_;
    stack.assign(1, moved);
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        for (const bool physics : {false, true}) {
            unlist_node(node, physics);
            if (listable(node, physics)) list_node(node, physics);
        }
        // Groups and input listeners are kept in tree order too.
        for (const auto& group : node->groups_) {
            if (auto it = groups_.find(group); it != groups_.end()) it->second.dirty = true;
        }
        if (node->input_enabled_ || node->unhandled_input_enabled_) input_list_dirty_ = true;
        for (Node* child : node->children_) stack.push_back(child);
    }
}

void SceneTree::node_entered(Node* node) {
    for (const bool physics : {false, true}) {
        if (listable(node, physics)) list_node(node, physics);
    }
    if (node->input_enabled_ || node->unhandled_input_enabled_) input_list_dirty_ = true;
    node_added.emit(node);
}

void SceneTree::node_exited(Node* node) {
    unlist_node(node, false);
    unlist_node(node, true);
    if (node->input_enabled_ || node->unhandled_input_enabled_) input_list_dirty_ = true;
    for (const auto& group : node->groups_) remove_from_group(group, node);
    node_removed.emit(node);
}

void SceneTree::call_deferred(std::function<void()> call) { deferred_.push_back(std::move(call)); }

void SceneTree::queue_delete(Node* node) { delete_queue_.push_back(node->life_token()); }

void SceneTree::flush_deferred() {
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out first: the call may queue more and reallocate the queue.
        std::function<void()> call = std::move(deferred_[i]);
        if (call) call();
    }
    deferred_.clear();
}

void SceneTree::flush_delete_queue() {
    while (!delete_queue_.empty()) {
        std::vector<NodeLifeToken> batch;
        batch.swap(delete_queue_);
        for (const auto& token : batch) {
            Node* node = token->node;
            if (!node) continue;  // freed with an ancestor
            if (node == root_.get()) {
                warning("queue_free: the root node cannot be freed");
                node->queued_for_deletion_ = false;
                continue;
            }
            if (Node* parent = node->get_parent()) {
                std::unique_ptr<Node> owned = parent->remove_child(node);
                owned.reset();
            } else {
                // Outside any parent the node is owned by whoever holds its pointer.
                warning("queue_free: '{}' has no parent; its owner must free it", node->name());
                node->queued_for_deletion_ = false;
            }
        }
    }
}

std::shared_ptr<SceneTreeTimer> SceneTree::create_timer(double time_sec, bool process_always,
                                                        bool ignore_time_scale,
                                                        bool process_in_physics) {
    auto timer = std::make_shared<SceneTreeTimer>(time_sec, process_always, process_in_physics,
                                                  ignore_time_scale);
    timers_.push_back(timer);
    return timer;
}

void SceneTree::process_timers(double scaled_delta, double real_delta, bool physics) {
    const size_t count = timers_.size();
    bool any_fired = false;
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<SceneTreeTimer> timer = timers_[i];
        if (timer->fired()) {
            any_fired = true;
            continue;
        }
        if (timer->process_in_physics() != physics) continue;
        if (paused_ && !timer->process_always()) continue;
        any_fired |= timer->advance(timer->ignore_time_scale() ? real_delta : scaled_delta);
    }
    if (any_fired) std::erase_if(timers_, [](const auto& t) { return t->fired(); });
}

std::shared_ptr<Tween> SceneTree::create_tween() {
    auto tween = std::make_shared<Tween>();
    add_tween(tween);
    return tween;
}

void SceneTree::add_tween(std::shared_ptr<Tween> tween) { tweens_.push_back(std::move(tween)); }

void SceneTree::process_tweens(double scaled_delta, double real_delta, bool physics) {
    const size_t count = tweens_.size();
    bool any_dead = false;
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tween> tween = tweens_[i];
        if (!tween->is_valid()) {
            any_dead = true;
            continue;
        }
        if (tween->bound_node_gone()) {
            tween->kill();
            any_dead = true;
            continue;
        }
        if ((tween->process_mode() == TweenProcessMode::PHYSICS) != physics) continue;
        if (!tween->can_process(paused_)) continue;
        if (!tween->step(tween->ignores_time_scale() ? real_delta : scaled_delta)) any_dead = true;
    }
    if (any_dead) std::erase_if(tweens_, [](const auto& t) { return !t->is_valid(); });
}

void SceneTree::add_to_group(const std::string& group, Node* node) {
    Group& g = groups_[group];
    g.nodes.push_back(node);
    g.dirty = true;
}

void SceneTree::remove_from_group(const std::string& group, Node* node) {
    auto it = groups_.find(group);
    if (it == groups_.end()) return;
    auto& nodes = it->second.nodes;
    auto pos = std::find(nodes.begin(), nodes.end(), node);
    if (pos != nodes.end()) nodes.erase(pos);
}

const std::vector<Node*>& SceneTree::get_nodes_in_group(std::string_view group) {
    static const std::vector<Node*> empty;
    auto it = groups_.find(std::string(group));
    if (it == groups_.end()) return empty;
    Group& g = it->second;
    if (g.dirty) {
        std::stable_sort(g.nodes.begin(), g.nodes.end(), tree_order_less);
        g.dirty = false;
    }
    return g.nodes;
}

Node* SceneTree::get_first_node_in_group(std::string_view group) {
    const auto& nodes = get_nodes_in_group(group);
    return nodes.empty() ? nullptr : nodes.front();
}

bool SceneTree::has_group(std::string_view group) const {
    auto it = groups_.find(std::string(group));
    return it != groups_.end() && !it->second.nodes.empty();
}

void SceneTree::call_group(std::string_view group, const std::function<void(Node&)>& fn) {
    std::vector<NodeLifeToken> members;
    for (Node* node : get_nodes_in_group(group)) members.push_back(node->life_token());
    const std::string name(group);
    for (const auto& token : members) {
        Node* node = token->node;
        if (node && node->tree_ == this && node->is_in_group(name)) fn(*node);
    }
}

void SceneTree::push_input(const InputEvent& event) {
    if (!event.delivered_by.map) {
        // An event pushed straight in reads actions through this tree's map.
        InputEvent stamped = event;
        stamped.delivered_by.map = &input_->input_map();
        push_input(stamped);
        return;
    }
    input_handled_ = false;
    if (input_filter_ && input_filter_(event)) {
        input_handled_ = true;
        return;
    }
    if (input_list_dirty_) {
        input_list_.clear();
        std::vector<Node*> stack{root_.get()};
        while (!stack.empty()) {
            Node* node = stack.back();
            stack.pop_back();
            if (node->input_enabled_ || node->unhandled_input_enabled_) input_list_.push_back(node);
            for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) {
                stack.push_back(*it);
            }
        }
        input_list_dirty_ = false;
    }
    std::vector<NodeLifeToken> listeners;
    listeners.reserve(input_list_.size());
    for (Node* node : input_list_) listeners.push_back(node->life_token());
    // Later nodes in the tree (drawn on top) see input first.
    for (auto it = listeners.rbegin(); it != listeners.rend() && !input_handled_; ++it) {
        Node* node = (*it)->node;
        if (node && node->tree_ == this && node->input_enabled_ && node->can_process()) {
            node->_input(event);
        }
    }
    for (auto it = listeners.rbegin(); it != listeners.rend() && !input_handled_; ++it) {
        Node* node = (*it)->node;
        if (node && node->tree_ == this && node->unhandled_input_enabled_ && node->can_process()) {
            node->_unhandled_input(event);
        }
    }
}

int SceneTree::add_physics_server(std::function<void(double)> step) {
    const int id = next_server_id_++;
    physics_servers_.push_back({id, std::move(step)});
    return id;
}

void SceneTree::remove_physics_server(int id) {
    std::erase_if(physics_servers_, [id](const PhysicsServer& s) { return s.id == id; });
}

void SceneTree::quit(int exit_code) {
    quit_requested_ = true;
    exit_code_ = exit_code;
}

}  // namespace engine

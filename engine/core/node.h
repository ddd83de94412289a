#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/node_life.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"

namespace engine {

class SceneTree;
class InputEvent;
class Tween;

// How pausing the tree affects a node's callbacks.
enum class ProcessMode {
    // As the parent (the root counts as PAUSABLE).
    INHERIT,
    // Runs only while the tree is not paused.
    PAUSABLE,
    // Runs only while the tree is paused.
    WHEN_PAUSED,
    // Runs whether or not the tree is paused.
    ALWAYS,
    // Never runs.
    DISABLED,
};

// The building block of every scene: a named node in a tree with ordered children.
//
// Lifecycle: constructed -> enters the tree (parent before children, `_enter_tree`) -> ready
// (children before parent, `_ready`, once in its life) -> `_process` every frame and
// `_physics_process` every fixed step -> leaves the tree (children before parent,
// `_exit_tree`). A parent owns its children; `queue_free` frees a node and its subtree at the
// end of the frame, which also drops the signal connections it owns, its tasks and tweens.
class Node {
public:
    explicit Node(std::string name = "Node");
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    // Renames; a name taken by a sibling gets a number appended.
    void set_name(std::string name);
    uint64_t instance_id() const { return instance_id_; }
    // Nodes that exist right now, in or out of any tree (leak checks).
    static size_t live_count();

    // The resource path of the scene this node is the root of (empty for plain nodes).
    const std::string& scene_file_path() const { return scene_file_path_; }
    void set_scene_file_path(std::string path) { scene_file_path_ = std::move(path); }

    // ---- Hierarchy ----

    // Appends a child and takes ownership; it enters the tree now if this node is inside it.
    template <class T>
    T* add_child(std::unique_ptr<T> child) {
        T* raw = child.get();
        add_child_node(std::unique_ptr<Node>(std::move(child)));
        return raw;
    }
    // Constructs a child in place and appends it.
    template <class T, class... Ctor>
    T* create_child(Ctor&&... args) {
        return add_child(std::make_unique<T>(std::forward<Ctor>(args)...));
    }
    void add_child_node(std::unique_ptr<Node> child);
    // Detaches a child (it leaves the tree) and hands its ownership to the caller.
    std::unique_ptr<Node> remove_child(Node* child);
    // Moves a child to `index` among its siblings; negative counts from the end.
    void move_child(Node* child, int index);
    // Moves this node under another parent, keeping it alive.
    void reparent(Node* new_parent);

    Node* get_parent() const { return parent_; }
    int get_child_count() const { return static_cast<int>(children_.size()); }
    // The child at `index` (negative counts from the end), or null.
    Node* get_child(int index) const;
    // The child at `index`, which must lie in [0, get_child_count()): get_child without its checks,
    // for walks over every child.
    Node* child_at(size_t index) const { return children_[index]; }
    // A copy of the child list, safe to iterate while the tree changes.
    std::vector<Node*> get_children() const;
    int get_index() const { return index_in_parent_; }
    bool is_ancestor_of(const Node* node) const;

    // Resolves "a/b", "../sibling", "." or an absolute "/root/a" path; null when missing.
    Node* get_node_or_null(std::string_view path) const;
    template <class T>
    T* get_node_or_null(std::string_view path) const {
        return dynamic_cast<T*>(get_node_or_null(path));
    }
    // As get_node_or_null, with a warning when the node is missing or of another type.
    template <class T = Node>
    T* get_node(std::string_view path) const {
        Node* found = get_node_or_null(path);
        T* typed = dynamic_cast<T*>(found);
        if (!typed) warn_missing_node(path, found != nullptr);
        return typed;
    }
    // First descendant whose name matches `pattern` ('*' and '?' wildcards), depth first.
    Node* find_child(std::string_view pattern, bool recursive = true) const;
    std::vector<Node*> find_children(std::string_view pattern, bool recursive = true) const;
    // The absolute path ("/root/Game/Player") inside the tree, or the relative chain outside it.
    std::string get_path() const;

    // ---- Tree membership ----

    bool is_inside_tree() const { return tree_ != nullptr; }
    SceneTree* get_tree() const { return tree_; }
    // True once `_ready` has run.
    bool is_node_ready() const { return ready_done_; }

    // ---- Groups ----

    void add_to_group(std::string_view group);
    void remove_from_group(std::string_view group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return groups_; }

    // ---- Metadata (tags) ----

    void set_meta(std::string_view name, Variant value);
    Variant get_meta(std::string_view name, const Variant& fallback = {}) const;
    // The stored value, or null: a look-up without copying the value out.
    const Variant* find_meta(std::string_view name) const;
    bool has_meta(std::string_view name) const;
    void remove_meta(std::string_view name);
    std::vector<std::string> get_meta_list() const;

    // ---- Freeing and deferred calls ----

    // Frees the node and its subtree at the end of the current frame (or physics step).
    void queue_free();
    bool is_queued_for_deletion() const { return queued_for_deletion_; }
    // Runs `call` at the end of the frame unless this node has been freed by then.
    void call_deferred(std::function<void()> call);

    // ---- Processing ----

    // Whether `_process` runs each frame. It is on for a node whose class overrides it.
    void set_process(bool enabled);
    bool is_processing() const { return process_enabled_; }
    // Whether `_physics_process` runs each fixed step. On when the class overrides it.
    void set_physics_process(bool enabled);
    bool is_physics_processing() const { return physics_process_enabled_; }
    // Whether `_input` / `_unhandled_input` receive input events. Off by default.
    void set_process_input(bool enabled);
    void set_process_unhandled_input(bool enabled);
    bool is_processing_input() const { return input_enabled_; }
    bool is_processing_unhandled_input() const { return unhandled_input_enabled_; }

    void set_process_mode(ProcessMode mode);
    ProcessMode process_mode() const { return process_mode_; }
    // The mode after resolving INHERIT through the parents.
    ProcessMode effective_process_mode() const { return effective_mode_; }
    // Whether the node's callbacks run now, given the tree's pause state and the mode.
    bool can_process() const;

    // Lower priorities process first; equal priorities keep tree order.
    void set_process_priority(int priority);
    int process_priority() const { return process_priority_; }
    void set_physics_process_priority(int priority);
    int physics_process_priority() const { return physics_priority_; }

    // ---- Coroutines and tweens ----

    // Starts a coroutine owned by this node: it runs now until its first wait, and is destroyed
    // (never resumed again) when the node is freed.
    void run_task(Task task);
    // Destroys every running task of this node.
    void cancel_tasks();
    size_t running_task_count() const;
    // A tween bound to this node: it pauses with the node and dies with it.
    std::shared_ptr<Tween> create_tween();

    NodeLifeToken life_token() const { return life_; }

    // ---- Signals ----

    Signal<> tree_entered;
    Signal<> ready;
    Signal<> tree_exiting;
    Signal<> tree_exited;
    Signal<Node*> child_entered_tree;
    Signal<Node*> child_exiting_tree;

protected:
    // Called when the node enters the tree, after its parent's and before its children's.
    virtual void _enter_tree() {}
    // Called once, after all children are ready, the first time the node enters the tree.
    virtual void _ready() {}
    // Called when the node is leaving the tree, after its children's.
    virtual void _exit_tree() {}
    // Called every frame with the scaled frame time in seconds. Overriding turns processing on.
    virtual void _process(double delta_sec);
    // Called every fixed step (1/60 s scaled). Overriding turns physics processing on.
    virtual void _physics_process(double delta_sec);
    // Input events, in reverse tree order, when input processing is on.
    virtual void _input(const InputEvent& event);
    // Input events nobody handled in `_input`.
    virtual void _unhandled_input(const InputEvent& event);
    // Called when the node, inside the tree, turns disabled (its effective process mode becomes
    // DISABLED) or enabled again, parents before children. Not called on entering the tree.
    virtual void _disabled_changed(bool /*disabled*/) {}

private:
    friend class SceneTree;

    void propagate_enter_tree(SceneTree* tree, int depth);
    void propagate_ready();
    void propagate_exit_tree();
    void propagate_after_exit();
    void propagate_process_mode();
    void update_effective_mode();
    // Adds `delta` to own_mode_count_ here and in every ancestor.
    void add_own_mode_count(int delta);
    // Gives children [from, end) their index in parent (end: all after `from`).
    void renumber_children(size_t from, size_t end = SIZE_MAX);
    std::string unique_child_name(const std::string& wanted, const Node* except) const;
    void sweep_finished_tasks();
    void warn_missing_node(std::string_view path, bool wrong_type) const;

    std::string name_;
    std::string scene_file_path_;
    uint64_t instance_id_;
    NodeLifeToken life_;
    Node* parent_ = nullptr;
    // Owned: freed by the destructor, handed out by remove_child. Plain pointers, so that a
    // child moved among hundreds of siblings shifts them as one block of memory.
    std::vector<Node*> children_;
    // The children's names, kept once a node has many children, so that making a new child's
    // name unique is a hash lookup rather than a scan (maps hold layers of many objects).
    std::unique_ptr<std::unordered_set<std::string>> child_names_;
    int index_in_parent_ = -1;
    int depth_ = -1;
    SceneTree* tree_ = nullptr;

    std::vector<std::string> groups_;
    std::vector<std::pair<std::string, Variant>> meta_;

    ProcessMode process_mode_ = ProcessMode::INHERIT;
    ProcessMode effective_mode_ = ProcessMode::PAUSABLE;
    // Nodes of this subtree (itself included) with a mode of their own that can run (not INHERIT,
    // not DISABLED): a disabled subtree without any holds nothing the tree can process.
    int own_mode_count_ = 0;
    int process_priority_ = 0;
    int physics_priority_ = 0;
    // Slots in the tree's processing lists while listed, SceneTree::PENDING_SLOT while waiting
    // to be merged in, else -1.
    int process_slot_ = -1;
    int physics_slot_ = -1;
    bool process_enabled_ = true;
    bool physics_process_enabled_ = true;
    bool input_enabled_ = false;
    bool unhandled_input_enabled_ = false;
    bool ready_done_ = false;
    bool ready_notified_ = false;
    bool queued_for_deletion_ = false;

    struct RunningTask;
    std::vector<RunningTask> tasks_;
};

}  // namespace engine

/*
 * Keeps a scene hierarchy in which a parent owns its children, and moves nodes in and out of a
 * running SceneTree. Adding a child names it uniquely, links it, then walks its subtree downwards
 * to enter the tree and upwards to make it ready; removing one runs the exit walk while the links
 * still stand and unlinks afterwards. User callbacks run in the middle of these walks and may
 * change the tree, so the code rechecks its state after them. Lists for processing, input and
 * groups belong to the SceneTree, and nodes only report changes to it. A shared life token and
 * shared task states let deferred work find out that its node has gone.
 */
#include "engine/core/node.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"

namespace engine {

namespace {

// Starts at 1 and only counts up, so an id is not reused after its node dies and 0 is not handed
// out.
uint64_t g_next_instance_id = 1;

// Greedy match with one point of return. On a mismatch after a '*', the star takes one more
// character of text and matching restarts behind it; only the latest star has to be remembered.
// With "a*c" and "abcc", the first 'c' matches too early, the pattern runs out before the text,
// and the retry from the last 'c' succeeds.
bool wildcard_match(std::string_view pattern, std::string_view text) {
    size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

// The state is the same object run_task puts in the coroutine's promise, so clearing `alive`
// through the node is also seen from the coroutine's side, even after this entry is gone.
struct Node::RunningTask {
    Task task;
    std::shared_ptr<TaskState> state;
};

NodeLifeToken life_token_of(Node* node) { return node->life_token(); }

namespace {
size_t g_live_nodes = 0;
}

size_t Node::live_count() { return g_live_nodes; }

Node::Node(std::string name)
    : name_(std::move(name)),
      instance_id_(g_next_instance_id++),
      life_(std::make_shared<NodeLife>(NodeLife{this})) {
    // An empty name could not be reached by a path, because get_node_or_null skips empty parts.
    if (name_.empty()) name_ = "Node";
    ++g_live_nodes;
}

// Clears the life token first, so that deferred calls still waiting skip this node, and marks
// tasks dead before destroying them. No exit callbacks or tree signals are run from here. The node
// is not unlinked from its own parent either, so it has to be detached with remove_child before it
// is deleted.
Node::~Node() {
    --g_live_nodes;
    life_->node = nullptr;
    for (auto& t : tasks_) t.state->alive = false;
    tasks_.clear();
    while (!children_.empty()) {
        Node* child = children_.back();
        // Child is cut loose and taken off the list before the delete, so its destructor sees
        // neither a half-destroyed parent nor a list that still holds it.
        child->parent_ = nullptr;
        children_.pop_back();
        delete child;
    }
}

namespace {

// Children a node may have before it keeps an index of their names.
constexpr size_t CHILD_NAME_INDEX_MIN = 32;

}  // namespace

// An empty name is ignored. Without a parent there are no siblings to clash with, so the name is
// taken as it is; add_child_node makes it unique later.
void Node::set_name(std::string name) {
    if (name.empty()) return;
    if (!parent_) {
        name_ = std::move(name);
        return;
    }
    // Passing `this` lets a node keep its own name: renaming "Door" to "Door" does not give it a
    // number.
    std::string unique = parent_->unique_child_name(name, this);
    if (auto* index = parent_->child_names_.get()) {
        // The old name has to leave the index before name_ is overwritten below.
        index->erase(name_);
        index->insert(unique);
    }
    name_ = std::move(unique);
}

std::string Node::unique_child_name(const std::string& wanted, const Node* except) const {
    auto taken = [&](const std::string& candidate) {
        if (child_names_) return child_names_->count(candidate) != 0 && !(except && except->name_ == candidate);
        for (const auto& child : children_) {
            if (child != except && child->name_ == candidate) return true;
        }
        return false;
    };
    if (!taken(wanted)) return wanted;
    // Trailing digits are replaced, not extended. With three children, one of them "Enemy2", a
    // second "Enemy2" has the base "Enemy" and starts at n = 4, giving "Enemy4". Starting above
    // the child count usually finds a free number at the first try.
    size_t base_end = wanted.size();
    while (base_end > 0 && std::isdigit(static_cast<unsigned char>(wanted[base_end - 1]))) {
        --base_end;
    }
    const std::string base = wanted.substr(0, base_end);
    for (size_t n = children_.size() + 1;; ++n) {
        std::string candidate = base + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
}

void Node::add_child_node(std::unique_ptr<Node> child) {
    if (!child) {
        warning("add_child: no node given to '{}'", name_);
        return;
    }
    if (child->parent_) {
        // The caller cannot own a node that has a parent; keep the parent's ownership.
        error("add_child: '{}' already has the parent '{}'", child->name_, child->parent_->name_);
        (void)child.release();
        return;
    }
    if (child.get() == this || child->is_ancestor_of(this)) {
        error("add_child: '{}' cannot become its own descendant", child->name_);
        return;
    }
    Node* raw = child.get();
    // The name can change here, so callers that look the child up by name later should read it
    // back from name().
    raw->name_ = unique_child_name(raw->name_, nullptr);
    raw->parent_ = this;
    if (raw->own_mode_count_ != 0) add_own_mode_count(raw->own_mode_count_);
    raw->index_in_parent_ = static_cast<int>(children_.size());
    children_.push_back(raw);
    (void)child.release();  // owned through children_ from here on
    // The index is built when the 33rd child arrives and is kept up to date from then on, also
    // when removals bring the count down again.
    if (child_names_) {
        child_names_->insert(raw->name_);
    } else if (children_.size() > CHILD_NAME_INDEX_MIN) {
        child_names_ = std::make_unique<std::unordered_set<std::string>>();
        for (const auto& c : children_) child_names_->insert(c->name_);
    }
    if (tree_) {
        raw->propagate_enter_tree(tree_, depth_ + 1);
        // If this node has not reached its own ready pass yet, the child waits: that pass will
        // visit it, which keeps children ready before their parent.
        if (ready_notified_) raw->propagate_ready();
    }
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    if (!child || child->parent_ != this) {
        warning("remove_child: '{}' is not a child of '{}'", child ? child->name_ : "null", name_);
        return nullptr;
    }
    const bool was_inside = child->tree_ != nullptr;
    // Runs while the child is still linked, so that its exit callbacks can use the parent, the
    // path and the tree.
    if (was_inside) child->propagate_exit_tree();
    // Exit callbacks may have moved it already.
    if (child->parent_ != this) return nullptr;
    // Only this node and its ancestors lose the count; the child keeps its own for the next parent
    // to add.
    if (child->own_mode_count_ != 0) add_own_mode_count(-child->own_mode_count_);
    // Read after the callbacks, since they may have added or removed siblings and shifted the
    // child.
    const auto index = static_cast<size_t>(child->index_in_parent_);
    std::unique_ptr<Node> owned(children_[index]);
    children_.erase(children_.begin() + static_cast<ptrdiff_t>(index));
    if (child_names_) child_names_->erase(owned->name_);
    renumber_children(index);
    owned->parent_ = nullptr;
    owned->index_in_parent_ = -1;
    // Comes after unlinking, so tree_exited handlers find the node without a parent.
    if (was_inside) owned->propagate_after_exit();
    return owned;
}

void Node::move_child(Node* child, int index) {
    if (!child || child->parent_ != this) {
        warning("move_child: '{}' is not a child of '{}'", child ? child->name_ : "null", name_);
        return;
    }
    const int count = get_child_count();
    if (index < 0) index += count;
    // The child itself is in the list, so count is at least 1 and the range is valid. With five
    // children, -1 becomes 4 and 9 is clamped to 4.
    index = std::clamp(index, 0, count - 1);
    const int from = child->index_in_parent_;
    if (from == index) return;
    // The siblings in between shift by one place as one block of memory; only they and the
    // moved child change their numbers.
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, child);
    // Moving from 1 to 3 renumbers 1, 2 and 3: the end is exclusive, hence the + 1.
    renumber_children(static_cast<size_t>(std::min(from, index)), static_cast<size_t>(std::max(from, index)) + 1);
    // The siblings it passed keep their order among themselves: only the moved subtree changes
    // places.
    if (tree_) tree_->process_order_changed(child);
}

void Node::reparent(Node* new_parent) {
    if (!new_parent || new_parent == parent_) return;
    if (new_parent == this || is_ancestor_of(new_parent)) {
        error("reparent: '{}' cannot move under its own descendant", name_);
        return;
    }
    if (!parent_) {
        error("reparent: '{}' has no parent; add it with add_child", name_);
        return;
    }
    // Inside a tree this is a full exit and entry, with their callbacks and signals, but _ready is
    // not repeated because ready_done_ stays set.
    new_parent->add_child_node(parent_->remove_child(this));
}

void Node::renumber_children(size_t from, size_t end) {
    end = std::min(end, children_.size());
    for (size_t i = from; i < end; ++i) {
        children_[i]->index_in_parent_ = static_cast<int>(i);
    }
}

Node* Node::get_child(int index) const {
    const int count = get_child_count();
    // With three children, -1 gives 2, while -4 gives -1 and so null.
    if (index < 0) index += count;
    if (index < 0 || index >= count) return nullptr;
    return children_[static_cast<size_t>(index)];
}

std::vector<Node*> Node::get_children() const { return children_; }

// Strict: a node is not its own ancestor, which is why callers also compare for equality.
bool Node::is_ancestor_of(const Node* node) const {
    for (const Node* p = node ? node->parent_ : nullptr; p; p = p->parent_) {
        if (p == this) return true;
    }
    return false;
}

// Walks one part at a time: "../Door" steps to the parent, then looks for its child "Door". Going
// above the root makes `current` null and ends the search. A lone "/" returns the topmost node,
// even outside a tree.
Node* Node::get_node_or_null(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Node* current = this;
    bool first = true;
    if (path.front() == '/') {
        while (current->parent_) current = current->parent_;
        path.remove_prefix(1);
    } else {
        first = false;
    }
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (first) {
            // An absolute path starts with the root's own name.
            first = false;
            if (part != current->name_) return nullptr;
            continue;
        }
        // Empty parts are skipped, so "a//b" and "a/b/" resolve like "a/b".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current->parent_;
            continue;
        }
        const Node* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part) {
                next = child;
                break;
            }
        }
        current = next;
    }
    return const_cast<Node*>(current);
}

void Node::warn_missing_node(std::string_view path, bool wrong_type) const {
    warning("{} '{}' (relative to '{}')", wrong_type ? "Node of another type at" : "Node not found:",
            path, get_path());
}

// Tests all direct children before descending into any of them. If A holds X1 and A's next sibling
// is X2, "X*" finds X2, whereas find_children lists X1 first.
Node* Node::find_child(std::string_view pattern, bool recursive) const {
    for (const auto& child : children_) {
        if (wildcard_match(pattern, child->name_)) return child;
    }
    if (recursive) {
        for (const auto& child : children_) {
            if (Node* found = child->find_child(pattern, true)) return found;
        }
    }
    return nullptr;
}

std::vector<Node*> Node::find_children(std::string_view pattern, bool recursive) const {
    std::vector<Node*> out;
    for (const auto& child : children_) {
        if (wildcard_match(pattern, child->name_)) out.push_back(child);
        if (recursive) {
            auto deeper = child->find_children(pattern, true);
            out.insert(out.end(), deeper.begin(), deeper.end());
        }
    }
    return out;
}

std::string Node::get_path() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
    std::string out = tree_ ? "/" : "";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) out += '/';
        out += (*it)->name_;
    }
    return out;
}

void Node::add_to_group(std::string_view group) {
    if (is_in_group(group)) return;
    // The node keeps its own list, so membership outlasts leaving the tree; propagate_enter_tree
    // registers it again.
    groups_.emplace_back(group);
    if (tree_) tree_->add_to_group(groups_.back(), this);
}

void Node::remove_from_group(std::string_view group) {
    auto it = std::find(groups_.begin(), groups_.end(), group);
    if (it == groups_.end()) return;
    // Done before the erase, because the name passed on lives in the list.
    if (tree_) tree_->remove_from_group(*it, this);
    groups_.erase(it);
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void Node::set_meta(std::string_view name, Variant value) {
    for (auto& [key, v] : meta_) {
        if (key == name) {
            v = std::move(value);
            return;
        }
    }
    meta_.emplace_back(std::string(name), std::move(value));
}

Variant Node::get_meta(std::string_view name, const Variant& fallback) const {
    const Variant* value = find_meta(name);
    return value ? *value : fallback;
}

// The pointer refers into meta_ and may dangle once an entry is added or removed.
const Variant* Node::find_meta(std::string_view name) const {
    for (const auto& [key, v] : meta_) {
        if (key == name) return &v;
    }
    return nullptr;
}

bool Node::has_meta(std::string_view name) const {
    for (const auto& entry : meta_) {
        if (entry.first == name) return true;
    }
    return false;
}

void Node::remove_meta(std::string_view name) {
    std::erase_if(meta_, [&](const auto& entry) { return entry.first == name; });
}

std::vector<std::string> Node::get_meta_list() const {
    std::vector<std::string> out;
    for (const auto& entry : meta_) out.push_back(entry.first);
    return out;
}

void Node::queue_free() {
    if (queued_for_deletion_) return;
    // A node outside any tree can still be freed through the current one.
    SceneTree* tree = tree_ ? tree_ : SceneTree::current();
    if (!tree) {
        warning("queue_free: no running tree to free '{}'", name_);
        return;
    }
    // Set only once a tree has been found, so a call that failed can be repeated; after that,
    // further calls do nothing.
    queued_for_deletion_ = true;
    tree->queue_delete(this);
}

void Node::call_deferred(std::function<void()> call) {
    // Captures the shared token and not the node itself, so the check remains valid after the node
    // is deleted.
    defer_to_frame_end([life = life_, call = std::move(call)] {
        if (life->node) call();
    });
}

void Node::set_process(bool enabled) {
    if (process_enabled_ == enabled) return;
    process_enabled_ = enabled;
    if (tree_) tree_->processing_changed(this, false);
}

void Node::set_physics_process(bool enabled) {
    if (physics_process_enabled_ == enabled) return;
    physics_process_enabled_ = enabled;
    if (tree_) tree_->processing_changed(this, true);
}

void Node::set_process_input(bool enabled) {
    input_enabled_ = enabled;
    if (tree_) tree_->input_list_dirty_ = true;
}

void Node::set_process_unhandled_input(bool enabled) {
    unhandled_input_enabled_ = enabled;
    if (tree_) tree_->input_list_dirty_ = true;
}

void Node::set_process_mode(ProcessMode mode) {
    auto runs_on_its_own = [](ProcessMode m) { return m != ProcessMode::INHERIT && m != ProcessMode::DISABLED; };
    // INHERIT to ALWAYS gives +1, ALWAYS to PAUSABLE 0, and PAUSABLE to DISABLED -1.
    const int delta = int{runs_on_its_own(mode)} - int{runs_on_its_own(process_mode_)};
    if (delta != 0) add_own_mode_count(delta);
    process_mode_ = mode;
    propagate_process_mode();
}

void Node::add_own_mode_count(int delta) {
    for (Node* node = this; node; node = node->parent_) node->own_mode_count_ += delta;
}

void Node::update_effective_mode() {
    if (process_mode_ != ProcessMode::INHERIT) {
        effective_mode_ = process_mode_;
    } else {
        // Relies on the parent's mode being resolved already, so updates have to run from parent
        // to child.
        effective_mode_ = parent_ ? parent_->effective_mode_ : ProcessMode::PAUSABLE;
    }
}

void Node::propagate_process_mode() {
    const bool was_disabled = effective_mode_ == ProcessMode::DISABLED;
    update_effective_mode();
    const bool disabled = effective_mode_ == ProcessMode::DISABLED;
    if (tree_ && disabled != was_disabled) {
        tree_->disabled_changed(this, disabled);
        _disabled_changed(disabled);
    }
    for (const auto& child : children_) {
        // A child with a mode of its own does not depend on this node, so the walk stops there.
        if (child->process_mode_ == ProcessMode::INHERIT) child->propagate_process_mode();
    }
}

bool Node::can_process() const { return tree_ && tree_->runs_now(*this); }

void Node::set_process_priority(int priority) {
    process_priority_ = priority;
    if (tree_) tree_->process_list_.dirty = true;
}

void Node::set_physics_process_priority(int priority) {
    physics_priority_ = priority;
    if (tree_) tree_->physics_list_.dirty = true;
}

// An override should not call this version, as that would switch its own frame callback off.
void Node::_process(double) {
    // Reached only when no subclass overrides it: nothing to do each frame, for good.
    set_process(false);
    if (tree_) tree_->drop_from_list(this, false);
}

void Node::_physics_process(double) {
    set_physics_process(false);
    if (tree_) tree_->drop_from_list(this, true);
}

void Node::_input(const InputEvent&) {}

void Node::_unhandled_input(const InputEvent&) {}

void Node::propagate_enter_tree(SceneTree* tree, int depth) {
    tree_ = tree;
    depth_ = depth;
    // The parent may be new or may have changed its mode while this node was outside.
    update_effective_mode();
    for (const auto& group : groups_) tree_->add_to_group(group, this);
    tree_->node_entered(this);
    _enter_tree();
    tree_entered.emit();
    if (parent_) parent_->child_entered_tree.emit(this);
    // Goes by index because callbacks may append children. Those added in _enter_tree have already
    // entered and are skipped, and the loop does nothing more if a callback took this node out of
    // the tree.
    for (size_t i = 0; i < children_.size(); ++i) {
        if (tree_ && !children_[i]->tree_) children_[i]->propagate_enter_tree(tree, depth + 1);
    }
}

void Node::propagate_ready() {
    // Set before the children run, so a child added by one of their _ready callbacks is made ready
    // at once by add_child_node. ready_done_ keeps this loop from running its _ready a second
    // time.
    ready_notified_ = true;
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_ready();
    if (!ready_done_ && tree_) {
        ready_done_ = true;
        _ready();
        ready.emit();
    }
}

void Node::propagate_exit_tree() {
    for (size_t i = children_.size(); i-- > 0;) {
        // The bound is tested again because an exit callback may have removed siblings.
        if (i < children_.size() && children_[i]->tree_) children_[i]->propagate_exit_tree();
    }
    _exit_tree();
    tree_exiting.emit();
    if (parent_) parent_->child_exiting_tree.emit(this);
    if (tree_) tree_->node_exited(this);
    // Cleared last, so the callbacks above still see the tree. ready_done_ is left alone, which is
    // what limits _ready to once in a node's life.
    tree_ = nullptr;
    depth_ = -1;
    ready_notified_ = false;
}

void Node::propagate_after_exit() {
    for (size_t i = children_.size(); i-- > 0;) {
        if (i < children_.size()) children_[i]->propagate_after_exit();
    }
    tree_exited.emit();
}

void Node::sweep_finished_tasks() {
    std::erase_if(tasks_, [](const RunningTask& t) { return t.task.done(); });
}

void Node::run_task(Task task) {
    sweep_finished_tasks();
    if (!task.valid() || task.done()) return;
    auto state = std::make_shared<TaskState>(TaskState{true, this});
    // Listed before it first runs, so that cancel_tasks called from inside the task finds it.
    tasks_.push_back(RunningTask{std::move(task), state});
    // Start a moved-out handle reference: the vector may grow while the task runs.
    Task::Handle h = tasks_.back().task.handle();
    h.promise().state = state;
    h.resume();
}

void Node::cancel_tasks() {
    if (tasks_.empty()) return;
    for (auto& t : tasks_) t.state->alive = false;
    // A task may be cancelling itself from inside: destroy the frames at the end of the frame.
    auto doomed = std::make_shared<std::vector<RunningTask>>(std::move(tasks_));
    tasks_.clear();
    if (SceneTree::current()) {
        // The empty lambda matters for what it captures: it holds the frames until the deferred
        // call itself is destroyed.
        defer_to_frame_end([doomed] {});
    }
}

size_t Node::running_task_count() const {
    size_t n = 0;
    // Finished tasks stay listed until the next run_task sweeps them, so they are left out here.
    for (const auto& t : tasks_) n += t.task.done() ? 0 : 1;
    return n;
}

std::shared_ptr<Tween> Node::create_tween() {
    auto tween = std::make_shared<Tween>();
    tween->bind_node(this);
    SceneTree* tree = tree_ ? tree_ : SceneTree::current();
    if (tree) {
        tree->add_tween(tween);
    } else {
        // The caller still gets a bound tween, but no tree holds it.
        warning("create_tween: no running tree for '{}'", name_);
    }
    return tween;
}

}  // namespace engine

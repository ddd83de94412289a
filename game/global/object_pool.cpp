#include "game/global/object_pool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/physics/area_2d.h"
#include "engine/render/node2d.h"
#include "engine/scene/scene_registry.h"
#include "game/global/poolable.h"

namespace game {

namespace {

// What the pool switches on an instance: shown and hidden as a canvas item, overlap detection
// as an area. Every hand-out and return asks, and a cast walks the whole class hierarchy, so
// the answer is kept per dynamic type (one place per type_info address).
struct Parts {
    engine::CanvasItem* item = nullptr;
    engine::Area2D* area = nullptr;
};
Parts parts_of(engine::Node* instance) {
    struct Known {
        const std::type_info* type = nullptr;
        bool item = false;
        bool area = false;
    };
    thread_local std::array<Known, 16> known{};
    const std::type_info* type = &typeid(*instance);
    Known& k = known[(reinterpret_cast<uintptr_t>(type) >> 4) % known.size()];
    if (k.type != type) {
        k = {type, dynamic_cast<engine::CanvasItem*>(instance) != nullptr,
             dynamic_cast<engine::Area2D*>(instance) != nullptr};
    }
    // Both derive from Node alone, so a known answer is a plain conversion.
    return {k.item ? static_cast<engine::CanvasItem*>(instance) : nullptr,
            k.area ? static_cast<engine::Area2D*>(instance) : nullptr};
}

}  // namespace

void ObjectPool::setup(std::string_view scene, int initial_size) {
    _scene = scene;
    _disabled = false;
    _available.clear();
    _instances.clear();
    _available.reserve(static_cast<size_t>(std::max(initial_size, 0)));
    _instances.reserve(static_cast<size_t>(std::max(initial_size, 0)));
    for (int i = 0; i < initial_size; ++i) {
        if (engine::Node* instance = _create_instance()) _available.emplace_back(instance);
    }
}

engine::Node* ObjectPool::_create_instance() {
    std::unique_ptr<engine::Node> made = engine::SceneRegistry::instance().instantiate(_scene);
    if (!made) return nullptr;
    engine::Node* instance = add_child(std::move(made));
    _deactivate(instance);
    _instances.emplace_back(instance);
    if (auto* pooled = dynamic_cast<Poolable*>(instance)) pooled->pool_bind(this);
    return instance;
}

engine::Node* ObjectPool::acquire(engine::Node* parent) {
    engine::Node* instance = nullptr;
    while (!instance && !_available.empty()) {
        instance = _available.back().get();
        _available.pop_back();
    }
    if (!instance) instance = _create_instance();
    if (!instance) return nullptr;
    _activate(instance);
    if (parent && instance->get_parent() != parent) {
        auto* item = dynamic_cast<engine::Node2D*>(instance);
        const engine::Vec2 position = item ? item->global_position() : engine::Vec2();
        instance->reparent(parent);
        if (item) item->set_global_position(position);
    } else if (parent) {
        // Parked in place: it comes last among its siblings, as a moved one would.
        parent->move_child(instance, -1);
    }
    return instance;
}

void ObjectPool::release(engine::Node* instance) { release(instance, dynamic_cast<Poolable*>(instance)); }

void ObjectPool::release(engine::Node* instance, Poolable* pooled) {
    if (!instance || instance->is_queued_for_deletion()) return;
    if (_disabled) {
        instance->queue_free();
        return;
    }
    if (is_available(instance)) return;
    // A pooled object knows its pool; others are looked for among what the pool made.
    if (pooled ? pooled->pool() != this : !_owns(instance)) {
        engine::warning("ObjectPool {}: '{}' was not made by this pool; not taken back", name(), instance->name());
        return;
    }
    _defer(instance, Pending::RETURN, pooled);
}

void ObjectPool::_defer(engine::Node* instance, Pending op, Poolable* pooled) {
    _pending.push_back({engine::WeakRef<engine::Node>(instance), op, pooled});
    if (_flush_scheduled) return;
    _flush_scheduled = true;
    call_deferred([this] { _flush_pending(); });
}

void ObjectPool::_flush_pending() {
    // Returns queue overlap switches of their own; they run in this same pass.
    for (size_t i = 0; i < _pending.size(); ++i) {
        const PendingOp op = _pending[i];
        if (op.op == Pending::RETURN) {
            _release_deferred(op.instance, op.pooled);
            continue;
        }
        engine::Node* instance = op.instance.get();
        if (engine::Area2D* area = instance ? parts_of(instance).area : nullptr) {
            const bool enabled = op.op == Pending::OVERLAP_ON;
            area->set_monitoring_and_monitorable(enabled, enabled);
        }
    }
    _pending.clear();
    _flush_scheduled = false;
}

void ObjectPool::_release_deferred(const engine::WeakRef<engine::Node>& ref, Poolable* pooled) {
    engine::Node* instance = ref.get();
    if (_disabled || !instance || instance->is_queued_for_deletion() || is_available(instance)) return;
    if (pooled) pooled->prepare_for_pool();
    const bool in_place = pooled && pooled->parks_in_place();
    if (!in_place && instance->get_parent() != this) instance->reparent(this);
    _deactivate(instance, in_place);
    _available.push_back(ref);
}

void ObjectPool::clear() {
    _disabled = true;
    for (const auto& ref : _instances) {
        if (engine::Node* instance = ref.get()) instance->queue_free();
    }
    _available.clear();
    _instances.clear();
    _pending.clear();
}

bool ObjectPool::is_available(const engine::Node* instance) const {
    return std::any_of(_available.begin(), _available.end(), [instance](const auto& ref) { return ref.get() == instance; });
}

bool ObjectPool::_owns(const engine::Node* instance) const {
    return std::any_of(_instances.begin(), _instances.end(), [instance](const auto& ref) { return ref.get() == instance; });
}

void ObjectPool::_activate(engine::Node* instance) {
    instance->set_process_mode(engine::ProcessMode::INHERIT);
    const Parts parts = parts_of(instance);
    if (parts.item) parts.item->show();
    // Overlap detection is switched at the end of the frame, never inside a physics callback.
    if (parts.area) _defer(instance, Pending::OVERLAP_ON);
}

void ObjectPool::_deactivate(engine::Node* instance, bool in_place) {
    if (!in_place) instance->set_process_mode(engine::ProcessMode::DISABLED);
    const Parts parts = parts_of(instance);
    if (parts.item) parts.item->hide();
    if (parts.area) _defer(instance, Pending::OVERLAP_OFF);
}

}  // namespace game

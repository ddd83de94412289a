/*
 * Stores an owner's instance id as integer metadata and resolves it by comparing ids up the parent
 * chain, never by dereferencing a saved pointer.
 */
#include "game/global/object_tag.h"

#include "engine/core/node.h"

namespace game {

void ObjectTag::set(engine::Node* tagged, std::string_view tag, const engine::Node* owner) {
    if (!tagged || !owner) return;
    // The unsigned id is stored as int64_t and get() casts it back, so ids above the signed range
    // still match.
    tagged->set_meta(tag, static_cast<int64_t>(owner->instance_id()));
}

engine::Node* ObjectTag::get(const engine::Node* tagged, std::string_view tag) {
    if (!tagged) return nullptr;
    // Asked for each ancestor of a hit: read in place, not copied out.
    const engine::Variant* value = tagged->find_meta(tag);
    if (!value || !value->is(engine::Variant::Type::INT)) return nullptr;
    const auto id = static_cast<uint64_t>(value->as_int());
    for (auto* node = const_cast<engine::Node*>(tagged); node; node = node->get_parent()) {
        if (node->instance_id() == id) return node;
    }
    return nullptr;
}

}  // namespace game

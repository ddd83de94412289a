/*
 * Finds which registered class can serve a named property of a node, then lets ClassDB read or
 * write it. Both set and get go through resolve, which pairs the class info with the object
 * pointer to use with it. When nothing matches, set warns but get just returns nothing.
 */
#include "engine/render/node_properties.h"

#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

std::vector<std::function<std::pair<const ClassInfo*, void*>(Node&)>>& resolvers() {
    // Created on first use, so classes can be announced during static initialisation.
    static std::vector<std::function<std::pair<const ClassInfo*, void*>(Node&)>> list;
    return list;
}

}  // namespace

void NodeProperties::add_resolver(Resolver resolver) { resolvers().push_back(std::move(resolver)); }

std::pair<const ClassInfo*, void*> NodeProperties::resolve(Node& node, std::string_view property) {
    ClassDB& db = ClassDB::instance();
    if (const ClassInfo* own = db.find(std::type_index(typeid(node)))) {
        // dynamic_cast to void* gives the address of the most derived object, the type typeid
        // named.
        void* object = dynamic_cast<void*>(&node);
        if (own->find(property, object)) return {own, dynamic_cast<void*>(&node)};
    }
    // The most derived announced class first.
    auto& list = resolvers();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const auto found = (*it)(node);
        void* probe = found.second;
        // A class lacking the property is passed over, so the search can still reach an earlier
        // announced base.
        if (found.first && probe && found.first->find(property, probe)) return found;
    }
    return {nullptr, nullptr};
}

bool NodeProperties::set(Node& node, std::string_view property, const Variant& value) {
    auto [info, object] = resolve(node, property);
    if (!info) {
        warning("node '{}' has no property '{}'", node.name(), property);
        return false;
    }
    return ClassDB::instance().set(*info, object, property, value);
}

std::optional<Variant> NodeProperties::get(Node& node, std::string_view property) {
    auto [info, object] = resolve(node, property);
    if (!info) return std::nullopt;
    return ClassDB::instance().get(*info, object, property);
}

}  // namespace engine

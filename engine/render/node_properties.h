#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/class_db.h"
#include "engine/core/node.h"

namespace engine {

// Reads and writes exported properties of nodes by name (what animation tracks use). A node
// whose own class is registered in ClassDB is served by it; a node of an unregistered class
// (a game class deriving from Sprite2D, say) is served by the nearest registered engine class
// it derives from that was announced here with add_class.
class NodeProperties {
public:
    // Announces a registered node class; announce base classes before derived ones.
    template <class T>
    static void add_class() {
        add_resolver([](Node& node) -> std::pair<const ClassInfo*, void*> {
            T* typed = dynamic_cast<T*>(&node);
            if (!typed) return {nullptr, nullptr};
            return {ClassDB::instance().find(std::type_index(typeid(T))), typed};
        });
    }

    // False, with a warning, when the node has no such property or the value does not fit.
    static bool set(Node& node, std::string_view property, const Variant& value);
    static std::optional<Variant> get(Node& node, std::string_view property);

private:
    using Resolver = std::function<std::pair<const ClassInfo*, void*>(Node&)>;
    static void add_resolver(Resolver resolver);
    static std::pair<const ClassInfo*, void*> resolve(Node& node, std::string_view property);
};

}  // namespace engine

#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/class_db.h"
#include "engine/core/node.h"

// Settings of the picture-and-text scenes by the names the text-fit screen reads: per scene
// `scene_N_control` (its container) and `scene_N_text` (its label) as node paths from the
// scene's root, and lists of text keys whose names contain "replicas".
namespace game::cut_scene_links {

// The path of `node` from `root` ("Scene1/Text"); empty when it is not below `root`.
inline std::string path_from(const engine::Node& root, const engine::Node* node) {
    std::string path;
    for (; node && node != &root; node = node->get_parent()) path = path.empty() ? node->name() : node->name() + "/" + path;
    return node ? path : std::string();
}

// Exports entry `index` of a node array of T as the node path setting `name`.
template <class T, class N, size_t K>
void link(engine::ClassBuilder<T>& builder, const std::string& name, std::array<N*, K> T::*nodes, size_t index) {
    builder.template property<std::string>(
        name, [nodes, index](const T& o) { return path_from(o, (o.*nodes)[index]); },
        [nodes, index](T& o, const std::string& path) { (o.*nodes)[index] = o.template get_node_or_null<N>(path); });
}

// Exports `scene_1_control`, `scene_1_text` ... for every scene of the two arrays.
template <class T, class C, class L, size_t K>
void link_scenes(engine::ClassBuilder<T>& builder, std::array<C*, K> T::*controls, std::array<L*, K> T::*texts) {
    for (size_t i = 0; i < K; ++i) {
        const std::string prefix = "scene_" + std::to_string(i + 1);
        link(builder, prefix + "_control", controls, i);
        link(builder, prefix + "_text", texts, i);
    }
}

}  // namespace game::cut_scene_links

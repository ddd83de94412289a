#pragma once

#include <string_view>

namespace engine {
class Node;
}

namespace game {

// Object tags whose value is an object ("player_root", "enemy_root", ...). Node metadata
// holds plain values, so the tag stores the owner's instance id, and the owner is the tagged
// node itself or one of its ancestors (a hurt box tagged with its enemy or hero). Resolving
// walks up from the tagged node, so a freed or moved owner is never returned.
class ObjectTag {
public:
    ObjectTag() = delete;

    // Tags `tagged` with `owner` (`tagged` or an ancestor of it).
    static void set(engine::Node* tagged, std::string_view tag, const engine::Node* owner);
    // The owner named by the tag on `tagged`, or null when there is no such tag or owner.
    static engine::Node* get(const engine::Node* tagged, std::string_view tag);
    template <class T>
    static T* get_as(const engine::Node* tagged, std::string_view tag) {
        return dynamic_cast<T*>(get(tagged, tag));
    }
};

}  // namespace game

#pragma once

#include <functional>
#include <memory>

namespace engine {

class Node;

// Shared by a node and everything that refers to it weakly (signal connections, weak
// references, tasks). The node clears `node` when it is destroyed.
struct NodeLife {
    Node* node = nullptr;
};

using NodeLifeToken = std::shared_ptr<NodeLife>;

// The token of a live node (defined in node.cpp so that this header stays light).
NodeLifeToken life_token_of(Node* node);

// Queues a call for the end of the current frame on the running tree (defined in scene_tree.cpp).
void defer_to_frame_end(std::function<void()> call);

}  // namespace engine

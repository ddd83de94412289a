/*
 * Emits the visibility signal only on a real change, after the new value is stored.
 */
#include "engine/render/canvas_layer.h"

namespace engine {

CanvasLayer::CanvasLayer(std::string name) : Node(std::move(name)) {}

void CanvasLayer::set_visible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    visibility_changed.emit();
}

}  // namespace engine

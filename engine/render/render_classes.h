#pragma once

namespace engine {

// Registers the exported properties of the render nodes with ClassDB and NodeProperties
// (CanvasItem: visible, modulate, self_modulate, z_index; Node2D: position, rotation, scale;
// sprites: centered, offset, flip_h, flip_v, flash, flash_color; Sprite2D: frame;
// AnimatedSprite2D: animation, frame, speed_scale; Polygon2D: color, offset; CanvasLayer:
// layer; Camera2D: offset). Called by register_engine_classes().
void register_render_classes();

}  // namespace engine

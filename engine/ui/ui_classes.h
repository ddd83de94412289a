#pragma once

namespace engine {

// Registers the exported properties of the user-interface nodes with ClassDB and
// NodeProperties (Control: position, size; Label and RichTextLabel: text, visible_ratio,
// visible_characters, font_color; ColorRect: color). Called by register_engine_classes(),
// after register_render_classes().
void register_ui_classes();

}  // namespace engine

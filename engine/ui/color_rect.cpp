/*
 * Fills the control's whole rectangle, from its local origin, with the stored colour.
 */
#include "engine/ui/color_rect.h"

#include "engine/render/draw_context.h"

namespace engine {

ColorRect::ColorRect(std::string name) : Control(std::move(name)) {}

void ColorRect::_draw(DrawContext& context) { context.draw_rect({Vec2(), size()}, color_); }

}  // namespace engine

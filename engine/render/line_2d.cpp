/*
 * Joins neighbouring points; counting from 1 avoids size() - 1 wrapping around when empty.
 */
#include "engine/render/line_2d.h"

#include "engine/render/draw_context.h"

namespace engine {

void Line2D::_draw(DrawContext& context) {
    for (size_t i = 1; i < points_.size(); ++i) context.draw_line(points_[i - 1], points_[i], color_);
}

}  // namespace engine

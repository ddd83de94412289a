/*
 * Keeps a value clamped between 0 and a maximum and, when drawn, turns their ratio into a fill
 * width in whole pixels.
 */
#include "engine/ui/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_context.h"

namespace engine {

ProgressBar::ProgressBar(std::string name) : Control(std::move(name)) {}

void ProgressBar::set_value(double value) {
    if (!std::isfinite(value)) return;
    // The inner max keeps the upper bound from dropping below 0, since std::clamp needs ordered
    // bounds: a maximum of -5 leaves the value at 0.
    value_ = std::clamp(value, 0.0, std::max(max_value_, 0.0));
}

void ProgressBar::set_max_value(double max_value) {
    if (!std::isfinite(max_value)) return;
    max_value_ = max_value;
    // Clamps the stored value again; what a lower maximum cuts off does not come back when the
    // maximum rises.
    set_value(value_);
}

double ProgressBar::ratio() const { return max_value_ > 0 ? value_ / max_value_ : 0.0; }

int ProgressBar::fill_width() const { return static_cast<int>(std::floor(size().x * ratio())); }

void ProgressBar::_draw(DrawContext& context) {
    const Vec2 extent = size();
    context.draw_rect({Vec2(), extent}, background_color);
    const int width = fill_width();
    if (width <= 0) return;
    context.draw_rect({Vec2(), {real_t(width), extent.y}}, fill_color);
    context.draw_rect({Vec2(), {real_t(width), 1}}, highlight_color);
}

}  // namespace engine

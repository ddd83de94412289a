#pragma once

#include "engine/math/color.h"
#include "engine/ui/control.h"

namespace engine {

// A control filled with one colour (fades, backgrounds, letterbox bars).
class ColorRect : public Control {
public:
    explicit ColorRect(std::string name = "ColorRect");

    Color color() const { return color_; }
    void set_color(Color color) { color_ = color; }

protected:
    void _draw(DrawContext& context) override;

private:
    Color color_ = Color::WHITE;
};

}  // namespace engine

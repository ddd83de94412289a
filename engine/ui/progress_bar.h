#pragma once

#include "engine/math/color.h"
#include "engine/ui/control.h"

namespace engine {

// A horizontal bar that fills from the left in proportion to `value` between 0 and
// `max_value`: a background colour over the whole rectangle, then the fill, whose width is
// rounded down to whole pixels, with a one-pixel lighter line along its top.
class ProgressBar : public Control {
public:
    explicit ProgressBar(std::string name = "ProgressBar");

    double value() const { return value_; }
    // Kept within 0 and the maximum.
    void set_value(double value);
    double max_value() const { return max_value_; }
    // A maximum of 0 or less shows an empty bar; the value is kept within the new maximum.
    void set_max_value(double max_value);
    // The share that is filled, 0..1.
    double ratio() const;
    // Width of the fill in whole pixels.
    int fill_width() const;

    Color background_color = Color(0, 0, 0, 1);
    Color fill_color = Color::WHITE;
    Color highlight_color = Color::WHITE;

protected:
    void _draw(DrawContext& context) override;

private:
    double value_ = 0.0;
    double max_value_ = 100.0;
};

}  // namespace engine

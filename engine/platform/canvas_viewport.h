#pragma once

#include "engine/math/vec2.h"
#include "engine/math/vec2i.h"
#include "engine/render/image.h"

namespace engine {

// Where a canvas of `canvas` pixels lands in a drawable area of `drawable` pixels, centred:
// scaled by the largest whole factor that fits (`integer`), or as large as fits with its
// aspect ratio kept. A drawable smaller than the canvas always gets the aspect fit.
Rect2i canvas_viewport(Vec2i drawable, Vec2i canvas, bool integer);

// The widened logical screen for a drawable area: the canvas's height, and as wide as the
// drawable's aspect ratio makes it (whole pixels, rounded down), never narrower than the canvas
// (a narrower drawable letterboxes it).
Vec2i widened_canvas_size(Vec2i drawable, Vec2i canvas);

// The largest whole factor, from 1 to `max_scale`, by which `picture` fits inside `area`
// (both in pixels); 1 when not even that fits.
int largest_integer_scale(Vec2i area, Vec2i picture, int max_scale);

// A point of the drawable area (pixels) in canvas pixels, for that viewport.
Vec2 drawable_to_canvas(Vec2 point, Rect2i viewport, Vec2i canvas);

}  // namespace engine

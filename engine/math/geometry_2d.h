#pragma once

#include <vector>

#include "engine/math/vec2.h"

namespace engine {

// Plane geometry on simple polygons given as outlines (either winding, no repeated closing
// point).

// Twice the enclosed area, positive for one winding and negative for the other.
real_t polygon_signed_area2(const std::vector<Vec2>& outline);

// The convex hull of any points, wound positively, without points on its straight runs; one
// point for a single (or repeated) point.
std::vector<Vec2> convex_hull(std::vector<Vec2> points);

// True when every turn of the outline bends the same way (straight runs allowed).
bool is_polygon_convex(const std::vector<Vec2>& outline);

// Cuts a simple polygon into convex pieces of at most `max_points` corners each, by ear
// clipping into triangles and then merging neighbours while the union stays convex, so a
// shape with a few notches gives a few pieces. Repeated and straight-run points are dropped;
// each piece winds like the outline. A self-crossing outline is cut as far as ear clipping
// gets and the rest is left out; fewer than three usable points give nothing.
std::vector<std::vector<Vec2>> decompose_polygon_in_convex(const std::vector<Vec2>& outline, int max_points = 16);

}  // namespace engine

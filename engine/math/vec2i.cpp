/*
 * Converts a real vector by casting: (-0.5, 1.9) gives (0, 1).
 */
#include "engine/math/vec2i.h"

#include "engine/math/vec2.h"

namespace engine {

Vec2i::Vec2i(const Vec2& v) : x(static_cast<int32_t>(v.x)), y(static_cast<int32_t>(v.y)) {}

}  // namespace engine

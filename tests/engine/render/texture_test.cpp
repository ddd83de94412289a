// Texture regions come from sheet descriptions (outside data): any numbers are kept inside the
// picture without overflowing.
#include <climits>
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

TEST(Texture, RegionsNearTheIntLimitsAreClampedIntoThePicture) {
    const auto image = std::make_shared<const Image>(16, 8);
    struct Case {
        Rect2i region;
        Rect2i expected;
    };
    const Case cases[] = {
        {{INT_MAX, 0, 4, 4}, {16, 0, 0, 4}},
        {{0, INT_MAX, 4, INT_MAX}, {0, 8, 4, 0}},
        {{2, 2, INT_MAX, INT_MAX}, {2, 2, 14, 6}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 0, 0}},
        {{4, 1, 8, 4}, {4, 1, 8, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.region.x << "," << c.region.y << " " << c.region.w << "x" << c.region.h);
        const Texture texture(image, c.region);
        EXPECT_EQ(texture.region(), c.expected);
        // A part of a part: the same arithmetic within the region.
        EXPECT_EQ(Texture(image, {1, 1, 8, 4}).sub_texture(c.region).region().w <= 8, true);
    }
}

}  // namespace
}  // namespace engine

/*
 * Exercises the small math types: scalar helpers, vectors, rectangles, 2D transforms, colours and
 * the random number generator. The tests are independent of each other and concentrate on edges,
 * such as equal bounds, zero vectors, touching rectangles and malformed text. Exact comparison is
 * used where the results should be exact, and a tolerance where rotation or normalising brings
 * rounding.
 */
#include <gtest/gtest.h>

#include "engine/math/color.h"
#include "engine/math/math_funcs.h"
#include "engine/math/random_number_generator.h"
#include "engine/math/rect2.h"
#include "engine/math/transform2d.h"
#include "engine/math/vec2.h"

namespace engine {
namespace {

TEST(MathFuncs, MoveTowardNeverOvershoots) {
    struct Case {
        double from, to, delta, expected;
    } cases[] = {
        {0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 4, 6}, {5, 5, 1, 5}, {-2, -10, 100, -10},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(move_toward(c.from, c.to, c.delta), c.expected) << c.from << "->" << c.to;
    }
    // The distance is 5, so a step of 2.5 goes half way along the line; a step of 10 stops at the
    // target.
    EXPECT_EQ(Vec2(0, 0).move_toward({3, 4}, 2.5f), Vec2(1.5f, 2.0f));
    EXPECT_EQ(Vec2(0, 0).move_toward({3, 4}, 10), Vec2(3, 4));
}

TEST(MathFuncs, WrapsAndModulosKeepTheDivisorsSign) {
    // The built-in % would give -1 here, which is no use as an array index.
    EXPECT_EQ(posmod(-1, 5), 4);
    EXPECT_EQ(posmod(7, 5), 2);
    EXPECT_DOUBLE_EQ(fposmod(-0.5, 2.0), 1.5);
    EXPECT_DOUBLE_EQ(wrapf(370, 0, 360), 10);
    // The upper bound is exclusive: 0 to 3 covers 0, 1 and 2, so -1 wraps to 2.
    EXPECT_EQ(wrapi(-1, 0, 3), 2);
    EXPECT_DOUBLE_EQ(inverse_lerp(10.0, 20.0, 15.0), 0.5);
    // An empty range has no meaningful fraction; the result is 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(inverse_lerp(3.0, 3.0, 5.0), 0.0);
    // The short way across zero, +20 degrees, rather than -340.
    EXPECT_NEAR(angle_difference(deg_to_rad(350), deg_to_rad(10)), deg_to_rad(20), 1e-12);
    EXPECT_DOUBLE_EQ(snapped(7.4, 2.0), 8.0);
}

TEST(Vec2Test, NormalizeSlideAndReflect) {
    // A zero vector has no direction and stays zero, with no division by its length.
    EXPECT_EQ(Vec2().normalized(), Vec2());
    EXPECT_TRUE(Vec2(3, 4).normalized().is_equal_approx({0.6f, 0.8f}));
    // Sliding along a floor keeps the horizontal part; bouncing flips the vertical one.
    EXPECT_EQ(Vec2(5, 3).slide(Vec2::UP), Vec2(5, 0));
    EXPECT_EQ(Vec2(5, 3).bounce(Vec2::UP), Vec2(5, -3));
    EXPECT_EQ(Vec2(10, 0).limit_length(4), Vec2(4, 0));
    EXPECT_TRUE(Vec2(1, 0).rotated(float(PI / 2)).is_equal_approx({0, 1}));
}

TEST(Rect2Test, EdgesIntersectionAndMerge) {
    Rect2 r{0, 0, 10, 10};
    EXPECT_TRUE(r.has_point({0, 0}));
    // The left and top edges belong to the rectangle, the right and bottom ones do not. Rectangles
    // that only touch therefore do not intersect unless the last argument asks for borders to
    // count.
    EXPECT_FALSE(r.has_point({10, 5}));
    EXPECT_FALSE(r.intersects({10, 0, 5, 5}));
    EXPECT_TRUE(r.intersects({10, 0, 5, 5}, true));
    EXPECT_EQ(r.intersection({5, 5, 10, 10}), Rect2(5, 5, 5, 5));
    EXPECT_EQ(r.intersection({20, 20, 1, 1}), Rect2());
    // The union spans x from 0 to 21 and y from -5 to 10, hence a size of 21 by 15.
    EXPECT_EQ(r.merge({20, -5, 1, 1}), Rect2(0, -5, 21, 15));
    // A negative size moves the corner: 10 - 4 = 6 and 10 - 6 = 4.
    EXPECT_EQ(Rect2(10, 10, -4, -6).abs(), Rect2(6, 4, 4, 6));
}

TEST(Transform2DTest, ComposeAndInvert) {
    Transform2D parent = Transform2D::from_parts(float(PI / 2), {2, 2}, {100, 50});
    Transform2D child = Transform2D::translation({10, 0});
    // The child applies first: its origin (10, 0) is scaled to (20, 0), turned a quarter to (0,
    // 20), then moved by (100, 50) to (100, 70). Swapping the factors would give another point.
    Vec2 p = (parent * child).xform({0, 0});
    EXPECT_TRUE(p.is_equal_approx({100, 70}));
    EXPECT_TRUE(parent.xform_inv(parent.xform({3, -7})).is_equal_approx({3, -7}));
    EXPECT_NEAR(parent.rotation(), PI / 2, 1e-6);
    EXPECT_TRUE(parent.scale().is_equal_approx({2, 2}));
}

TEST(ColorTest, ParsesHtmlForms) {
    struct Case {
        const char* text;
        uint32_t rgba;
    } cases[] = {
        {"#ff0000", 0xff0000ffu}, {"00ff0080", 0x00ff0080u}, {"#fff", 0xffffffffu},
        {"#1234", 0x11223344u},   {"white", 0xffffffffu},
    };
    for (const auto& c : cases) {
        auto color = Color::parse(c.text);
        ASSERT_TRUE(color) << c.text;
        EXPECT_EQ(color->to_rgba32(), c.rgba) << c.text;
    }
    for (const char* bad : {"", "#12", "#ggg", "#12345", "nocolor"}) {
        EXPECT_FALSE(Color::parse(bad)) << bad;
    }
    EXPECT_EQ(Color::from_rgba8(255, 128, 0).to_html(false), "ff8000");
}

TEST(RandomNumberGeneratorTest, SameSeedSameSequenceAndRangesHold) {
    RandomNumberGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        // Kept in a variable because each draw advances the generator; a second call for the
        // comparison with c would put a out of step.
        uint32_t va = a.randi();
        EXPECT_EQ(va, b.randi());
        differs |= va != c.randi();
    }
    EXPECT_TRUE(differs);
    RandomNumberGenerator r(7);
    bool saw_low = false, saw_high = false;
    for (int i = 0; i < 2000; ++i) {
        // The bounds are given in reverse on purpose: either order is accepted and both ends can
        // come up, which the two flags confirm.
        int64_t v = r.randi_range(3, -2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        saw_low |= v == -2;
        saw_high |= v == 3;
        double f = r.randf();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
    }
    EXPECT_TRUE(saw_low && saw_high);
    // Restoring the state replays the sequence.
    uint64_t state = r.get_state();
    uint32_t next = r.randi();
    r.set_state(state);
    EXPECT_EQ(r.randi(), next);
}

}  // namespace
}  // namespace engine

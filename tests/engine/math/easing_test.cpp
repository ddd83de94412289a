/*
 * Compares the easing curves with a table of reference values and checks how interpolate() applies
 * them to a start, a change and a duration. The table holds one row for each pairing of twelve
 * transitions with four eases, and ease_value() is sampled at five points per row. The remaining
 * checks cover scaling, a time past the end and a zero duration.
 */
#include <gtest/gtest.h>

#include "engine/math/easing.h"

namespace engine {
namespace {

using T = TransitionType;
using E = EaseType;

// The eases of a row's transition are related, which helps when checking an entry by hand. IN_OUT
// runs IN at half size and then OUT; OUT_IN does the reverse. For QUAD, IN_OUT at 0.25 is IN(0.5)
// / 2 = 0.125, and OUT_IN at 0.25 is OUT(0.5) / 2 = 0.375.
struct CurveCase {
    TransitionType trans;
    EaseType ease;
    // Values may leave 0..1, as BACK, ELASTIC and SPRING do, and EXPO does not meet both ends
    // exactly: its IN form subtracts 0.001, giving 2^-7.5 - 0.001 = 0.004524 at t = 0.25 and 0.999
    // at t = 1.
    double at[5];  // values at t = 0, 0.25, 0.5, 0.75, 1
};

// Reference values from the classic (t, b, c, d) form of each equation, evaluated with d = 2
// so that the normalisation by duration is exercised too.
constexpr CurveCase CURVE_CASES[] = {
    {T::LINEAR, E::IN, {0, 0.25, 0.5, 0.75, 1}},
    {T::LINEAR, E::OUT, {0, 0.25, 0.5, 0.75, 1}},
    {T::LINEAR, E::IN_OUT, {0, 0.25, 0.5, 0.75, 1}},
    {T::LINEAR, E::OUT_IN, {0, 0.25, 0.5, 0.75, 1}},
    {T::SINE, E::IN, {0, 0.0761204674887, 0.292893218813, 0.617316567635, 1}},
    {T::SINE, E::OUT, {0, 0.382683432365, 0.707106781187, 0.923879532511, 1}},
    {T::SINE, E::IN_OUT, {0, 0.146446609407, 0.5, 0.853553390593, 1}},
    {T::SINE, E::OUT_IN, {0, 0.353553390593, 0.5, 0.646446609407, 1}},
    {T::QUINT, E::IN, {0, 0.0009765625, 0.03125, 0.2373046875, 1}},
    {T::QUINT, E::OUT, {0, 0.7626953125, 0.96875, 0.9990234375, 1}},
    {T::QUINT, E::IN_OUT, {0, 0.015625, 0.5, 0.984375, 1}},
    {T::QUINT, E::OUT_IN, {0, 0.484375, 0.5, 0.515625, 1}},
    {T::QUART, E::IN, {0, 0.00390625, 0.0625, 0.31640625, 1}},
    {T::QUART, E::OUT, {0, 0.68359375, 0.9375, 0.99609375, 1}},
    {T::QUART, E::IN_OUT, {0, 0.03125, 0.5, 0.96875, 1}},
    {T::QUART, E::OUT_IN, {0, 0.46875, 0.5, 0.53125, 1}},
    {T::QUAD, E::IN, {0, 0.0625, 0.25, 0.5625, 1}},
    {T::QUAD, E::OUT, {0, 0.4375, 0.75, 0.9375, 1}},
    {T::QUAD, E::IN_OUT, {0, 0.125, 0.5, 0.875, 1}},
    {T::QUAD, E::OUT_IN, {0, 0.375, 0.5, 0.625, 1}},
    {T::EXPO, E::IN, {0, 0.00452427172802, 0.03025, 0.175776695297, 0.999}},
    {T::EXPO, E::OUT, {0, 0.824046528008, 0.96971875, 0.995470204, 1}},
    {T::EXPO, E::IN_OUT, {0, 0.015125, 0.50025, 0.9848671875, 1}},
    {T::EXPO, E::OUT_IN, {0, 0.484859375, 0.5, 0.515125, 0.9995}},
    {T::ELASTIC, E::IN, {0, -0.00552427172802, -0.015625, 0.0883883476483, 1}},
    {T::ELASTIC, E::OUT, {0, 0.911611652352, 1.015625, 1.00552427173, 1}},
    {T::ELASTIC, E::IN_OUT, {0, 0.0119694444237, 0.5, 0.988030555576, 1}},
    {T::ELASTIC, E::OUT_IN, {0, 0.5078125, 0.5, 0.4921875, 1}},
    {T::CUBIC, E::IN, {0, 0.015625, 0.125, 0.421875, 1}},
    {T::CUBIC, E::OUT, {0, 0.578125, 0.875, 0.984375, 1}},
    {T::CUBIC, E::IN_OUT, {0, 0.0625, 0.5, 0.9375, 1}},
    {T::CUBIC, E::OUT_IN, {0, 0.4375, 0.5, 0.5625, 1}},
    {T::CIRC, E::IN, {0, 0.0317541634481, 0.133974596216, 0.338562172234, 1}},
    {T::CIRC, E::OUT, {0, 0.661437827766, 0.866025403784, 0.968245836552, 1}},
    {T::CIRC, E::IN_OUT, {0, 0.0669872981078, 0.5, 0.933012701892, 1}},
    {T::CIRC, E::OUT_IN, {0, 0.433012701892, 0.5, 0.566987298108, 1}},
    {T::BOUNCE, E::IN, {0, 0.02734375, 0.234375, 0.52734375, 1}},
    {T::BOUNCE, E::OUT, {0, 0.47265625, 0.765625, 0.97265625, 1}},
    {T::BOUNCE, E::IN_OUT, {0, 0.1171875, 0.5, 0.8828125, 1}},
    {T::BOUNCE, E::OUT_IN, {0, 0.3828125, 0.5, 0.6171875, 1}},
    {T::BACK, E::IN, {0, -0.0641365625, -0.0876975, 0.1825903125, 1}},
    {T::BACK, E::OUT, {2.22044604925e-16, 0.8174096875, 1.0876975, 1.0641365625, 1}},
    {T::BACK, E::IN_OUT, {0, -0.09968184375, 0.5, 1.09968184375, 1}},
    {T::BACK, E::OUT_IN, {1.11022302463e-16, 0.54384875, 0.5, 0.45615125, 1}},
    {T::SPRING, E::IN, {0, 0.0136548585488, -0.0510158018655, 0.336663290984, 1}},
    {T::SPRING, E::OUT, {0, 0.663336709016, 1.05101580187, 0.986345141451, 1}},
    {T::SPRING, E::IN_OUT, {0, -0.0255079009328, 0.5, 1.02550790093, 1}},
    {T::SPRING, E::OUT_IN, {0, 0.525507900933, 0.5, 0.474492099067, 1}},
};

TEST(Easing, EveryCurveAndEaseMatchesReferenceValues) {
    // Must stay in step with CurveCase::at, since the same index picks the time and the expected
    // value.
    const double ts[] = {0, 0.25, 0.5, 0.75, 1};
    for (const auto& c : CURVE_CASES) {
        for (int i = 0; i < 5; ++i) {
            // The table is written to about twelve digits and BACK leaves a rounding remnant near
            // 2e-16 at t = 0, so exact comparison would fail.
            EXPECT_NEAR(ease_value(c.trans, c.ease, ts[i]), c.at[i], 1e-9)
                << "trans " << int(c.trans) << " ease " << int(c.ease) << " t " << ts[i];
        }
    }
}

TEST(Easing, InterpolateScalesByDurationAndClamps) {
    // The arguments after the ease are time, start, change and duration. The fifth is a change and
    // not an end value: a quarter of the way gives 10 + 20 * 0.25 = 15, where an end of 20 would
    // give 12.5.
    EXPECT_DOUBLE_EQ(interpolate(T::LINEAR, E::IN, 1.0, 10.0, 20.0, 4.0), 15.0);
    // Time is divided by the duration before the curve is applied: (2 / 4)^2 * 8 = 2.
    EXPECT_DOUBLE_EQ(interpolate(T::QUAD, E::IN, 2.0, 0.0, 8.0, 4.0), 2.0);
    // Time 9 of 4 is held at the end; unclamped, the line would run on to 18.
    EXPECT_DOUBLE_EQ(interpolate(T::LINEAR, E::IN, 9.0, 0.0, 8.0, 4.0), 8.0);
    // A zero duration jumps to the end instead of dividing by zero.
    EXPECT_DOUBLE_EQ(interpolate(T::SINE, E::OUT, 0.0, 3.0, 2.0, 0.0), 5.0);
}

}  // namespace
}  // namespace engine

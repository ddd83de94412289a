/*
 * Checks an image against a stored PNG, or rewrites that PNG when the update variable is set.
 * Equality is tried first; only a mismatch saves the image made and works out a message, either
 * the two sizes or the count of differing pixels with the first one's colours. Problems come back
 * as an AssertionResult for the caller's EXPECT or ASSERT to report.
 */
#include "tests/golden/golden_check.h"

#include <cstdlib>
#include <filesystem>

namespace golden {

::testing::AssertionResult matches(const engine::Image& image, const std::string& name) {
    const std::string golden_path = std::string(MEKKANAUT_SOURCE_DIR) + "/tests/golden/" + name + ".png";
    const char* update = std::getenv("MEKKANAUT_UPDATE_GOLDEN");
    // Handled before the existence check, so a picture with no golden file yet can be created.
    // Values other than exactly "1" compare as usual.
    if (update && std::string(update) == "1") {
        if (!image.save_png(golden_path)) return ::testing::AssertionFailure() << "cannot write " << golden_path;
        return ::testing::AssertionSuccess() << "wrote " << golden_path;
    }
    if (!std::filesystem::exists(golden_path)) {
        return ::testing::AssertionFailure() << "no golden picture " << golden_path
                                             << "; make it on purpose with tests/golden/regenerate.sh";
    }
    auto expected = engine::Image::load_png(golden_path);
    if (!expected) return ::testing::AssertionFailure() << "cannot read " << golden_path;
    if (*expected == image) return ::testing::AssertionSuccess();

    const std::string out_dir = std::string(MEKKANAUT_BINARY_DIR) + "/golden_actual";
    std::filesystem::create_directories(out_dir);
    const std::string actual_path = out_dir + "/" + name + ".png";
    image.save_png(actual_path);
    auto failure = ::testing::AssertionFailure();
    // Sizes come first because the loop below reads both images at the same coordinates.
    if (expected->width() != image.width() || expected->height() != image.height()) {
        return failure << name << ": size " << image.width() << "x" << image.height() << ", golden "
                       << expected->width() << "x" << expected->height() << " (picture made: " << actual_path << ")";
    }
    int differing = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.get_pixel(x, y) == expected->get_pixel(x, y)) continue;
            // The post-increment lets only the first difference, in row order, set the position.
            if (differing++ == 0) first_x = x, first_y = y;
        }
    }
    const engine::Rgba8 a = image.get_pixel(first_x, first_y);
    const engine::Rgba8 e = expected->get_pixel(first_x, first_y);
    return failure << name << ": " << differing << " pixels differ, first at (" << first_x << ", " << first_y
                   << "): got " << int(a.r) << "," << int(a.g) << "," << int(a.b) << "," << int(a.a) << " expected "
                   << int(e.r) << "," << int(e.g) << "," << int(e.b) << "," << int(e.a)
                   << " (picture made: " << actual_path << ")";
}

}  // namespace golden

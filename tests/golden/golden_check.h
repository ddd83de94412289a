#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/render/image.h"

namespace golden {

// Compares `image` pixel for pixel with tests/golden/<name>.png. With the environment variable
// MEKKANAUT_UPDATE_GOLDEN=1 (tests/golden/regenerate.sh sets it) the golden file is written
// instead. On a mismatch the picture made is written to <build>/golden_actual/<name>.png.
::testing::AssertionResult matches(const engine::Image& image, const std::string& name);

}  // namespace golden

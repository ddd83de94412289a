#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// One colour of a sheet's palette, 8 bits per channel.
struct PixColor {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// A named picture: rows of palette keys turned into colours.
struct PixFrame {
    std::string name;
    int width = 0;
    int height = 0;
    // width * height colours, row by row.
    std::vector<PixColor> pixels;
};

// One frame of an animation with its relative duration (1 = one tick at the animation's fps).
struct PixAnimationFrame {
    std::string frame;
    double duration = 1.0;
};

struct PixAnimation {
    std::string name;
    double fps = 5.0;
    bool loop = true;
    std::vector<PixAnimationFrame> frames;
};

// A parsed .pix file (the format is described in docs/SPRITES.md).
struct PixSheet {
    std::vector<PixFrame> frames;
    std::vector<PixAnimation> animations;

    // Parses the text of a .pix file; on failure returns nothing and sets `error` to
    // "<source>:<line>: <what>".
    static std::optional<PixSheet> parse(const std::string& text, const std::string& source,
                                         std::string& error);
    const PixFrame* find_frame(const std::string& name) const;
};

}  // namespace tools

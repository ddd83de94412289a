#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The whole content of a binary regular file of at most `max_bytes`, or nothing (with a warning
// naming `what` and the file) when it cannot be read or is larger.
std::optional<std::vector<uint8_t>> read_file_bytes(const std::string& path, size_t max_bytes, std::string_view what);

// One pixel, 8 bits per channel, not premultiplied; bytes are in R, G, B, A order in memory,
// as PNG files and GL_RGBA/GL_UNSIGNED_BYTE uploads expect.
struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

// An integer rectangle in pixels: top-left corner and size.
struct Rect2i {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const Rect2i&) const = default;
    constexpr bool has_area() const { return w > 0 && h > 0; }
};

// A CPU picture of RGBA pixels, row by row from the top.
class Image {
public:
    Image() = default;
    // A picture of `width` x `height` pixels filled with `fill`.
    Image(int width, int height, Rgba8 fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    Rgba8* data() { return pixels_.data(); }
    const Rgba8* data() const { return pixels_.data(); }
    Rgba8* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const Rgba8* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    // The pixel at (x, y); coordinates outside give transparent black.
    Rgba8 get_pixel(int x, int y) const;
    // Ignored outside the picture.
    void set_pixel(int x, int y, Rgba8 color);
    void fill(Rgba8 color);

    // Picture files larger than this are not read (bytes), and pictures wider or higher than
    // MAX_SIDE are not decoded (4096 x 4096 RGBA is 64 MiB); the game's atlases are a few hundred
    // pixels a side.
    static constexpr size_t MAX_FILE_BYTES = 16u << 20;
    static constexpr int MAX_SIDE = 4096;
    // Decodes a PNG (or another format stb_image reads) into RGBA; nothing, with a warning,
    // when the file is missing, too large or not a picture.
    static std::optional<Image> load_png(const std::string& path);
    // Decodes a picture held in memory.
    static std::optional<Image> decode(const uint8_t* bytes, size_t size, const std::string& what);
    // Writes a PNG file through a uniquely named temporary file beside it (a failed write leaves
    // no half file); refuses, with a warning, a path naming anything but a regular file.
    bool save_png(const std::string& path) const;

    bool operator==(const Image& other) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba8> pixels_;
};

}  // namespace engine

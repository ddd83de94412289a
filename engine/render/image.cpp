/*
 * Loads, holds and saves RGBA pictures. Loading reads the whole file, checks the byte count and
 * the picture's dimensions before the full decode, then copies the result into the Image's own
 * pixels. Saving encodes the PNG in memory first and hands it to an atomic write last, so an
 * encoding failure leaves the target untouched. Failures give a warning and an empty or false
 * result.
 */
#include "engine/render/image.h"

#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/core/log.h"
#include "engine/io/durable_file.h"

namespace engine {

std::optional<std::vector<uint8_t>> read_file_bytes(const std::string& path, size_t max_bytes, std::string_view what) {
    const auto text = DurableFile::read_definition(path, max_bytes, what);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

// Negative sizes become 0. The pixel count uses the clamped members, which are declared and so
// initialised before pixels_, and is widened to size_t before multiplying.
Image::Image(int width, int height, Rgba8 fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

Rgba8 Image::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Image::set_pixel(int x, int y, Rgba8 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = color;
}

void Image::fill(Rgba8 color) { std::fill(pixels_.begin(), pixels_.end(), color); }

std::optional<Image> Image::decode(const uint8_t* bytes, size_t size, const std::string& what) {
    int w = 0, h = 0, channels = 0;
    // Checked before the casts to int below, which a larger size could overflow.
    if (size > MAX_FILE_BYTES) {
        warning("cannot decode the picture {}: {} bytes, more than the {} a picture may have", escape_control(what), size,
                MAX_FILE_BYTES);
        return std::nullopt;
    }
    // The size first: a small file can describe a picture of gigabytes.
    if (stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels) && (w > MAX_SIDE || h > MAX_SIDE)) {
        warning("cannot decode the picture {}: {} x {} pixels, more than the {} a side may have", escape_control(what), w,
                h, MAX_SIDE);
        return std::nullopt;
    }
    // The 4 forces four channels whatever the file holds, so the buffer matches Rgba8 and can be
    // copied whole.
    stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!data) {
        warning("cannot decode the picture {}: {}", what, stbi_failure_reason());
        return std::nullopt;
    }
    Image image(w, h);
    std::memcpy(image.pixels_.data(), data, static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

std::optional<Image> Image::load_png(const std::string& path) {
    auto bytes = read_file_bytes(path, MAX_FILE_BYTES, "picture");
    if (!bytes) return std::nullopt;
    return decode(bytes->data(), bytes->size(), path);
}

bool Image::save_png(const std::string& path) const {
    if (empty()) {
        warning("cannot write {}: the picture is empty", path);
        return false;
    }
    // Only a regular file is replaced: the rename below would put a picture in place of a
    // device, a folder's entry or a link just as well.
    struct stat st {};
    // lstat looks at a link itself, not its target. When it fails, as for a new file, writing goes
    // on.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        warning("cannot write the picture {}: it names something other than a regular file", path);
        return false;
    }
    std::string png;
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width_, height_, 4, pixels_.data(), width_ * 4)) {
        warning("cannot write the picture {}: encoding failed", path);
        return false;
    }
    // A uniquely named temporary made with exclusive creation, renamed over the target.
    if (DurableFile::write_atomic(path, png) != FileError::OK) {
        warning("cannot write the picture {}", path);
        return false;
    }
    return true;
}

// Sizes are compared too, since 2 x 8 and 4 x 4 pictures hold equally many pixels.
bool Image::operator==(const Image& other) const {
    return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
}

}  // namespace engine

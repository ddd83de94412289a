#include "engine/render/texture.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// The end `start + length` of a span kept within [low, high]; summed in 64 bits, since a sheet's
// numbers (a frame at x = 2^31 - 1) can pass what an int holds.
int clamped_end(int start, int length, int low, int high) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{start} + length, low, high));
}

}  // namespace

Texture::Texture(std::shared_ptr<const Image> image) : image_(std::move(image)) {
    if (image_) region_ = {0, 0, image_->width(), image_->height()};
}

Texture::Texture(std::shared_ptr<const Image> image, Rect2i region) : image_(std::move(image)) {
    if (!image_) return;
    const int x0 = std::clamp(region.x, 0, image_->width());
    const int y0 = std::clamp(region.y, 0, image_->height());
    const int x1 = clamped_end(region.x, region.w, x0, image_->width());
    const int y1 = clamped_end(region.y, region.h, y0, image_->height());
    region_ = {x0, y0, x1 - x0, y1 - y0};
}

Texture Texture::sub_texture(Rect2i rect) const {
    if (!image_) return {};
    const int x0 = std::clamp(rect.x, 0, region_.w);
    const int y0 = std::clamp(rect.y, 0, region_.h);
    const int x1 = clamped_end(rect.x, rect.w, x0, region_.w);
    const int y1 = clamped_end(rect.y, rect.h, y0, region_.h);
    return Texture(image_, {region_.x + x0, region_.y + y0, x1 - x0, y1 - y0});
}

}  // namespace engine

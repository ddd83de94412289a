#pragma once

#include <memory>

#include "engine/math/vec2i.h"
#include "engine/render/image.h"

namespace engine {

// A picture to draw: a shared image and the region of it that this texture covers (a whole
// PNG, or one frame of an atlas). Cheap to copy; an empty texture draws nothing.
class Texture {
public:
    Texture() = default;
    // The whole image.
    explicit Texture(std::shared_ptr<const Image> image);
    // A region of the image, clipped to it.
    Texture(std::shared_ptr<const Image> image, Rect2i region);

    bool is_valid() const { return image_ && region_.has_area(); }
    explicit operator bool() const { return is_valid(); }
    const Image* image() const { return image_.get(); }
    const std::shared_ptr<const Image>& shared_image() const { return image_; }
    const Rect2i& region() const { return region_; }
    int width() const { return region_.w; }
    int height() const { return region_.h; }
    Vec2i size() const { return {region_.w, region_.h}; }
    // A texture of a sub-rectangle of this one (coordinates relative to this region).
    Texture sub_texture(Rect2i rect) const;

    bool operator==(const Texture& other) const {
        return image_ == other.image_ && region_ == other.region_;
    }

private:
    std::shared_ptr<const Image> image_;
    Rect2i region_;
};

}  // namespace engine

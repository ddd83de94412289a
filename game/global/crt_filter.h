#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/render/canvas_layer.h"
#include "game/global/global.h"
#include "game/global/service.h"

namespace engine {
class Control;
}

namespace game {

// The full-screen CRT look: draws the finished picture again through the CRT shader with one
// of three presets, or stays hidden. The window's presenter runs the shader over a copy of
// the finished canvas; this layer chooses the preset, and its two children mark the pass
// (the back-buffer copy and the overlay) as shown or hidden.
class CrtFilter : public engine::CanvasLayer, public Service<CrtFilter> {
public:
    static constexpr int LAYER = 200;

    // One value per named shader parameter, in the order of engine::CrtParameters::NAMES.
    struct Preset {
        std::array<float, 6> values;
    };
    // The preset of a mode; none for OFF (or a value outside the enumeration).
    static std::optional<Preset> preset_for(Global::CrtMode mode);

    CrtFilter();
    ~CrtFilter() override;

    // Shows the filter with the preset of `mode`, or hides it. Before the filter is ready this
    // does nothing: it applies the mode stored in Global itself when it becomes ready.
    void apply_mode(Global::CrtMode mode);

    engine::Control* back_buffer() const { return back_buffer_; }
    engine::Control* overlay() const { return overlay_; }

protected:
    void _ready() override;

private:
    engine::Control* back_buffer_ = nullptr;
    engine::Control* overlay_ = nullptr;
};

}  // namespace game

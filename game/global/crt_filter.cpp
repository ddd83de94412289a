/*
 * Turns a CRT mode into six shader values and a window mode, and shows or hides two full-screen
 * controls to match. On becoming ready it builds the controls and applies the mode stored in
 * Global; later changes come in through the same apply call. The shader settings live in the
 * window service, so they are shared state outside this layer.
 */
#include "game/global/crt_filter.h"

#include "engine/platform/window_service.h"
#include "engine/render/canvas.h"
#include "engine/ui/control.h"

namespace game {

namespace {

engine::CrtMode window_mode_of(Global::CrtMode mode) {
    switch (mode) {
        case Global::CrtMode::SCANLINES: return engine::CrtMode::SCANLINES;
        case Global::CrtMode::GRILLE: return engine::CrtMode::GRILLE;
        case Global::CrtMode::TUBE: return engine::CrtMode::TUBE;
        default: return engine::CrtMode::OFF;
    }
}
}  // namespace

std::optional<CrtFilter::Preset> CrtFilter::preset_for(Global::CrtMode mode) {
    // scanline, grille, curvature, vignette, bloom, brightness
    switch (mode) {
        case Global::CrtMode::SCANLINES: return Preset{{0.4f, 0.0f, 0.0f, 0.0f, 0.0f, 1.18f}};
        case Global::CrtMode::GRILLE: return Preset{{0.28f, 0.3f, 0.0f, 0.4f, 0.0f, 1.22f}};
        case Global::CrtMode::TUBE: return Preset{{0.42f, 0.22f, 0.1f, 0.6f, 0.55f, 1.28f}};
        default: return std::nullopt;
    }
}

CrtFilter::CrtFilter() : engine::CanvasLayer("CrtFilter") {}

CrtFilter::~CrtFilter() = default;

void CrtFilter::_ready() {
    set_layer(LAYER);
    set_process_mode(engine::ProcessMode::ALWAYS);
    const engine::Rect2 screen{{0, 0}, {engine::Canvas::WIDTH, engine::Canvas::HEIGHT}};
    back_buffer_ = create_child<engine::Control>("CrtBackBuffer");
    back_buffer_->set_rect(screen);
    back_buffer_->set_mouse_filter(engine::MouseFilter::IGNORE);
    overlay_ = create_child<engine::Control>("CrtOverlay");
    overlay_->set_rect(screen);
    overlay_->set_mouse_filter(engine::MouseFilter::IGNORE);
    overlay_->hide();
    // The presenter hands the shader the canvas size ("game_resolution") itself.
    apply_mode(Global::get().crt_mode);
}

void CrtFilter::apply_mode(Global::CrtMode mode) {
    // The overlay is created after the back buffer, so a non-null overlay means both controls
    // exist and one test is enough.
    if (!overlay_) return;
    auto& window = engine::WindowService::instance();
    const std::optional<Preset> preset = preset_for(mode);
    if (!preset) {
        overlay_->hide();
        back_buffer_->hide();
        window.set_crt_mode(engine::CrtMode::OFF);
        return;
    }
    back_buffer_->show();
    // Values pair with names by position: for TUBE, index 2 sends 0.1 as the curvature. Each
    // preset writes all six, zeros included, so going from TUBE to SCANLINES puts the curvature
    // back to 0. This runs before the mode is set, so the new mode does not start with the old
    // preset's values.
    for (size_t i = 0; i < preset->values.size(); ++i) {
        window.set_crt_parameter(engine::CrtParameters::NAMES[i], preset->values[i]);
    }
    window.set_crt_mode(window_mode_of(mode));
    overlay_->show();
}

}  // namespace game

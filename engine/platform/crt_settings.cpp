/*
 * Both accessors find a parameter through one name lookup, so reading and writing accept the same
 * names.
 */
#include "engine/platform/crt_settings.h"

#include <cmath>

namespace engine {

namespace {

template <class Params>
auto* field(Params& p, std::string_view name) {
    if (name == "scanline_strength") return &p.scanline_strength;
    if (name == "grille_strength") return &p.grille_strength;
    if (name == "curvature") return &p.curvature;
    if (name == "vignette_strength") return &p.vignette_strength;
    if (name == "bloom_amount") return &p.bloom_amount;
    if (name == "brightness") return &p.brightness;
    // The cast gives the null result the same pointer type as the other returns, const or not,
    // which auto deduction requires.
    return static_cast<decltype(&p.brightness)>(nullptr);
}

}  // namespace

bool CrtParameters::set(std::string_view name, float value) {
    float* f = field(*this, name);
    // A rejected value leaves the parameter unchanged.
    if (!f || !std::isfinite(value)) return false;
    *f = value;
    return true;
}

std::optional<float> CrtParameters::get(std::string_view name) const {
    const float* f = field(*this, name);
    if (!f) return std::nullopt;
    return *f;
}

}  // namespace engine

/*
 * Holds the shared look of the interface: fonts chosen by locale, label styling, tween steps and
 * framed panels. The font functions read the locale at each call and keep nothing, so a label
 * styled before a language change keeps its font until it is styled again.
 */
#include "game/entities/gui/gui_style.h"

#include <string_view>

#include "engine/core/tween.h"
#include "engine/io/translation_server.h"
#include "engine/render/canvas_item.h"
#include "engine/render/assets.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"

namespace game::gui_style {

std::shared_ptr<const engine::BitmapFont> font() {
    const std::string_view locale = engine::TranslationServer::instance().locale();
    if (locale.starts_with("ja")) {
        // Without the Japanese font the default one is used.
        if (auto japanese = engine::Assets::font(engine::Assets::JAPANESE_FONT)) return japanese;
    }
    return engine::Assets::font();
}

std::shared_ptr<const engine::BitmapFont> text_font() {
    const std::string_view locale = engine::TranslationServer::instance().locale();
    const bool wide_script = locale.starts_with("zh") || locale.starts_with("ja") || locale.starts_with("ko");
    if (!wide_script) {
        if (auto small = engine::Assets::font(engine::Assets::SMALL_FONT)) return small;
    }
    // Reached for wide scripts and also when the small font is missing; going through `font` lets
    // Japanese still get its own forms.
    return font();
}

void style_label(engine::Label& label, const engine::Color& color) {
    label.set_font(font());
    label.set_font_color(color);
    label.set_shadow_color(INK);
    label.set_shadow_offset({1, 1});
}

engine::PropertyTweener<engine::Color>* fade(engine::Tween& tween, engine::CanvasItem* item, float alpha,
                                             double seconds) {
    // The target copies the colour as it is now and changes only the alpha. A tint set after this
    // call but before the step ends is overwritten by the tween.
    engine::Color target = item->modulate();
    target.a = alpha;
    return tween.tween_property(item, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate, target,
                                seconds);
}

engine::PropertyTweener<engine::Vec2>* move(engine::Tween& tween, engine::Control* control, engine::Vec2 position,
                                            double seconds) {
    return tween.tween_property(control, &engine::Control::position, &engine::Control::set_position, position,
                                seconds);
}

engine::Control* add_panel(engine::Node* parent, const engine::Rect2& rect, const engine::Color& fill) {
    auto* border = parent->create_child<engine::ColorRect>("Panel");
    border->set_rect(rect);
    border->set_color(STEEL);
    auto* inside = border->create_child<engine::ColorRect>("Fill");
    // Inset by one pixel on each side: a 58x18 panel gets a 56x16 fill. Positions of other
    // children count from the outer corner, border included.
    inside->set_rect({{1, 1}, rect.size - engine::Vec2(2, 2)});
    inside->set_color(fill);
    return border;
}

}  // namespace game::gui_style

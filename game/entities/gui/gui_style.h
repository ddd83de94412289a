#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {
class BitmapFont;
class CanvasItem;
class Control;
class Label;
class Node;
struct Rect2;
class Tween;
template <class T>
class PropertyTweener;
}  // namespace engine

namespace game::gui_style {

// The interface's colours (the game's sixteen-colour palette).
inline constexpr engine::Color INK = engine::Color::from_rgba8(0x1a, 0x1c, 0x2c);
inline constexpr engine::Color NIGHT = engine::Color::from_rgba8(0x29, 0x36, 0x6f);
inline constexpr engine::Color SLATE = engine::Color::from_rgba8(0x33, 0x3c, 0x57);
inline constexpr engine::Color STEEL = engine::Color::from_rgba8(0x56, 0x6c, 0x86);
inline constexpr engine::Color MIST = engine::Color::from_rgba8(0x94, 0xb0, 0xc2);
inline constexpr engine::Color SNOW = engine::Color::from_rgba8(0xf4, 0xf4, 0xf4);
inline constexpr engine::Color GOLD = engine::Color::from_rgba8(0xff, 0xcd, 0x75);
inline constexpr engine::Color SKY = engine::Color::from_rgba8(0x73, 0xef, 0xf7);
inline constexpr engine::Color RUST = engine::Color::from_rgba8(0xb1, 0x3e, 0x53);
inline constexpr engine::Color EMBER = engine::Color::from_rgba8(0xef, 0x7d, 0x57);
inline constexpr engine::Color PINE = engine::Color::from_rgba8(0x25, 0x71, 0x79);

// The interface's sprite sheet (skyline, cursor, coin) and the title logo's own sheet.
inline constexpr const char* UI_SHEET = "sprites/ui/ui";
inline constexpr const char* TITLE_LOGO = "sprites/ui/title_logo";

// The font for the current locale: the Japanese forms of the ideographs for Japanese, the
// default build for every other language.
std::shared_ptr<const engine::BitmapFont> font();
// The font for running text in small boxes (dialogs, bubbles): the 8-pixel font for the
// languages it covers, the interface font for Chinese, Japanese and Korean, whose characters it
// leaves to its larger fallback.
std::shared_ptr<const engine::BitmapFont> text_font();

// Gives a label the interface font, a colour and the dark drop shadow every screen uses.
void style_label(engine::Label& label, const engine::Color& color);

// Adds to `tween` a linear fade of `item`'s opacity (its modulate alpha) to `alpha`.
engine::PropertyTweener<engine::Color>* fade(engine::Tween& tween, engine::CanvasItem* item, float alpha,
                                             double seconds);

// Adds to `tween` a move of `control` to `position`.
engine::PropertyTweener<engine::Vec2>* move(engine::Tween& tween, engine::Control* control, engine::Vec2 position,
                                            double seconds);

// A framed panel under `parent` at `rect`: a one-pixel steel border around a dark fill. The
// returned control is the panel; put its content inside.
engine::Control* add_panel(engine::Node* parent, const engine::Rect2& rect, const engine::Color& fill);

}  // namespace game::gui_style

/*
 * Registers the user-interface classes in two rounds. The first enters each class in ClassDB with
 * its base, its properties and, for many of them, a range; the second adds the same classes to
 * NodeProperties. A new class needs an entry in both rounds, and the base classes from this list
 * come before the classes that derive from them.
 */
#include "engine/ui/ui_classes.h"

#include "engine/render/node_properties.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/nine_patch_rect.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/rich_text_label.h"

namespace engine {

void register_ui_classes() {
    ClassDB& db = ClassDB::instance();
    db.register_class<Control, CanvasItem>("Control")
        .property<Vec2>("position", &Control::position, &Control::set_position)
        .property<Vec2>("size", &Control::size, &Control::set_size).range(engine::map_range::SIZE_PX);
    // The character range starts at -1 because TextLayout::draw takes a negative count as "all",
    // and its upper end equals TextLayout::MAX_ELEMENTS.
    db.register_class<Label, Control>("Label")
        .property<std::string>("text", &Label::text, &Label::set_text)
        .property<double>("visible_ratio", &Label::visible_ratio, &Label::set_visible_ratio).range(0, 1)
        .property<int>("visible_characters", &Label::visible_characters, &Label::set_visible_characters).range(-1, 65536)
        .property<Color>("font_color", &Label::font_color, &Label::set_font_color)
        .property<int>("outline_size", &Label::outline_size, &Label::set_outline_size).range(0, 8)
        .property<Color>("outline_color", &Label::outline_color, &Label::set_outline_color);
    // Adds no properties of its own; the text and colour properties are registered on Label, its
    // base.
    db.register_class<RichTextLabel, Label>("RichTextLabel");
    db.register_class<ColorRect, Control>("ColorRect").property<Color>("color", &ColorRect::color, &ColorRect::set_color);
    db.register_class<LineEdit, Control>("LineEdit").property("max_length", &LineEdit::max_length).range(0, 4096);
    // No range is given for the value: set_value keeps it within 0 and the current maximum, which
    // a fixed range could not follow.
    db.register_class<ProgressBar, Control>("ProgressBar")
        .property<double>("value", &ProgressBar::value, &ProgressBar::set_value)
        .property<double>("max_value", &ProgressBar::max_value, &ProgressBar::set_max_value);
    db.register_class<NinePatchRect, Control>("NinePatchRect")
        .property<int>("patch_margin_left", &NinePatchRect::patch_margin_left, &NinePatchRect::set_patch_margin_left).range(0, 4096)
        .property<int>("patch_margin_top", &NinePatchRect::patch_margin_top, &NinePatchRect::set_patch_margin_top).range(0, 4096)
        .property<int>("patch_margin_right", &NinePatchRect::patch_margin_right, &NinePatchRect::set_patch_margin_right).range(0, 4096)
        .property<int>("patch_margin_bottom", &NinePatchRect::patch_margin_bottom,
                       &NinePatchRect::set_patch_margin_bottom).range(0, 4096)
        .property<bool>("draw_center", &NinePatchRect::draw_center, &NinePatchRect::set_draw_center);

    // Covers the same seven classes as above, though in a slightly different order.
    NodeProperties::add_class<Control>();
    NodeProperties::add_class<Label>();
    NodeProperties::add_class<RichTextLabel>();
    NodeProperties::add_class<ColorRect>();
    NodeProperties::add_class<NinePatchRect>();
    NodeProperties::add_class<ProgressBar>();
    NodeProperties::add_class<LineEdit>();
}

}  // namespace engine

#pragma once

#include <string>

#include "engine/ui/label.h"

namespace engine {

// A label whose text carries markup:
//   [color=#rrggbb]...[/color] or [color=red]...[/color]  colour of the enclosed text (nests)
//   [br]                                                   a forced line break
//   [img=W]path[/img], [img=WxH]path[/img], [img]path[/img] an inline image of W pixels width
//                                     (height in proportion, or H), from a resource path
//                                     ("ui/icon.png" or "sheet#frame", see Assets)
//   [lb], [rb]                                             literal "[" and "]"
// Any other tag "[name...]" or "[/name]" is dropped; a "[" without a closing "]" is text.
// An inline image counts as one character for the visible characters / ratio; so does each
// forced line break. It wraps by word unless told otherwise.
class RichTextLabel : public Label {
public:
    explicit RichTextLabel(std::string name = "RichTextLabel");

    // The text without its markup (images left out, breaks as "\n").
    std::string get_parsed_text() const;

protected:
    void build_elements(std::vector<TextElement>& out) const override;
};

}  // namespace engine

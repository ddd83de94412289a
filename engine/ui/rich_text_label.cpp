/*
 * Turns marked-up text into a flat list of glyph, image and break elements. The builder scans from
 * left to right for bracketed tags, sends the text between them through one helper that decodes
 * UTF-8, and keeps a stack of colours whose top tints each new glyph or image. Going the other
 * way, the plain text is encoded again from the finished elements, not cut out of the markup.
 */
#include "engine/ui/rich_text_label.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/render/assets.h"

namespace engine {

namespace {

// Reads "W" or "WxH" (positive integers).
bool parse_image_size(std::string_view text, int& w, int& h) {
    const size_t x = text.find('x');
    auto read = [](std::string_view s, int& out) {
        const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        // The parse has to end at the last character, so "64a" fails, and so does an empty part as
        // in "64x".
        return r.ec == std::errc() && r.ptr == s.data() + s.size() && out > 0 && out <= 4096;
    };
    // A height of 0 tells the caller that none was given: "64" yields 64 and 0, "64x32" yields
    // both.
    h = 0;
    if (x == std::string_view::npos) return read(text, w);
    return read(text.substr(0, x), w) && read(text.substr(x + 1), h);
}

}  // namespace

RichTextLabel::RichTextLabel(std::string name) : Label(std::move(name)) { set_autowrap_mode(AutowrapMode::WORD); }

void RichTextLabel::build_elements(std::vector<TextElement>& out) const {
    const std::string& t = text();
    std::vector<Color> colors{font_color()};
    // Building stops one element past the layout's limit: enough to know that the text is cut.
    const auto full = [&] { return out.size() > TextLayout::MAX_ELEMENTS; };
    auto push_text = [&](std::string_view s) {
        for (size_t pos = 0; pos < s.size() && !full();) {
            const char32_t cp = utf8_next(s, pos);
            // Dropping the carriage return makes "\r\n" a single break.
            if (cp == '\r') continue;
            TextElement e;
            e.kind = cp == '\n' ? TextElement::Kind::BREAK : TextElement::Kind::GLYPH;
            e.cp = cp;
            e.color = colors.back();
            out.push_back(e);
        }
    };
    size_t i = 0;
    while (i < t.size() && !full()) {
        const size_t open = t.find('[', i);
        if (open == std::string::npos) {
            push_text(std::string_view(t).substr(i));
            break;
        }
        push_text(std::string_view(t).substr(i, open - i));
        const size_t close = t.find(']', open);
        if (close == std::string::npos) {
            push_text(std::string_view(t).substr(open));
            break;
        }
        const std::string_view tag = std::string_view(t).substr(open + 1, close - open - 1);
        i = close + 1;
        if (tag == "br") {
            TextElement e;
            e.kind = TextElement::Kind::BREAK;
            out.push_back(e);
        } else if (tag == "lb") {
            push_text("[");
        } else if (tag == "rb") {
            push_text("]");
        } else if (tag.starts_with("color=")) {
            auto c = Color::parse(tag.substr(6));
            if (!c) warning("RichTextLabel '{}': unknown colour '{}'", name(), tag.substr(6));
            // An unknown colour pushes the current one again, so the matching closing tag pops
            // that copy and not the enclosing colour.
            colors.push_back(c.value_or(colors.back()));
        } else if (tag == "/color") {
            // The bottom entry, the label's own colour, is not popped, so colors.back() stays
            // valid after a stray closing tag.
            if (colors.size() > 1) colors.pop_back();
        } else if (tag == "img" || tag.starts_with("img=")) {
            const size_t end = t.find("[/img]", i);
            const std::string path = t.substr(i, end == std::string::npos ? std::string::npos : end - i);
            // Skips the path before the texture is checked, so an image that cannot be shown does
            // not leave its path behind as text. Without a closing tag, the whole rest of the text
            // is taken as the path.
            i = end == std::string::npos ? t.size() : end + 6;
            Texture tex = Assets::texture(path);
            if (!tex.is_valid()) continue;
            int w = tex.width(), h = 0;
            if (tag.size() > 4 && !parse_image_size(tag.substr(4), w, h)) {
                warning("RichTextLabel '{}': bad image size in [{}]", name(), tag);
                w = tex.width();
            }
            // Adding half the texture width rounds to the nearest pixel: a 30x20 texture drawn 25
            // wide gives (500 + 15) / 30 = 17. The lower bound of 1 keeps very flat images
            // visible.
            if (h == 0) h = std::max(1, (w * tex.height() + tex.width() / 2) / tex.width());
            TextElement e;
            e.kind = TextElement::Kind::IMAGE;
            e.image = tex;
            e.image_width = w;
            e.image_height = h;
            e.color = colors.back();
            out.push_back(e);
        }
        // Other tags are dropped.
    }
}

std::string RichTextLabel::get_parsed_text() const {
    std::string s;
    for (const TextElement& e : elements()) {
        if (e.kind == TextElement::Kind::GLYPH) utf8_append(s, e.cp);
        if (e.kind == TextElement::Kind::BREAK) s += '\n';
    }
    return s;
}

}  // namespace engine

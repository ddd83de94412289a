/*
 * Lays out a translated remark in a frame that grows upward from the node's origin. The
 * constructor builds the frame with the label inside it; after that, set_phrase translates the
 * key, breaks the text with wrap_text and sizes both nodes from the measured lines. Wrapping and
 * measuring use the same font and scale, so the frame matches the lines it encloses.
 */
#include "game/entities/player/speech_bubble.h"

#include <algorithm>
#include <cmath>

#include "engine/io/translation_server.h"
#include "engine/render/bitmap_font.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"

namespace game {

namespace {

const engine::Color FRAME_COLOR(1.0f, 1.0f, 1.0f, 0.9f);
const engine::Color TEXT_COLOR(0.1f, 0.11f, 0.17f, 1.0f);

}  // namespace

SpeechBubble::SpeechBubble() : engine::Node2D("SpeechBubble") {
    auto* frame = create_child<engine::ColorRect>("NinePatchRect");
    frame->set_color(FRAME_COLOR);
    nine_patch = frame;
    label = frame->create_child<engine::Label>("Label");
    label->set_font_color(TEXT_COLOR);
    label->set_position({PAD_LEFT, PAD_TOP});
}

SpeechBubble::~SpeechBubble() = default;

// Greedy fill: a word joins the current line while the result fits; otherwise the line is closed
// and the word starts a new one. With room for 5 equally wide characters, "ab abcdefg h" gives
// "ab", "abcde" and "fg h": the tail of a broken word stays open for the next word. Empty or
// all-space text gives no lines.
std::vector<std::string> SpeechBubble::wrap_text(std::string_view text, const engine::BitmapFont& font, int scale,
                                                 int max_width) {
    std::vector<std::string> lines;
    std::string line;
    const auto fits = [&](const std::string& candidate) { return font.string_width(candidate, scale) <= max_width; };
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (fits(candidate)) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
        // The word alone is too wide: break it between characters.
        size_t pos = 0;
        while (pos < word.size()) {
            const size_t char_start = pos;
            engine::utf8_next(word, pos);
            const std::string_view character = word.substr(char_start, pos - char_start);
            std::string grown = line + std::string(character);
            // An empty line takes its character even when that alone is too wide, so no empty line
            // is ever stored.
            if (line.empty() || fits(grown)) {
                line = std::move(grown);
            } else {
                lines.push_back(std::move(line));
                line = std::string(character);
            }
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

void SpeechBubble::set_phrase(std::string phrase) {
    phrase_ = std::move(phrase);
    // The key is already stored here, so phrase() returns it even when the layout is skipped and
    // the label keeps its old text.
    if (!nine_patch || !label || phrase_.empty() || !label->font()) return;
    const engine::BitmapFont& font = *label->font();
    const int scale = label->font_scale();
    label->set_autowrap_mode(engine::AutowrapMode::OFF);
    const std::vector<std::string> lines = wrap_text(engine::tr(phrase_), font, scale, MAX_TEXT_WIDTH);
    std::string joined;
    int widest = 0;
    for (const std::string& line : lines) {
        if (!joined.empty()) joined += '\n';
        joined += line;
        widest = std::max(widest, font.string_width(line, scale));
    }
    label->set_text(joined);
    const engine::Vec2 min_size = label->custom_minimum_size();
    const engine::Vec2 text_size(std::max(static_cast<float>(widest), std::ceil(min_size.x)),
                                 std::max(static_cast<float>(lines.size()) * static_cast<float>(font.height() * scale),
                                          std::ceil(min_size.y)));
    const engine::Vec2 frame_size(std::ceil(text_size.x + PAD_LEFT + PAD_RIGHT),
                                  std::ceil(text_size.y + PAD_TOP + PAD_BOTTOM));
    nine_patch->set_size(frame_size);
    nine_patch->set_position({-static_cast<float>(FRAME_LEFT_SHIFT), -frame_size.y});
    label->set_position({PAD_LEFT, PAD_TOP});
    label->set_size(text_size);
}

}  // namespace game

#include "game/entities/gui/text_pager/text_pager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/render/bitmap_font.h"
#include "engine/ui/label.h"

namespace game {

const std::u32string_view TextPager::HANGING_PUNCTUATION =
    U"\uFF0C\u3002\uFF01\uFF1F\u3001\uFF1A\uFF1B\u00BB\uFF09\u3011\u3009\u300B\u300D\u300F\u30FB\u2026\u2025,.!?:;)]}";

namespace {

constexpr std::array<std::string_view, 57> TITLES = {
    // Russian
    "мистер", "мистера", "мистеру", "мистером", "мистере", "миссис", "мисс", "дядя", "дяди", "дяде", "дядю",
    "дядей",
    // English
    "mr", "mr.", "mrs", "mrs.", "ms", "ms.", "dr", "dr.", "uncle",
    // German
    "herr", "herrn", "frau", "onkel",
    // French
    "m.", "monsieur", "madame", "mlle", "mlle.", "oncle",
    // Spanish
    "sr", "sr.", "sra", "sra.", "señor", "señora", "tío",
    // Portuguese
    "senhor", "senhora", "tio",
    // Polish
    "pan", "pana", "panu", "panem", "pani", "wuj", "wujek",
    // Italian
    "sig", "sig.", "signor", "signore", "signora", "zio",
    // Turkish
    "bay", "bayan", "amca"};

std::u32string decode(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) out.push_back(engine::utf8_next(utf8, pos));
    return out;
}

std::string encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) engine::utf8_append(out, cp);
    return out;
}

// Lower case of the scripts the titles are written in: Latin (with Latin-1 and Extended-A)
// and Cyrillic.
char32_t to_lower(char32_t cp) {
    if (cp >= U'A' && cp <= U'Z') return cp + 32;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
    if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x131 && cp != 0x138) {
        const bool odd_upper = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
        if (odd_upper) return (cp % 2 == 1) ? cp + 1 : cp;
        return (cp % 2 == 0) ? cp + 1 : cp;
    }
    if (cp >= 0x410 && cp <= 0x42F) return cp + 32;
    if (cp >= 0x400 && cp <= 0x40F) return cp + 80;
    return cp;
}

// Where an inline image "[img=N]path[/img]" starting at `pos` ends (one past "[/img]"), and
// its width; nothing when the text there is no such image.
struct InlineImage {
    size_t end = 0;
    int width = 0;
};

bool image_at(std::string_view text, size_t pos, InlineImage& image) {
    constexpr std::string_view OPEN = "[img=";
    constexpr std::string_view CLOSE = "[/img]";
    if (text.compare(pos, OPEN.size(), OPEN) != 0) return false;
    size_t i = pos + OPEN.size();
    const size_t digits_start = i;
    int64_t width = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        width = std::min<int64_t>(width * 10 + (text[i] - '0'), 1 << 20);
        ++i;
    }
    if (i == digits_start || i >= text.size() || text[i] != ']') return false;
    const size_t close = text.find(CLOSE, i + 1);
    if (close == std::string_view::npos) return false;
    if (text.substr(i + 1, close - i - 1).find('[') != std::string_view::npos) return false;
    image.end = close + CLOSE.size();
    image.width = static_cast<int>(width);
    return true;
}

// The text without markup, and the widths of its inline images added to `image_width`.
std::string strip(std::string_view text, int* image_width) {
    std::string without_images;
    without_images.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        InlineImage image;
        if (text[i] == '[' && image_at(text, i, image)) {
            if (image_width) *image_width += image.width;
            i = image.end;
        } else {
            without_images.push_back(text[i++]);
        }
    }
    std::string out;
    out.reserve(without_images.size());
    for (size_t i = 0; i < without_images.size();) {
        if (without_images[i] == '[') {
            const size_t close = without_images.find(']', i);
            if (close != std::string::npos) {
                i = close + 1;
                continue;
            }
        }
        out.push_back(without_images[i++]);
    }
    return out;
}

std::string_view trim_right(std::string_view text) {
    const size_t end = text.find_last_not_of(" \t\n\r");
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view trim(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t\n\r");
    if (begin == std::string_view::npos) return {};
    return trim_right(text.substr(begin));
}

bool is_hanging(char32_t cp) { return TextPager::HANGING_PUNCTUATION.find(cp) != std::u32string_view::npos; }

// Width of one character in the label's font.
int char_width(const engine::Label& label, char32_t cp) {
    std::string one;
    engine::utf8_append(one, cp);
    return label.measure_string(one);
}

// One unit of a line for a hard break: a character, a markup tag (no width) or an inline image
// (its written width). A line breaks only between units, so a broken word keeps its tags whole.
struct Unit {
    size_t length = 1;
    int width = 0;
};

Unit unit_at(std::u32string_view line, size_t pos, const engine::Label& label) {
    if (line[pos] == U'[') {
        constexpr std::u32string_view OPEN = U"[img=";
        constexpr std::u32string_view CLOSE = U"[/img]";
        if (line.substr(pos, OPEN.size()) == OPEN) {
            size_t i = pos + OPEN.size();
            int64_t width = 0;
            while (i < line.size() && line[i] >= U'0' && line[i] <= U'9') {
                width = std::min<int64_t>(width * 10 + (line[i] - U'0'), 1 << 20);
                ++i;
            }
            if (i > pos + OPEN.size() && i < line.size() && line[i] == U']') {
                const size_t close = line.find(CLOSE, i + 1);
                if (close != std::u32string_view::npos && line.substr(i + 1, close - i - 1).find(U'[') == std::u32string_view::npos) {
                    return {close + CLOSE.size() - pos, static_cast<int>(width)};
                }
            }
        }
        const size_t close = line.find(U']', pos);
        if (close != std::u32string_view::npos) return {close - pos + 1, 0};
    }
    return {1, char_width(label, line[pos])};
}

// Where a line wider than the budget breaks: after the most units (fewer than all) that fit,
// at least one, moved off up to two hanging marks; and the width of the part before the cut.
// Nothing when the line is a single unbreakable unit. Scans no further than the budget.
struct Cut {
    size_t at = 0;
    int width = 0;
};

std::optional<Cut> hard_cut(std::u32string_view line, const engine::Label& label, double budget) {
    // Unit boundaries scanned so far, with the width before each.
    std::vector<Cut> boundaries;
    size_t pos = 0;
    int width = 0;
    std::optional<Cut> best;
    while (pos < line.size()) {
        const Unit unit = unit_at(line, pos, label);
        pos += unit.length;
        width += unit.width;
        if (pos >= line.size()) break;
        if (best && width > budget) break;
        best = Cut{pos, width};
        boundaries.push_back(*best);
        if (width > budget) break;
    }
    if (!best) return std::nullopt;
    const size_t shifted = TextPager::shift_off_hanging_punctuation(std::u32string(line.substr(0, best->at + 1)), best->at);
    // A shift may not land inside markup; it then stays where it was.
    for (const Cut& boundary : boundaries) {
        if (boundary.at >= shifted) return boundary.at <= best->at ? boundary : *best;
    }
    return best;
}

// A paragraph's tokens, measured once: the same text is broken at up to nine widths.
struct Token {
    std::string text;
    int width = 0;
    bool is_space = false;
    bool is_title = false;
};
using Paragraph = std::vector<Token>;

std::vector<Paragraph> measure_paragraphs(std::string_view text, const engine::Label& label) {
    constexpr std::string_view PARAGRAPH_BREAK = "[br]";
    const int space_width = label.measure_string(" ");
    std::vector<Paragraph> paragraphs;
    while (true) {
        const size_t br = text.find(PARAGRAPH_BREAK);
        Paragraph& paragraph = paragraphs.emplace_back();
        for (std::string& token : TextPager::split_into_tokens(text.substr(0, br))) {
            const bool is_space = token == " ";
            const int width = is_space ? space_width : TextPager::text_width(token, label);
            const bool is_title = !is_space && TextPager::is_title(token);
            paragraph.push_back({std::move(token), width, is_space, is_title});
        }
        if (br == std::string_view::npos) break;
        text.remove_prefix(br + PARAGRAPH_BREAK.size());
    }
    return paragraphs;
}

// Breaks one paragraph into lines. The line's width is kept as it grows: widths of a bitmap
// font add up, and markup never spans two tokens, so a line measures as the sum of its parts.
void break_paragraph(const Paragraph& tokens, const engine::Label& label, double budget,
                     std::vector<std::string>& out) {
    std::string line;
    int line_width = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.is_space) {
            if (!line.empty()) {
                line += ' ';
                line_width += token.width;
            }
            continue;
        }
        std::string_view text = token.text;
        int token_width = token.width;
        std::string glued;
        // A title and the next word go as one token when the pair fits a line.
        if (token.is_title && i + 2 < tokens.size() && tokens[i + 1].is_space) {
            const int pair_width = token.width + tokens[i + 1].width + tokens[i + 2].width;
            if (pair_width <= budget) {
                glued = token.text + " " + tokens[i + 2].text;
                text = glued;
                token_width = pair_width;
                i += 2;
            }
        }
        if (!line.empty() && line_width + token_width > budget) {
            out.emplace_back(trim_right(line));
            line = text;
            line_width = token_width;
        } else {
            line += text;
            line_width += token_width;
        }
        if (line_width <= budget) continue;
        // A word wider than the line: broken between characters, the rest carried on.
        const std::u32string chars = decode(line);
        std::u32string_view rest = chars;
        while (line_width > budget && rest.size() > 1) {
            const std::optional<Cut> cut = hard_cut(rest, label, budget);
            if (!cut) break;
            out.push_back(encode(rest.substr(0, cut->at)));
            rest.remove_prefix(cut->at);
            line_width -= cut->width;
        }
        line = encode(rest);
    }
    out.emplace_back(trim_right(line));
}

std::vector<std::string> break_paragraphs(const std::vector<Paragraph>& paragraphs, const engine::Label& label,
                                          double budget) {
    std::vector<std::string> lines;
    for (const Paragraph& paragraph : paragraphs) break_paragraph(paragraph, label, budget, lines);
    return lines;
}

}  // namespace

std::string TextPager::strip_bbcode(std::string_view text) { return strip(text, nullptr); }

int TextPager::text_width(std::string_view text, const engine::Label& label) {
    if (text.find('[') == std::string_view::npos) return label.measure_string(text);
    int images = 0;
    const std::string plain = strip(text, &images);
    return images + label.measure_string(plain);
}

bool TextPager::is_title(std::string_view token) {
    // The longest title is eight two-byte letters; anything longer, markup aside, is no title.
    constexpr size_t LONGEST_TITLE_BYTES = 16;
    if (token.size() > LONGEST_TITLE_BYTES && token.find('[') == std::string_view::npos) return false;
    std::string lower;
    for (char32_t cp : decode(strip_bbcode(token))) engine::utf8_append(lower, to_lower(cp));
    return std::find(TITLES.begin(), TITLES.end(), lower) != TITLES.end();
}

std::vector<std::string> TextPager::split_into_tokens(std::string_view paragraph) {
    std::vector<std::string> tokens;
    std::string current;
    int depth = 0;
    for (char c : paragraph) {
        if (c == '[') ++depth;
        if (c == ']') depth = std::max(0, depth - 1);
        if (c == ' ' && depth == 0) {
            if (!current.empty()) tokens.push_back(std::move(current));
            current.clear();
            tokens.emplace_back(" ");
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) tokens.push_back(std::move(current));
    return tokens;
}

std::vector<std::string> TextPager::merge_titles(const std::vector<std::string>& tokens, const engine::Label& label,
                                                 double budget) {
    std::vector<std::string> out;
    out.reserve(tokens.size());
    for (size_t i = 0; i < tokens.size();) {
        if (i + 2 < tokens.size() && tokens[i + 1] == " " && is_title(tokens[i])) {
            std::string glued = tokens[i] + " " + tokens[i + 2];
            if (text_width(glued, label) <= budget) {
                out.push_back(std::move(glued));
                i += 3;
                continue;
            }
        }
        out.push_back(tokens[i++]);
    }
    return out;
}

size_t TextPager::shift_off_hanging_punctuation(const std::u32string& line, size_t cut) {
    for (int shifts = 0; shifts < 2; ++shifts) {
        if (cut > 1 && cut < line.size() && is_hanging(line[cut])) {
            --cut;
        } else {
            break;
        }
    }
    return cut;
}

std::vector<std::string> TextPager::split_into_lines(const std::string& text, const engine::Label& label,
                                                     double budget) {
    return break_paragraphs(measure_paragraphs(text, label), label, budget);
}

std::vector<std::string> TextPager::split_balanced(const std::string& text, const engine::Label& label,
                                                   double budget) {
    const std::vector<Paragraph> paragraphs = measure_paragraphs(text, label);
    std::vector<std::string> first = break_paragraphs(paragraphs, label, budget);
    if (first.size() < 2) return first;
    if (text_width(first.back(), label) >= ORPHAN_TAIL_RATIO * budget) return first;
    double low = 1.0;
    double high = budget;
    std::vector<std::string> best = first;
    for (int trial = 0; trial < 8; ++trial) {
        const double middle = (low + high) / 2.0;
        std::vector<std::string> lines = break_paragraphs(paragraphs, label, middle);
        if (lines.size() <= first.size()) {
            best = std::move(lines);
            high = middle;
        } else {
            low = middle;
        }
    }
    return best;
}

int TextPager::lines_per_page(const std::string& text, engine::Label& label) {
    // The sample is the text's first character: without markup a line's height in the label
    // does not depend on which characters it holds, and laying out the whole text twice would
    // cost more than all the rest of the paging.
    std::string sample;
    const std::string stripped = strip_bbcode(text);
    const std::string_view plain = trim(stripped);
    if (plain.empty()) {
        sample = "X";
    } else {
        size_t pos = 0;
        engine::utf8_append(sample, engine::utf8_next(plain, pos));
        if (sample == "\n") sample = " ";
    }
    const std::string saved_text = label.text();
    const engine::AutowrapMode saved_wrap = label.autowrap_mode();
    label.set_autowrap_mode(engine::AutowrapMode::OFF);
    label.set_text(sample);
    const int one = label.get_content_height();
    std::string two_lines = sample;
    two_lines += '\n';
    two_lines += sample;
    label.set_text(two_lines);
    const int two = label.get_content_height();
    label.set_text(saved_text);
    label.set_autowrap_mode(saved_wrap);
    int line_height = two - one;
    if (line_height <= 0) line_height = label.font() ? label.font()->height() * label.font_scale() : 1;
    line_height = std::max(1, line_height);
    return std::max(1, static_cast<int>(std::floor(label.size().y / line_height)));
}

std::vector<std::string> TextPager::group_into_pages(const std::vector<std::string>& lines, int per_page) {
    per_page = std::max(1, per_page);
    std::vector<std::string> pages;
    for (size_t i = 0; i < lines.size(); i += per_page) {
        std::string page;
        for (size_t k = i; k < std::min(lines.size(), i + per_page); ++k) {
            if (k > i) page += '\n';
            page += lines[k];
        }
        pages.push_back(std::move(page));
    }
    if (pages.empty()) pages.emplace_back();
    return pages;
}

std::vector<std::string> TextPager::split(const std::string& text, engine::Label* label) {
    if (!label || !label->font() || label->size().x <= 1 || label->size().y <= 1) return {text};
    const int per_page = lines_per_page(text, *label);
    const double budget = label->size().x - WIDTH_SAFETY;
    return group_into_pages(split_balanced(text, *label, budget), per_page);
}

}  // namespace game

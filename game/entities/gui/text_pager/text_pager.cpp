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

constexpr std::string_view PARAGRAPH_BREAK = "[br]";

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

// Widths of the line's prefixes for a hard break: `width[c]` is the width of its first c
// characters, and `cut_allowed[c]` says whether a line may end there (never inside markup, so
// a broken word keeps its tags whole; an image counts as one unbreakable unit).
struct PrefixWidths {
    std::vector<int> width;
    std::vector<bool> cut_allowed;
};

PrefixWidths prefix_widths(const std::u32string& line, const engine::Label& label) {
    PrefixWidths out;
    out.width.assign(line.size() + 1, 0);
    out.cut_allowed.assign(line.size() + 1, false);
    out.cut_allowed[0] = true;
    const std::string utf8 = encode(line);
    // Byte offset of each character, to find markup with the byte-level parser.
    std::vector<size_t> byte_at(line.size() + 1, utf8.size());
    for (size_t c = 0, b = 0; c < line.size(); ++c) {
        byte_at[c] = b;
        std::string one;
        engine::utf8_append(one, line[c]);
        b += one.size();
    }
    int total = 0;
    for (size_t c = 0; c < line.size();) {
        size_t next = c + 1;
        int element_width = 0;
        InlineImage image;
        if (line[c] == U'[' && image_at(utf8, byte_at[c], image)) {
            while (next < line.size() && byte_at[next] < image.end) ++next;
            element_width = image.width;
        } else if (line[c] == U'[' && line.find(U']', c) != std::u32string::npos) {
            next = line.find(U']', c) + 1;
        } else {
            element_width = label.measure_string(utf8.substr(byte_at[c], byte_at[c + 1] - byte_at[c]));
        }
        for (size_t k = c + 1; k < next; ++k) out.width[k] = total;
        total += element_width;
        out.width[next] = total;
        out.cut_allowed[next] = true;
        c = next;
    }
    return out;
}

// The hard-break cut of a line wider than the budget: the most characters (fewer than all)
// that fit, at least the first unit; nothing when the line is a single unbreakable unit.
std::optional<size_t> hard_cut(const std::u32string& line, const engine::Label& label, double budget) {
    const PrefixWidths prefixes = prefix_widths(line, label);
    std::optional<size_t> best;
    for (size_t c = 1; c < line.size(); ++c) {
        if (!prefixes.cut_allowed[c]) continue;
        if (best && prefixes.width[c] > budget) break;
        best = c;
        if (prefixes.width[c] > budget) break;
    }
    if (!best) return std::nullopt;
    size_t cut = *best;
    const size_t shifted = TextPager::shift_off_hanging_punctuation(line, cut);
    // A shift may not land inside markup; it then stays where it was.
    for (size_t c = shifted; c < cut; ++c) {
        if (prefixes.cut_allowed[c]) return c;
    }
    return cut;
}

void break_paragraph(std::string_view paragraph, const engine::Label& label, double budget,
                     std::vector<std::string>& out) {
    std::string line;
    for (const std::string& token : TextPager::merge_titles(TextPager::split_into_tokens(paragraph), label, budget)) {
        if (token == " ") {
            if (!line.empty()) line += ' ';
            continue;
        }
        std::string candidate = line + token;
        if (!line.empty() && TextPager::text_width(candidate, label) > budget) {
            out.emplace_back(trim_right(line));
            line = token;
        } else {
            line = std::move(candidate);
        }
        while (TextPager::text_width(line, label) > budget) {
            const std::u32string chars = decode(line);
            if (chars.size() <= 1) break;
            const std::optional<size_t> cut = hard_cut(chars, label, budget);
            if (!cut) break;
            out.push_back(encode(std::u32string_view(chars).substr(0, *cut)));
            line = encode(std::u32string_view(chars).substr(*cut));
        }
    }
    out.emplace_back(trim_right(line));
}

}  // namespace

std::string TextPager::strip_bbcode(std::string_view text) { return strip(text, nullptr); }

int TextPager::text_width(std::string_view text, const engine::Label& label) {
    int images = 0;
    const std::string plain = strip(text, &images);
    return images + label.measure_string(plain);
}

bool TextPager::is_title(std::string_view token) {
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
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (true) {
        const size_t br = rest.find(PARAGRAPH_BREAK);
        break_paragraph(rest.substr(0, br), label, budget, lines);
        if (br == std::string_view::npos) break;
        rest.remove_prefix(br + PARAGRAPH_BREAK.size());
    }
    return lines;
}

std::vector<std::string> TextPager::split_balanced(const std::string& text, const engine::Label& label,
                                                   double budget) {
    std::vector<std::string> first = split_into_lines(text, label, budget);
    if (first.size() < 2) return first;
    if (text_width(first.back(), label) >= ORPHAN_TAIL_RATIO * budget) return first;
    double low = 1.0;
    double high = budget;
    std::vector<std::string> best = first;
    for (int trial = 0; trial < 8; ++trial) {
        const double middle = (low + high) / 2.0;
        std::vector<std::string> lines = split_into_lines(text, label, middle);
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
    std::string sample(trim(strip_bbcode(text)));
    std::replace(sample.begin(), sample.end(), '\n', ' ');
    if (sample.empty()) sample = "X";
    const std::string saved_text = label.text();
    const engine::AutowrapMode saved_wrap = label.autowrap_mode();
    label.set_autowrap_mode(engine::AutowrapMode::OFF);
    label.set_text(sample);
    const int one = label.get_content_height();
    label.set_text(sample + "\n" + sample);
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

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Label;
}

namespace game {

// Cuts translated text into pages that fit one rich-text label, breaking lines itself by
// measured width so a page never relies on the label's own wrapping. Serves all twelve
// languages:
// - words are separated by spaces; text without spaces (Chinese, Japanese) breaks between
//   characters;
// - a title ("mr.", "дядя", ...) stays with the next word when the pair fits a line;
// - where a word breaks between characters, a mark of `HANGING_PUNCTUATION` never begins the
//   new line: the character before it moves down with it (at most two shifts);
// - inline images "[img=W]path[/img]" count W pixels;
// - a last line under a third of the width is avoided by narrowing every line (eight halving
//   trials that keep the line count).
// "[br]" separates paragraphs; pages are lines joined by "\n". Stateless: every operation is a
// class-level function. It runs once per text, never per frame.
class TextPager {
public:
    // The line budget is the label's width minus this.
    static constexpr double WIDTH_SAFETY = 2.0;
    // A last line narrower than this share of the budget is an orphan.
    static constexpr double ORPHAN_TAIL_RATIO = 0.33;
    // The marks that must not begin a line.
    static const std::u32string_view HANGING_PUNCTUATION;

    // Pages of `text` for `label` (at least one). Without a label, without a font, or with a
    // label 1 px wide or high or less, the one page is the text unchanged. The label's text and
    // wrapping are changed while measuring and restored before it returns.
    static std::vector<std::string> split(const std::string& text, engine::Label* label);

    // The text without markup: inline images with their paths first, then every tag "[...]".
    static std::string strip_bbcode(std::string_view text);
    // Width in pixels of one line of `text` in the label's font: the widths written in its
    // inline images plus the stripped text.
    static int text_width(std::string_view text, const engine::Label& label);
    // Whether `token` (markup stripped, lower case, whole) is one of the glued titles.
    static bool is_title(std::string_view token);

    // Lines of `text` at `budget` pixels, with the narrowing pass against an orphaned last line.
    static std::vector<std::string> split_balanced(const std::string& text, const engine::Label& label,
                                                   double budget);
    // Lines of `text` at `budget` pixels, paragraph by paragraph.
    static std::vector<std::string> split_into_lines(const std::string& text, const engine::Label& label,
                                                     double budget);
    // How many lines of the label's font fit its height (at least 1), measured on the label
    // with a sample of `text`.
    static int lines_per_page(const std::string& text, engine::Label& label);
    // `per_page` lines at a time joined by "\n"; no lines give one empty page.
    static std::vector<std::string> group_into_pages(const std::vector<std::string>& lines, int per_page);
    // Tokens of a paragraph: words (spaces inside markup included) and single " " tokens.
    static std::vector<std::string> split_into_tokens(std::string_view paragraph);
    // Glues each title to the next word when title, space and word fit `budget`.
    static std::vector<std::string> merge_titles(const std::vector<std::string>& tokens, const engine::Label& label,
                                                 double budget);
    // Moves a cut (in characters) left off up to two hanging marks that would begin the next
    // line.
    static size_t shift_off_hanging_punctuation(const std::u32string& line, size_t cut);
};

}  // namespace game
